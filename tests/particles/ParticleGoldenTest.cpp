// The demo's "fly_sparks" and "i_spy_trail" drawn at fixed times under the seeded generator, with effects off and
// on, compared with golden frames.
#include "ParticleFixture.h"

#include "graphics/directx/cBlendMode.h"
#include "graphics/mesh/cMaterial.h"
#include "particles/cParticleEmitter.h"
#include "particles/cParticleSystem.h"

#include <cmath>

namespace particletest {
namespace {

class ParticleGoldenTest : public ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        AddDemo<cResourceTexture>("particle_spark.png", "particle_spark");
    }

    // Additive blending, as the game's effects draw sparks.
    void BlendAdditive() {
        cBlendMode mode;
        mode.enable = true;
        mode.srcBlend = D3DBLEND_SRCALPHA;
        mode.destBlend = D3DBLEND_ONE;
        graphics_->SetBlendMode(graphics_->GetBlendMode(mode));
    }

    // The sparks of an item flying from the lower left to the upper right, a third of a second into the clip.
    plat::Image FlySparks() {
        cResourceParticle* resource = AddDemo<cResourceParticle>("fly_sparks.psys", "fly_sparks");
        resource->AddRef();
        plat::SeedRand(2024);
        cParticleEmitter emitter(&resource->GetDesc());
        emitter.Play("play");
        for (int i = 0; i < 10; ++i) {
            cMatrix place;
            place.InitTranslation({-40.0f + 7.0f * float(i), -30.0f + 5.0f * float(i), 0.0f});
            emitter.SetTransform(place);
            emitter.Update(1.0f / 30.0f);
        }
        EXPECT_FALSE(emitter.particles.empty());
        BeginFrame();
        BlendAdditive();
        emitter.Draw();
        return EndFrame();
    }

    // The trail moving to the right, two thirds of a second into its cycle.
    plat::Image Trail(bool effect) {
        cResourceEmitter* resource = AddDemo<cResourceEmitter>("i_spy_trail.emitter", "i_spy_trail");
        resource->AddRef();
        EXPECT_NE(nullptr, resource->GetEmitterSet());
        plat::SeedRand(2024);
        cParticleSystem system(resource->GetEmitterSet());
        if (effect)
            system.SetShader("default_color_attr");
        EXPECT_EQ(effect, system.GetMaterial().GetShaderEffect() != nullptr);
        system.looping = resource->GetEmitterSet()->looping;
        system.playing = true;
        for (int i = 0; i < 20; ++i) {
            system.position = {-50.0f + 4.0f * float(i), 10.0f * std::sin(0.3f * float(i)), 0.0f};
            system.Update(1.0f / 30.0f, cColor{1.0f, 1.0f, 1.0f, 1.0f});
        }
        EXPECT_GT(system.particleCount, 20u);
        BeginFrame();
        system.Draw();
        return EndFrame();
    }
};

TEST_F(ParticleGoldenTest, FlySparksLookTheSameWithAndWithoutEffects) {
    const plat::Image fixed = FlySparks();
    ExpectGolden("particles_fly_sparks", fixed);
    AddEffect("default_color_attr");
    const plat::Image effect = FlySparks();
    EXPECT_EQ(fixed.pixels, effect.pixels);
}

TEST_F(ParticleGoldenTest, TrailWithFixedFunctionStages) {
    ExpectGolden("particles_i_spy_trail_fixed", Trail(false));
}

TEST_F(ParticleGoldenTest, TrailThroughTheParticleEffect) {
    AddEffect("default_color_attr");
    ExpectGolden("particles_i_spy_trail_effect", Trail(true));
}

} // namespace
} // namespace particletest
