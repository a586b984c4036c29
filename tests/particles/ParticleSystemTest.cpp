// The second particle runtime: emission without a rate track, the time scale, loop wraps and what pulses see
// after one, the lifetime restored after the modifiers, the end of a one-shot run, spawn boxes, colours capped
// by the object's, random values per particle, drawing order and split draws.
#include "ParticleFixture.h"

#include "particles/cBillboardFrame.h"
#include "particles/cEmitterSet.h"
#include "particles/cKeyedParticleModifier.h"
#include "particles/cParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace particletest {
namespace {

class ParticleSystemTest : public ParticleTest {
protected:
    // A set of one description from its two lists' bytes (counts included).
    std::unique_ptr<cEmitterSet> MakeSet(const Bytes& lists) {
        Bytes b;
        b.U32(1);
        b.data.insert(b.data.end(), lists.data.begin(), lists.data.end());
        b.Str("").Str("fx").U8(1);
        auto set = std::make_unique<cEmitterSet>();
        cMemoryStream stream = StreamOf(b.data);
        EXPECT_TRUE(set->Read(stream));
        return set;
    }
    cBillboardFrame Frame() const { return cBillboardFrame(camera_.GetView()); }
    static const cColor kWhite;
};
const cColor ParticleSystemTest::kWhite{1, 1, 1, 1};

TEST_F(ParticleSystemTest, WithoutARateTrackAnEmitterOwesAHundredParticlesPerScaledSecond) {
    // A Size track two seconds long gives the duration.
    auto set = MakeSet(Bytes().U32(1).Scalar(7, 0, false, {{0.0f, 4.0f}, {2.0f, 4.0f}}).U32(0));
    cParticleSystem normal(set.get()), doubled(set.get());
    normal.playing = doubled.playing = true;
    doubled.timeScale = 2.0f;
    plat::SeedRand(5);
    for (int i = 0; i < 4; ++i)
        normal.Update(0.25f, kWhite);
    plat::SeedRand(5);
    for (int i = 0; i < 4; ++i)
        doubled.Update(0.125f, kWhite);
    // Owed particles are spawned at the next update: 25 at each of the last three.
    EXPECT_EQ(75u, normal.particleCount);
    EXPECT_EQ(75u, doubled.particleCount);
    EXPECT_EQ(normal.time, doubled.time);
    EXPECT_EQ(normal.emitters[0]->particles.back().vertices[2].x, doubled.emitters[0]->particles.back().vertices[2].x);
    EXPECT_EQ(1.0f, normal.emitters[0]->particles[0].lifetime); // the default lifetime
}

TEST_F(ParticleSystemTest, LoopWrapsKeepTheRemainderUnlessTheStepIsTooLong) {
    struct Case {
        float duration, start, dt, time, frameTime;
    };
    const Case cases[] = {
        {1.0f, 0.875f, 0.25f, 0.125f, 0.125f}, // the remainder is kept
        {1.0f, 0.0f, 2.5f, 2.5f, 2.5f},        // a step of more than twice the duration restarts at dt
        {0.0f, 0.5f, 0.25f, 0.25f, 0.25f},     // duration 0: time is dt at every update
    };
    for (const Case& c : cases) {
        auto set = MakeSet(Bytes().U32(1).Scalar(7, 0, false, {{c.duration, 1.0f}}).U32(0));
        cParticleSystemEmitter emitter(set->descs[0].get());
        ASSERT_EQ(c.duration, emitter.duration);
        emitter.time = c.start;
        uint32_t counter = 0;
        emitter.Update({}, Frame(), c.dt, counter, true, kWhite);
        EXPECT_EQ(c.time, emitter.time) << c.duration << " " << c.dt;
        EXPECT_EQ(c.frameTime, emitter.frameTime) << c.duration << " " << c.dt;
    }
}

TEST_F(ParticleSystemTest, AfterAWrapPulsesSeeTheWindowFromZero) {
    // A burst of 10 at 0.05 s in a one-second cycle.
    auto set = MakeSet(Bytes().U32(2).Scalar(9, 3, false, {{0.05f, 10.0f}}).Scalar(7, 0, false, {{1.0f, 1.0f}}).U32(0));
    cParticleSystemEmitter emitter(set->descs[0].get());
    emitter.time = 0.875f;
    uint32_t counter = 0;
    emitter.Update({}, Frame(), 0.25f, counter, true, kWhite);
    EXPECT_EQ(10.0f, emitter.spawnAccumulator);
    emitter.Update({}, Frame(), 0.25f, counter, true, kWhite);
    EXPECT_EQ(10u, emitter.particles.size());
    EXPECT_EQ(0.0f, emitter.spawnAccumulator);
}

TEST_F(ParticleSystemTest, AnEmitterNeverOwesMoreThanItsCapacity) {
    constexpr float kCapacity = float(cParticleSystemEmitter::kCapacity);
    // A rate from a file beyond the capacity is clamped to it, with a log line.
    log_.clear();
    auto set = MakeSet(Bytes().U32(1).Scalar(9, 0, false, {{0.0f, 7.1e28f}, {1.0f, -7.1e28f}}).U32(0));
    const auto& rate = static_cast<cKeyedParticleModifier<cScalarKey>&>(*set->descs[0]->emitterModifiers[0]);
    EXPECT_EQ(kCapacity, rate.keys.keys[0].value);
    EXPECT_EQ(-kCapacity, rate.keys.keys[1].value);
    EXPECT_TRUE(Logged("emission rate above"));

    // However much is owed, the particles stay within the capacity and so does what is still owed.
    auto plain = MakeSet(Bytes().U32(1).Scalar(7, 0, false, {{2.0f, 1.0f}}).U32(0));
    cParticleSystemEmitter emitter(plain->descs[0].get());
    uint32_t counter = 0;
    for (const float owed : {7.1e28f, INFINITY, NAN}) {
        emitter.spawnAccumulator = owed;
        emitter.Update({}, Frame(), 0.01f, counter, true, kWhite);
        EXPECT_LE(emitter.particles.size(), cParticleSystemEmitter::kCapacity) << owed;
        EXPECT_LE(std::fabs(emitter.spawnAccumulator), kCapacity) << owed;
        emitter.Update({}, Frame(), 0.01f, counter, true, kWhite);
        EXPECT_LE(emitter.particles.size(), cParticleSystemEmitter::kCapacity) << owed;
    }
    EXPECT_EQ(cParticleSystemEmitter::kCapacity, emitter.particles.size());

    // A rate that is not a number refuses the file.
    for (const float bad : {NAN, INFINITY}) {
        log_.clear();
        Bytes b;
        b.U32(1).U32(1).Scalar(9, 3, false, {{0.5f, bad}}).U32(0).Str("").Str("fx").U8(1);
        cEmitterSet refused;
        cMemoryStream stream = StreamOf(b.data);
        EXPECT_FALSE(refused.Read(stream)) << bad;
        EXPECT_TRUE(refused.descs.empty());
        EXPECT_TRUE(Logged("is damaged")) << bad;
    }
}

TEST_F(ParticleSystemTest, LifetimeWrittenByModifiersIsRestoredBeforeTheNextSpawn) {
    // Without a lifetime track new particles live 1.0 s; with one, 3.0 s whatever the track says.
    for (const bool track : {false, true}) {
        Bytes lists;
        lists.U32(track ? 2 : 1).Scalar(9, 0, false, {{0.0f, 40.0f}, {4.0f, 40.0f}});
        if (track)
            lists.Scalar(10, 0, false, {{0.0f, 7.0f}});
        auto set = MakeSet(lists.U32(0));
        cParticleSystem system(set.get());
        system.playing = true;
        system.Update(0.25f, kWhite);
        system.Update(0.25f, kWhite);
        ASSERT_EQ(10u, system.particleCount);
        EXPECT_EQ(track ? 3.0f : 1.0f, system.emitters[0]->particles[0].lifetime);
    }
}

TEST_F(ParticleSystemTest, AOneShotRunEndsWhenItsLastParticleHasDied) {
    auto set = MakeSet(Bytes().U32(1).Scalar(9, 0, false, {{0.0f, 8.0f}, {1.0f, 8.0f}}).U32(0));
    cParticleSystem system(set.get());
    system.playing = true;
    int updates = 0;
    while (system.playing && updates < 100) {
        system.Update(0.25f, kWhite);
        ++updates;
    }
    // Births at 0.5 and 0.75 s (owed particles come one update late); the later ones die at 1.5 s.
    EXPECT_FALSE(system.playing);
    EXPECT_EQ(6, updates);
    EXPECT_EQ(0.0f, system.time);
    EXPECT_EQ(0.0f, system.emitters[0]->time);
}

TEST_F(ParticleSystemTest, ASpawnBoxVariesOnlyTheAxesItSpans) {
    auto set = MakeSet(Bytes()
                           .U32(2)
                           .Scalar(9, 0, false, {{0.0f, 100.0f}, {1.0f, 100.0f}})
                           .U32(20)
                           .U32(0)
                           .U8(0)
                           .U32(1)
                           .F32(0.0f)
                           .F32(0.0f)
                           .F32(0.0f)
                           .F32(-5.0f)
                           .U32(0));
    cParticleSystem system(set.get());
    system.playing = true;
    system.position = {1.0f, 2.0f, 3.0f};
    system.Update(0.25f, kWhite);
    EXPECT_EQ(1u, system.emitters[0]->spawnShape);
    EXPECT_EQ(5.0f, system.emitters[0]->spawnBoxHalfExtent.z);
    system.Update(0.25f, kWhite);
    const auto& particles = system.emitters[0]->particles;
    ASSERT_EQ(25u, particles.size());
    float low = 10.0f, high = -10.0f;
    for (const cParticle& p : particles) {
        EXPECT_EQ(1.0f, p.spawnPosition.x);
        EXPECT_EQ(2.0f, p.spawnPosition.y);
        low = std::min(low, p.spawnPosition.z);
        high = std::max(high, p.spawnPosition.z);
    }
    EXPECT_GE(low, -2.0f);
    EXPECT_LE(high, 8.0f);
    EXPECT_LT(low, high);
}

TEST_F(ParticleSystemTest, ParticlesAreNeverBrighterThanTheObject) {
    // A white particle colour track, a description with more modifiers than random values.
    Bytes lists;
    lists.U32(1).Scalar(9, 0, false, {{0.0f, 40.0f}, {1.0f, 40.0f}});
    lists.U32(41).U32(8).U32(6).U8(0).U32(1).F32(0).F32(1).F32(1).F32(1).F32(1);
    for (int i = 0; i < 40; ++i)
        lists.Scalar(7, 7, false, {{0.0f, 0.0f}, {0.0f, 1.0f}});
    auto set = MakeSet(lists);
    cParticleSystem system(set.get());
    system.playing = true;
    const cColor object{0.5f, 1.0f, 0.25f, 1.0f};
    system.Update(0.25f, object);
    system.Update(0.25f, object);
    const cParticle& p = system.emitters[0]->particles.at(0);
    EXPECT_EQ(PackColorArgb(1.0f, 0.5f, 1.0f, 0.25f), p.vertices[0].colour);
    EXPECT_EQ(cParticle::kMaxRandomValues, p.randomValueCount);
    EXPECT_EQ(39, set->descs[0]->particleModifiers.back()->randomSlot); // read clamped to the 32 drawn
}

TEST_F(ParticleSystemTest, WithoutACameraOnlyTheTimeMoves) {
    auto set = MakeSet(Bytes().U32(1).Scalar(7, 0, false, {{4.0f, 1.0f}}).U32(0));
    cParticleSystem system(set.get());
    system.playing = true;
    system.Update(0.25f, kWhite);
    graphics_->SetCurrentCamera(nullptr);
    system.Update(0.25f, kWhite);
    EXPECT_EQ(0.5f, system.time);
    EXPECT_EQ(0.25f, system.emitters[0]->time);
}

TEST_F(ParticleSystemTest, DrawSortsFarToNearAndSplitsLongRuns) {
    // 17,000 particles in a box along z: more than one draw through the 16-bit quad indices.
    auto set = MakeSet(Bytes()
                           .U32(3)
                           .Scalar(9, 3, false, {{0.1f, 17000.0f}})
                           .Scalar(7, 0, false, {{0.0f, 0.5f}, {4.0f, 0.5f}})
                           .U32(20)
                           .U32(0)
                           .U8(0)
                           .U32(1)
                           .F32(0.0f)
                           .F32(0.0f)
                           .F32(0.0f)
                           .F32(50.0f)
                           .U32(0));
    cParticleSystem system(set.get());
    system.playing = true;
    system.Update(0.125f, kWhite);
    system.Update(0.125f, kWhite);
    ASSERT_EQ(17000u, system.particleCount);
    BeginFrame();
    const auto calls = Record([&] { system.Draw(); });
    graphics_->EndFrame();
    EXPECT_EQ(2, Count(calls, "DrawIndexedPrimitive"));
    const auto* vertices = reinterpret_cast<const cParticleVertex*>(system.Lock(0, 0));
    ASSERT_NE(nullptr, vertices);
    for (uint32_t i = 1; i < system.particleCount; ++i)
        ASSERT_LE(vertices[4 * (i - 1)].z, vertices[4 * i].z) << i;
    system.Unlock();
}

} // namespace
} // namespace particletest
