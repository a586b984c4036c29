// The "psystem" object in parent mode: its particles start inside the mesh of its parent object's model, from
// the object's own position when the parent has no mesh or the mode is off; drawn over the parent for a golden
// frame.
#include "ModelFixture.h"

#include "particles/cParticleDesc.h"
#include "particles/cParticleEmitter.h"
#include "platform/Random.h"
#include "scene/objects/cGameGeometry.h"
#include "scene/objects/cGameParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace scenetest {
namespace {

class ParticleParentModeTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        plat::SeedRand(4321);
        desc.particlesPerEmission = 40;
        desc.emissionInterval = 0.1f;
        desc.emitWindowStart = 0.0f;
        desc.emitWindowLength = 100.0f;
        desc.baseLifetime = 5.0f;
        desc.baseSize = 0.06f;
        desc.clips.push_back({"play", 1.0f, true});
        // The particles face the current camera: the one the frames use.
        camera_.SetOrtho(-1.25f, -1.25f, 2.5f, 2.5f, 1.0f, 100.0f);
        cMatrix eye;
        eye.InitTranslation({0.0f, 0.0f, -10.0f});
        camera_.SetViewMatrix(eye);
        camera_.Apply();
    }

    // A psystem under the parent at (x, 0, 0) in the parent's space, emitting once.
    cGameParticleSystem& Emit(cGameObject& parent, const char* mode, float x = 0.25f) {
        auto* psystem = new cGameParticleSystem("sparks", &parent);
        psystem->properties.map.SetText("mode", mode);
        psystem->particleModel.emitter = std::make_unique<cParticleEmitter>(&desc);
        psystem->transform.localMatrix.InitTranslation({x, 0.0f, 0.0f});
        psystem->transform.localMatrixChanged = true;
        scene->RefreshObject(&parent);
        psystem->GetModel()->PlayAnimation("play");
        psystem->Update(0.1f); // the first update is skipped
        psystem->Update(0.1f);
        return *psystem;
    }

    // The largest distance on x or y of a particle from the psystem's position.
    static float Spread(const cGameParticleSystem& psystem) {
        float spread = 0.0f;
        for (const auto& particle : psystem.particleModel.emitter->particles)
            spread = std::max({spread, std::fabs(particle->origin.x - 0.25f), std::fabs(particle->origin.y)});
        return spread;
    }

    cParticleDesc desc;
};

TEST_F(ParticleParentModeTest, ParticlesStartInsideTheParentMeshOnlyInParentMode) {
    struct Case {
        const char* mode;
        bool mesh;
        bool spread;
    };
    for (const Case& c : {Case{"parent", true, true}, Case{"Parent", true, false}, Case{"", true, false},
                          Case{"parent", false, false}}) {
        SCOPED_TRACE(std::string(c.mode) + (c.mesh ? " over a mesh" : " over a plain object"));
        std::unique_ptr<cGameObject> parent;
        if (c.mesh) {
            auto geometry = std::make_unique<cGameGeometry>("quad", &scene->root);
            geometry->meshModel.SetModelName("test_scene.quad");
            parent = std::move(geometry);
        } else {
            parent = std::make_unique<cGameObject>("plain", &scene->root);
        }
        cGameParticleSystem& psystem = Emit(*parent, c.mode);
        ASSERT_EQ(40u, psystem.particleModel.emitter->particles.size());
        if (c.spread) {
            // The unit quad's outline is 1 away from its centre; the point is added to the psystem's position.
            EXPECT_GT(Spread(psystem), 0.3f);
            EXPECT_LE(Spread(psystem), 1.0f + 1e-4f);
            EXPECT_NE(nullptr, psystem.particleModel.emitter->emitShape);
        } else {
            EXPECT_EQ(0.0f, Spread(psystem));
            EXPECT_EQ(nullptr, psystem.particleModel.emitter->emitShape);
        }
    }
}

TEST_F(ParticleParentModeTest, AParentChangedAfterThePlayIsFollowed) {
    cGameGeometry first("quad", &scene->root);
    first.meshModel.SetModelName("test_scene.quad");
    cGameParticleSystem& psystem = Emit(first, "parent");
    EXPECT_GT(Spread(psystem), 0.3f);
    // Moved under an object without a mesh, the shape has no box: new particles start at the position.
    cGameObject plain("plain", &scene->root);
    psystem.node.SetParent(&plain, false);
    scene->RefreshObject(&plain);
    psystem.particleModel.emitter->particles.clear();
    psystem.Update(0.1f);
    ASSERT_FALSE(psystem.particleModel.emitter->particles.empty());
    EXPECT_EQ(0.0f, Spread(psystem));
}

TEST_F(ParticleParentModeTest, GoldenSparksFillTheParentQuad) {
    cGameGeometry quad("quad", &scene->root);
    quad.meshModel.SetModelName("test_scene.quad");
    desc.particlesPerEmission = 150;
    desc.baseSize = 0.08f;
    cGameParticleSystem& psystem = Emit(quad, "parent", 0.0f);
    BeginFrame();
    quad.Draw();
    psystem.Draw();
    graphics_->EndFrame();
    ExpectGolden("psystem_parent_mode", Frame());
}

} // namespace
} // namespace scenetest
