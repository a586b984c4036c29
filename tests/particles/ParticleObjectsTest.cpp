// The scene objects "emitter" and "psystem" with their models: built by the scene manager's factory, bound to the
// demo effects by their properties, played, updated (the first update skipped) and drawn.
#include "ParticleFixture.h"

#include "particles/cParticleEmitter.h"
#include "particles/cParticleSystem.h"
#include "scene/core/cSceneManager.h"
#include "scene/objects/cGameEmitter.h"
#include "scene/objects/cGameParticleSystem.h"

namespace particletest {
namespace {

class ParticleObjectsTest : public ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        AddDemo<cResourceTexture>("particle_spark.png", "particle_spark");
        AddDemo<cResourceTexture>("particle_soft.png", "particle_soft");
    }
    std::unique_ptr<cGameObject> Make(const char* type, const char* name) {
        return std::unique_ptr<cGameObject>(cSceneManager::Instance()->factory.CreateByName(type, name, nullptr));
    }
};

TEST_F(ParticleObjectsTest, AnEmitterObjectPlaysItsEmitterByTheAnimationName) {
    AddDemo<cResourceEmitter>("i_spy_trail.emitter", "i_spy_trail");
    auto object = Make("emitter", "trail");
    ASSERT_NE(nullptr, object);
    EXPECT_STREQ("emitter", object->GetTypeName());
    object->properties.map.SetText("emitter", "i_spy_trail");
    cObjectModel* model = object->GetModel();
    cParticleSystem* system = model->GetEmitterInstance();
    ASSERT_NE(nullptr, system);
    EXPECT_TRUE(model->IsLooped());
    EXPECT_TRUE(model->IsCurrent("i_spy_trail"));
    EXPECT_FALSE(model->IsPlaying());
    model->PlayAnimation("other");
    EXPECT_FALSE(model->IsPlaying());
    model->PlayAnimation("i_spy_trail");
    EXPECT_TRUE(model->IsPlaying());
    object->Update(0.1f); // skipped: the world matrix is not there yet
    EXPECT_EQ(0.0f, system->time);
    for (int i = 0; i < 3; ++i)
        object->Update(0.1f);
    EXPECT_GT(system->particleCount, 0u);
    model->SetParameter("i_spy_trail", 2.0f);
    EXPECT_FLOAT_EQ(2.0f, model->GetLength());
    BeginFrame();
    const auto calls = Record([&] { object->Draw(); });
    EndFrame();
    EXPECT_EQ(1, Count(calls, "DrawIndexedPrimitive"));
    model->StopAnimation();
    EXPECT_FALSE(model->IsPlaying());
    // An unknown emitter leaves the model without an instance.
    static_cast<cGameEmitter*>(object.get())->SetEmitter("missing");
    EXPECT_EQ(nullptr, model->GetEmitterInstance());
    EXPECT_FALSE(model->IsPlaying());
}

TEST_F(ParticleObjectsTest, APsystemObjectPlaysTheClipsOfItsParticleEffect) {
    AddDemo<cResourceParticle>("dust.psys", "dust");
    auto object = Make("psystem", "motes");
    ASSERT_NE(nullptr, object);
    EXPECT_STREQ("psystem", object->GetTypeName());
    EXPECT_EQ(100, object->sort);
    cObjectModel* model = object->GetModel();
    EXPECT_FALSE(model->IsPlaying()); // no "particles" yet
    object->properties.map.SetText("particles", "dust");
    object->properties.map.SetText("mode", "parent");
    auto& psystem = static_cast<cGameParticleSystem&>(*object);
    EXPECT_TRUE(psystem.particleModel.parentMode);
    ASSERT_NE(nullptr, psystem.particleModel.GetEmitter());
    model->SetAnimationLoop("ignored", true); // changes the flag only
    EXPECT_FALSE(model->IsPlaying());
    model->PlayAnimation("play");
    EXPECT_TRUE(model->IsPlaying());
    EXPECT_EQ(10.0f, model->GetLength());
    for (int i = 0; i < 4; ++i)
        object->Update(0.25f);
    EXPECT_FALSE(psystem.particleModel.GetEmitter()->particles.empty());
    model->StopAnimation(); // a looping clip runs out its period
    EXPECT_FALSE(model->IsLooped());
    EXPECT_EQ(10.0f, model->GetTime());
}

} // namespace
} // namespace particletest
