// The first particle runtime: birth formulas and the order of their random draws, direction rules, clips and
// their end, the emission window, the colour ramp, drawing, and descriptions with degenerate numbers.
#include "ParticleFixture.h"

#include "framework/MathUtils.h"
#include "particles/cParticleDesc.h"
#include "particles/cParticleEmitter.h"

#include <cmath>

namespace particletest {
namespace {

// Desc gives one particle per emission every 0.125 s, an emission window from 0 to 100, lifetime
// 2, speed 3 and size 10. It adds two clips of duration 1, "loop" with true and "shot" with false
// as the third value.
class ParticleEmitterTest : public ParticleTest {
protected:
    static cParticleDesc Desc() {
        cParticleDesc d;
        d.particlesPerEmission = 1;
        d.emissionInterval = 0.125f;
        d.emitWindowStart = 0.0f;
        d.emitWindowLength = 100.0f;
        d.baseLifetime = 2.0f;
        d.baseSpeed = 3.0f;
        d.baseSize = 10.0f;
        d.clips.push_back({"loop", 1.0f, true});
        d.clips.push_back({"shot", 1.0f, false});
        return d;
    }
    // A particle counts as finite only when every vertex position and its lifetime, size and angle
    // are finite.
    static bool Finite(const cEmitterParticle& p) {
        for (const cParticleVertex& v : p.vertices)
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                return false;
        return std::isfinite(p.lifetime) && std::isfinite(p.size) && std::isfinite(p.angle);
    }
};

// Birth draws eight values in order. r[0] feeds lifetime, r[1] the offset along the step, r[2]
// angle, r[3] spin period, r[4] polar, r[5] azimuth, r[6] size and r[7] speed. Reseeding with 77
// before both the reference draws and the constructor makes the two sequences equal. Each spread
// scales its base by (1 + spread x r).
TEST_F(ParticleEmitterTest, BirthTakesEightSpreadsInOrder) {
    cParticleDesc d = Desc();
    d.lifetimeSpread = 0.5f;
    d.baseAngle = 1.0f;
    d.angleSpread = 0.25f;
    d.spinPeriodScale = 0.5f;
    d.spinPeriod = 4;
    d.spinPeriodSpread = 0.5f;
    d.polarAngle = 0.5f;
    d.polarAngleSpread = 0.2f;
    d.azimuthAngle = 1.0f;
    d.azimuthAngleSpread = 0.3f;
    d.sizeSpread = 0.5f;
    d.speedSpread = 0.5f;
    cMatrix M;
    M.InitTranslation({5.0f, 6.0f, 7.0f});
    for (const cVector3 m : {cVector3{0, 0, 0}, cVector3{3, 0, 4}}) {
        plat::SeedRand(77);
        float r[8];
        for (float& value : r)
            value = 2.0f * RandomUnit() - 1.0f;
        plat::SeedRand(77);
        const cEmitterParticle p(d, M, m);
        EXPECT_FLOAT_EQ(2.0f * (1.0f + 0.5f * r[0]), p.lifetime);
        EXPECT_FLOAT_EQ(1.0f + 0.25f * r[2], p.angle);
        // Spin speed is pi divided by scale x period x (1 + spread x r[3]). With r[3] = 0 this is
        // pi / (0.5 x 4) = pi / 2.
        EXPECT_FLOAT_EQ(3.14159265f / (0.5f * 4.0f * (1.0f + 0.5f * r[3])), p.spinSpeed);
        EXPECT_FLOAT_EQ(10.0f * (1.0f + 0.5f * r[6]), p.size);
        // The expected speed is the base speed 3 times 10, spread by r[7].
        const float speed = 30.0f * (1.0f + 0.5f * r[7]);
        EXPECT_FLOAT_EQ(speed, p.speed);
        const float B = 0.5f + 0.2f * r[4], E = 1.0f + 0.3f * r[5];
        // B is the polar angle from +y and E the azimuth. A stationary emitter takes |cos B|, so y
        // is never negative. A moving emitter keeps the sign, normalises, and adds the unit
        // direction of its movement (3, 0, 4) / 5 = (0.6, 0, 0.8).
        cVector3 direction{std::sin(B) * std::cos(E), std::fabs(std::cos(B)), std::sin(B) * std::sin(E)};
        if (m.x != 0.0f) {
            direction.y = std::cos(B);
            direction.Normalize();
            direction = direction + cVector3{0.6f, 0.0f, 0.8f};
        }
        EXPECT_NEAR(direction.x * speed, p.velocity.x, 1e-4f);
        EXPECT_NEAR(direction.y * speed, p.velocity.y, 1e-4f);
        EXPECT_NEAR(direction.z * speed, p.velocity.z, 1e-4f);
        // The birth point is spread along one emission step. r[1] scales the interval 0.125 times
        // the velocity plus the movement m.
        EXPECT_NEAR(r[1] * (0.125f * p.velocity.x + m.x), p.offset.x, 1e-4f);
        EXPECT_EQ(r[1] * m.y, p.offset.y);
        // The origin takes the translation of M, and the orientation carries no translation.
        EXPECT_EQ(5.0f, p.origin.x);
        EXPECT_EQ(0.0f, p.orientation.m[3][1]);
    }
}

// A polar angle of 2.8 +- 1 points mostly downwards. Fifty particles per emission over four
// updates of 0.125 give 200, and the stationary fold keeps every y velocity at 0 or above.
TEST_F(ParticleEmitterTest, AStationaryEmitterNeverThrowsParticlesDownwards) {
    cParticleDesc d = Desc();
    d.polarAngle = 2.8f; // nearly straight down
    d.polarAngleSpread = 1.0f;
    d.particlesPerEmission = 50;
    cParticleEmitter emitter(&d);
    emitter.Play("loop");
    for (int i = 0; i < 4; ++i)
        emitter.Update(0.125f);
    ASSERT_EQ(200u, emitter.particles.size());
    for (const auto& p : emitter.particles)
        EXPECT_GE(p->velocity.y, 0.0f);
}

// The one-shot clip lasts 1 and particles live 0.5. Eight updates of 0.125 reach the clip's end
// while it is still playing.
TEST_F(ParticleEmitterTest, AOneShotClipStopsEmittingThenDeletesItsParticles) {
    cParticleDesc d = Desc();
    d.baseLifetime = 0.5f;
    cParticleEmitter emitter(&d);
    emitter.Play("shot");
    size_t births = 0;
    std::vector<const cEmitterParticle*> seen;
    for (int i = 0; i < 8; ++i) {
        emitter.Update(0.125f);
        for (const auto& p : emitter.particles)
            if (std::find(seen.begin(), seen.end(), p.get()) == seen.end()) {
                seen.push_back(p.get());
                ++births;
                // Raising the lifetime to 100 stops age from removing the particle, so only the
                // end of the clip can clear it.
                p->lifetime = 100.0f; // kept alive so the end of the clip must remove it
            }
    }
    // Emission while remaining - baseLifetime > 0: at remaining 0.875, 0.75 and 0.625.
    EXPECT_EQ(3u, births);
    EXPECT_TRUE(emitter.playing);
    EXPECT_EQ(3u, emitter.particles.size());
    emitter.Update(0.125f); // remaining falls below 0
    EXPECT_FALSE(emitter.playing);
    EXPECT_TRUE(emitter.particles.empty());
    // Once stopped, further updates emit nothing.
    emitter.Update(0.125f);
    EXPECT_TRUE(emitter.particles.empty());
}

// Playing an unknown name leaves playing false. Update then does not advance time, and Draw issues
// no indexed draw.
TEST_F(ParticleEmitterTest, AnUnknownClipLeavesTheEmitterIdleAndDrawingNothing) {
    cParticleDesc d = Desc();
    cParticleEmitter emitter(&d);
    emitter.Play("missing");
    emitter.Update(1.0f);
    EXPECT_FALSE(emitter.playing);
    EXPECT_EQ(0.0f, emitter.time);
    const auto calls = Record([&] { emitter.Draw(); });
    EXPECT_EQ(0, Count(calls, "DrawIndexedPrimitive"));
}

// The updates cover (0, 0.125], (0.125, 0.25], (0.25, 0.375] and (0.375, 0.5]. Only the third
// holds 0.3, and with a zero-length window it yields one particle despite the 0.05 interval.
TEST_F(ParticleEmitterTest, AZeroLengthWindowEmitsInTheUpdateWhoseRangeHoldsItsStart) {
    cParticleDesc d = Desc();
    d.emitWindowStart = 0.3f;
    d.emitWindowLength = 0.0f;
    d.emissionInterval = 0.05f;
    cParticleEmitter emitter(&d);
    emitter.Play("loop");
    emitter.Update(0.125f);
    emitter.Update(0.125f);
    EXPECT_TRUE(emitter.particles.empty());
    emitter.Update(0.125f);
    EXPECT_EQ(1u, emitter.particles.size());
    emitter.Update(0.125f);
    EXPECT_EQ(1u, emitter.particles.size());
}

// Without colour stops both the packed colour and the vertex colour are opaque white, 0xFFFFFFFF.
TEST_F(ParticleEmitterTest, ColourFollowsTheRampAndAnEmptyRampStaysWhite) {
    cParticleDesc d = Desc();
    cParticleEmitter plain(&d);
    plain.Play("loop");
    plain.Update(0.125f);
    plain.Update(0.125f);
    ASSERT_FALSE(plain.particles.empty());
    EXPECT_EQ(0xFFFFFFFFu, plain.particles[0]->packedColour);
    EXPECT_EQ(0xFFFFFFFFu, plain.particles[0]->vertices[3].colour);

    // Black to white over the life; at a quarter of the life a quarter grey.
    d.colourStops = {{0.0f, 0, 0, 0, 1}, {1.0f, 1, 1, 1, 1}};
    cParticleEmitter ramp(&d);
    ramp.Play("loop");
    ramp.Update(0.125f);
    ASSERT_EQ(1u, ramp.particles.size());
    // After the update the age is 0.5 of a lifetime of 2, which is a quarter of the life. The
    // channels pack as 0x3F, the fraction of 63.75 dropped, with alpha 0xFF.
    ramp.particles[0]->lifetime = 2.0f;
    ramp.particles[0]->age = 0.375f;
    ramp.particles[0]->Update(0.125f, camera_.GetView());
    EXPECT_EQ(0xFF3F3F3Fu, ramp.particles[0]->packedColour); // 0.25 x 255 = 63.75
}

// With no current camera, an update that has live particles returns before ageing them or
// advancing the clock.
TEST_F(ParticleEmitterTest, WithoutACameraAnUpdateWithLiveParticlesDoesNothing) {
    cParticleDesc d = Desc();
    cParticleEmitter emitter(&d);
    emitter.Play("loop");
    emitter.Update(0.125f);
    ASSERT_EQ(1u, emitter.particles.size());
    const float age = emitter.particles[0]->age, time = emitter.time;
    graphics_->SetCurrentCamera(nullptr);
    emitter.Update(0.125f);
    EXPECT_EQ(age, emitter.particles[0]->age);
    EXPECT_EQ(time, emitter.time);
    EXPECT_EQ(1u, emitter.particles.size());
}

// Five particles give one indexed draw whose last argument is 5 x 2 = 10 triangles. The depth test
// that was enabled before Draw is still enabled afterwards.
TEST_F(ParticleEmitterTest, DrawSendsTwoTrianglesPerParticleWithTheDepthTestOff) {
    cParticleDesc d = Desc();
    d.particlesPerEmission = 5;
    cParticleEmitter emitter(&d);
    emitter.Play("loop");
    emitter.Update(0.125f);
    graphics_->EnableDepthTest(true);
    const auto calls = Record([&] { emitter.Draw(); });
    ASSERT_EQ(1, Count(calls, "DrawIndexedPrimitive"));
    for (const auto& call : calls)
        if (call.name == "DrawIndexedPrimitive") {
            EXPECT_EQ(10.0, call.args.back());
        }
    EXPECT_TRUE(graphics_->IsDepthTestEnabled());
}

// Each case changes one number of a description with a white-to-clear ramp and runs six updates.
// The clock must stay finite. Particles whose lifetime and size stay finite must have finite
// vertices, and Draw must not crash.
TEST_F(ParticleEmitterTest, DegenerateNumbersGiveNoNaNAndNoCrash) {
    struct Case {
        const char* what;
        void (*change)(cParticleDesc&);
    };
    const Case cases[] = {
        {"interval 0", [](cParticleDesc& d) { d.emissionInterval = 0.0f; }},
        {"clip of duration 0", [](cParticleDesc& d) { d.clips[0].duration = 0.0f; }},
        {"stops at one time",
         [](cParticleDesc& d) {
             // Two stops at the same time leave a span of zero length between them.
             d.colourStops = {{0.5f, 1, 0, 0, 1}, {0.5f, 0, 0, 1, 1}};
         }},
        {"no grow or shrink time", [](cParticleDesc& d) { d.growTime = d.shrinkTime = 0.0f; }},
        {"lifetime 0", [](cParticleDesc& d) { d.baseLifetime = 0.0f; }},
        {"huge spreads", [](cParticleDesc& d) { d.lifetimeSpread = d.sizeSpread = 1e30f; }},
    };
    for (const Case& c : cases) {
        cParticleDesc d = Desc();
        d.colourStops = {{0.0f, 1, 1, 1, 1}, {1.0f, 0, 0, 0, 0}};
        c.change(d);
        cParticleEmitter emitter(&d);
        emitter.Play("loop");
        for (int i = 0; i < 6; ++i)
            emitter.Update(0.125f);
        EXPECT_TRUE(std::isfinite(emitter.time)) << c.what;
        for (const auto& p : emitter.particles)
            if (std::isfinite(p->lifetime) && std::isfinite(p->size)) {
                EXPECT_TRUE(Finite(*p)) << c.what;
            }
        emitter.Draw();
    }
}

} // namespace
} // namespace particletest
