// The "emitter" layout: descriptions with both modifier lists, durations, random slots and alternative groups,
// the state defaults, the write and read round trip, and damaged files.
#include "ParticleFixture.h"

#include "particles/cEmitterSet.h"
#include "particles/cParticleModifierFactory.h"

namespace particletest {
namespace {

// One description: the first list, then the second.
Bytes Set(const Bytes& descs, uint32_t count, const std::string& texture = "tex", const std::string& animation = "anim",
          uint8_t loop = 1) {
    // Lays out a set in read order: the description count, the description bytes as given, then
    // the texture name, the animation name and the looping byte. The count is not checked against
    // the bytes, so a test can write a count that has nothing behind it, as the damaged cases do.
    Bytes b;
    b.U32(count);
    b.data.insert(b.data.end(), descs.data.begin(), descs.data.end());
    b.Str(texture).Str(animation).U8(loop);
    return b;
}

// Gives back Read's result and leaves whatever was read in the set, so a test can check both the
// verdict and the fields.
bool ReadSet(const Bytes& bytes, cEmitterSet& set) {
    cMemoryStream stream = StreamOf(bytes.data);
    return set.Read(stream);
}

TEST(EmitterFileTest, DurationSlotsAndAlternativesAreNumberedAsRead) {
    Bytes descs;
    // First description: an empty first list (duration 0), a second list with two flagged Size modifiers, an
    // unflagged one and two ParticleRange modifiers.
    descs.U32(0).U32(5);
    // Property 7 with the flag set twice: these two become alternatives numbered 0 and 1 in the
    // order read, and the unflagged third one keeps -1.
    descs.Scalar(7, 6, true, {{0.0f, 1.0f}}).Scalar(7, 6, true, {{0.0f, 2.0f}}).Scalar(7, 6, false, {});
    // Two modifiers on properties 3 and 4, both from source 7, each with two keys; they get random
    // slots 0 and 1 in read order.
    descs.Scalar(3, 7, false, {{0.0f, 0.0f}, {0.0f, 1.0f}}).Scalar(4, 7, false, {{0.0f, 0.0f}, {0.0f, 1.0f}});
    // Second: a first list of sources 1, 0, 4 with keys up to 2.5 s; nothing in the second.
    descs.U32(3).Scalar(3, 1, false, {{0.0f, 0.0f}, {0.0f, 1.0f}}).Scalar(9, 0, false, {{2.5f, 50.0f}});
    descs.Scalar(4, 4, false, {{1.0f, 0.0f}, {1.0f, 1.0f}}).U32(0);
    cEmitterSet set;
    ASSERT_TRUE(ReadSet(Set(descs, 2), set));
    ASSERT_EQ(2u, set.descs.size());
    const cEmitterDesc& a = *set.descs[0];
    // With an empty first list there is no key time, so the duration stays 0.
    EXPECT_EQ(0.0f, a.duration);
    EXPECT_EQ(0, a.particleModifiers[0]->alternativeIndex);
    EXPECT_EQ(1, a.particleModifiers[1]->alternativeIndex);
    EXPECT_EQ(-1, a.particleModifiers[2]->alternativeIndex);
    // The alternatives table is keyed by property and holds only the two flagged property-7
    // modifiers.
    EXPECT_EQ(2u, a.alternatives[7].size());
    EXPECT_EQ(0, a.particleModifiers[3]->randomSlot);
    EXPECT_EQ(1, a.particleModifiers[4]->randomSlot);
    // A description drives a property when a modifier in either list names it: 7 and 3 are in a's
    // second list, while 9 appears only in b.
    EXPECT_TRUE(a.Drives(7) && a.Drives(3) && !a.Drives(9));
    const cEmitterDesc& b = *set.descs[1];
    // The duration is the latest key time in the first list: the keys sit at 0, 2.5 and 1, so the
    // result is 2.5.
    EXPECT_EQ(2.5f, b.duration);
    EXPECT_EQ(0, b.emitterModifiers[0]->randomSlot);
    EXPECT_EQ(0, b.emitterModifiers[1]->randomSlot);
    EXPECT_EQ(1, b.emitterModifiers[2]->randomSlot);
    EXPECT_EQ("tex", set.textureName);
    EXPECT_EQ("anim", set.animationName);
    EXPECT_TRUE(set.looping);
}

// A count of zero skips straight to the names, and a looping byte of 0 reads as false.
TEST(EmitterFileTest, ZeroDescriptionsStillReadTheNames) {
    cEmitterSet set;
    ASSERT_TRUE(ReadSet(Set(Bytes(), 0, "t", "a", 0), set));
    EXPECT_TRUE(set.descs.empty());
    EXPECT_EQ("a", set.animationName);
    EXPECT_FALSE(set.looping);
}

TEST(EmitterFileTest, StateDefaultsCoverOnlyThePropertiesNotDriven) {
    cEmitterDesc none;
    cParticle state;
    state.size = state.lifetime = 9.0f;
    state.velocity = {9, 9, 9};
    none.InitState(state);
    // With no modifiers, InitState overwrites every field checked here: size 100, lifetime 1,
    // acceleration scale 1 and a zero velocity.
    EXPECT_EQ(100.0f, state.size);
    EXPECT_EQ(1.0f, state.lifetime);
    EXPECT_EQ(1.0f, state.accelerationScale);
    EXPECT_EQ(0.0f, state.velocity.y);

    // Only the second list drives Size and VelocityY: their fields keep no defaults and are cleared every update.
    Bytes descs;
    // Both modifiers sit in the second list with no keys. Per the test's comment they drive Size
    // and VelocityY, so InitState must leave those two fields alone.
    descs.U32(0).U32(2).Scalar(7, 6, false, {}).Scalar(15, 6, false, {});
    cEmitterSet set;
    ASSERT_TRUE(ReadSet(Set(descs, 1), set));
    cParticle driven;
    driven.size = 9.0f;
    driven.velocity = {9, 9, 9};
    set.descs[0]->InitState(driven);
    EXPECT_EQ(9.0f, driven.size);
    // The x velocity is not driven, so InitState resets it to 0 while y keeps its 9.
    EXPECT_EQ(0.0f, driven.velocity.x);
    EXPECT_EQ(9.0f, driven.velocity.y);
    float owed = 0.0f;
    // BeginFrame clears the driven fields for this frame. Without an emission-rate track the rate
    // is 100 per second, so over 0.5 s owed grows from 0 to 50.
    set.descs[0]->BeginFrame(driven, owed, 0.5f, cColor{0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ(0.0f, driven.size);
    EXPECT_EQ(0.0f, driven.velocity.y);
    EXPECT_EQ(50.0f, owed); // no emission-rate track: 100 per second
    EXPECT_EQ(0.5f, driven.colour.r);
}

TEST(EmitterFileTest, WriteThenReadGivesTheSameBytes) {
    Bytes descs;
    descs.U32(1).Scalar(9, 3, false, {{1.0f, 20.0f}});
    // The second list is spelled out field by field: count 1, property 20, source 0, an unflagged
    // byte, one key, then four floats for that key.
    descs.U32(1).U32(20).U32(0).U8(0).U32(1).F32(0.0f).F32(-2.0f).F32(3.0f).F32(-0.5f);
    const Bytes bytes = Set(descs, 1, "spark", "trail", 1);
    cEmitterSet set;
    ASSERT_TRUE(ReadSet(bytes, set));
    cMemoryStream out;
    set.Write(out);
    // Write must give back the input byte for byte, so every field read, in its order, is kept.
    EXPECT_EQ(bytes.data, BytesOf(out));
}

class EmitterDamagedTest : public ParticleTest {};

TEST_F(EmitterDamagedTest, DamagedFilesAreRejectedWithALogLine) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Each case breaks exactly one part of an otherwise valid layout: an oversized count, a
    // property or source one past its range, a file cut short before the looping byte, or no bytes
    // at all.
    const Case cases[] = {
        {"huge emitter count", Bytes().U32(0x40000000u)},
        {"huge modifier count", Set(Bytes().U32(0x10000000u), 1)},
        {"property above 20", Set(Bytes().U32(1).Scalar(21, 0, false, {}).U32(0), 1)},
        {"value source above 8", Set(Bytes().U32(1).Scalar(0, 9, false, {}).U32(0), 1)},
        {"huge key count", Set(Bytes().U32(1).U32(7).U32(0).U8(0).U32(0x7FFFFFFFu).U32(0), 1)},
        {"no looping byte", Bytes().U32(0).Str("t").Str("a")},
        {"empty file", Bytes()},
    };
    for (const Case& c : cases) {
        // The log is cleared per case, so "is damaged" must come from this resource's own load.
        log_.clear();
        cResourceEmitter* resource = AddResource<cResourceEmitter>(std::string("bad_") + c.what, c.bytes.data);
        resource->AddRef();
        EXPECT_EQ(nullptr, resource->GetEmitterSet()) << c.what;
        EXPECT_TRUE(Logged("is damaged")) << c.what;
    }
    // A whole file loads, is found through the emitter table and binds its texture by name.
    AddResource<cResourceEmitter>("good", Set(Bytes(), 0, "spark").data);
    cResourceHandle handle;
    handle.AssignEmitter("good");
    ASSERT_TRUE(handle);
    ASSERT_NE(nullptr, handle.GetAs<cResourceEmitter>()->GetEmitterSet());
    EXPECT_EQ("emitter", handle.Get()->GetTypeName());
}

TEST(ParticleModifierFactoryTest, EveryPairHasItsClassAndNothingElseHasOne) {
    cParticleModifierFactory* factory = cParticleModifierFactory::Instance();
    // The loops run one step past each end of the accepted ranges, sources 0..8 and properties
    // 0..20, so both boundaries are checked.
    for (int source = -1; source <= 9; ++source)
        for (int property = -1; property <= 21; ++property) {
            auto modifier = factory->Create(property, source, true);
            const bool inside = source >= 0 && source <= 8 && property >= 0 && property <= 20;
            ASSERT_EQ(inside, modifier != nullptr) << property << " " << source;
            if (!inside)
                continue;
            EXPECT_EQ(property, modifier->property);
            EXPECT_EQ(source, modifier->source);
            // Create's third argument sets isAlternative. A fresh modifier keeps alternativeIndex
            // -1 and randomSlot 0, since those numbers are only given when a description reads its
            // lists.
            EXPECT_TRUE(modifier->isAlternative);
            EXPECT_EQ(-1, modifier->alternativeIndex);
            EXPECT_EQ(0, modifier->randomSlot);
        }
}

} // namespace
} // namespace particletest
