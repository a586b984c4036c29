// Curves of the particle modifiers: plain, range, pulse and pulse-range evaluation with their end rules, colour
// quantising, too few keys, and the key records (current layout, older layout, byte order).
#include "ParticleFixture.h"

#include "cByteOrderScope.h"
#include "particles/cKeyedParticleModifier.h"
#include "particles/cParticleModifierFactory.h"

#include <gtest/gtest.h>

namespace particletest {
namespace {

// Each (time, value) pair is pushed value first because the key record holds the value before the
// time. Keys keep the order given, so a test can put two keys at one time to form a lower/upper
// range pair.
cParticleCurve<cScalarKey> Scalars(std::initializer_list<std::pair<float, float>> keys) {
    cParticleCurve<cScalarKey> curve;
    for (const auto& [time, value] : keys)
        curve.keys.push_back({value, time});
    return curve;
}

// Plain evaluation works as follows. One key gives its value everywhere. Times before the first
// key give the first value, and times after the last key give the last value. Between two keys the
// value blends linearly: at 3.0, between (2, 20) and (4, 0), the weight is 0.5, giving 10.
TEST(ParticleCurveTest, PlainCurveClampsAtItsEndsAndBlendsBetweenKeys) {
    const auto one = Scalars({{1.0f, 7.0f}});
    for (float t : {-5.0f, 1.0f, 9.0f})
        EXPECT_EQ(7.0f, one.Evaluate(t));
    const auto curve = Scalars({{1.0f, 10.0f}, {2.0f, 20.0f}, {4.0f, 0.0f}});
    EXPECT_EQ(10.0f, curve.Evaluate(0.0f));
    EXPECT_EQ(10.0f, curve.Evaluate(1.0f));
    // Halfway from (1, 10) to (2, 20): 10 + 0.5 x 10 = 15.
    EXPECT_EQ(15.0f, curve.Evaluate(1.5f));
    EXPECT_EQ(20.0f, curve.Evaluate(2.0f)); // a key's own time gives exactly its value
    EXPECT_EQ(10.0f, curve.Evaluate(3.0f));
    EXPECT_EQ(0.0f, curve.Evaluate(4.0f));
    EXPECT_EQ(0.0f, curve.Evaluate(5.0f));
}

// A range curve reads its keys as lower/upper pairs at one time, and the factor moves from lower
// to upper. With the single pair 10..20 and factor 0.25, every time gives 10 + 0.25 x 10 = 12.5.
TEST(ParticleCurveTest, RangeCurveBlendsItsPairsByTheFactor) {
    const auto pair = Scalars({{0.5f, 10.0f}, {0.5f, 20.0f}});
    for (float t : {0.0f, 0.5f, 3.0f})
        EXPECT_EQ(12.5f, pair.EvaluateRange(t, 0.25f));
    // Pairs at 0 (0..10) and 2 (100..200): halfway in time and factor.
    const auto band =
        Scalars({{0.0f, 0.0f}, {0.0f, 10.0f}, {2.0f, 100.0f}, {2.0f, 200.0f}, {4.0f, 1.0f}, {4.0f, 3.0f}});
    // Before the first pair, only that pair counts: 0 + 0.5 x 10 = 5.
    EXPECT_EQ(5.0f, band.EvaluateRange(-1.0f, 0.5f));
    // At 1.0, halfway from time 0 to time 2, the lower keys blend 0 to 100, giving 50, and the
    // upper keys blend 10 to 200, giving 105. The factor 0.5 then mixes the two: 77.5.
    EXPECT_EQ(0.5f * 50.0f + 0.5f * 105.0f, band.EvaluateRange(1.0f, 0.5f));
    // At the last pair's own time: 1 + 0.5 x (3 - 1) = 2.
    EXPECT_EQ(2.0f, band.EvaluateRange(4.0f, 0.5f));
    // Past the end, factor 1 picks the upper key of the last pair.
    EXPECT_EQ(3.0f, band.EvaluateRange(10.0f, 1.0f));
}

// Curves with too few keys give neutral values. An empty scalar curve gives 0, and so does a range
// curve whose only key has no upper partner. An empty colour curve gives white, and so does a
// colour range with one key.
TEST(ParticleCurveTest, TooFewKeysGiveTheNeutralValue) {
    EXPECT_EQ(0.0f, Scalars({}).Evaluate(1.0f));
    EXPECT_EQ(0.0f, Scalars({{0.0f, 5.0f}}).EvaluateRange(0.0f, 0.5f));
    cParticleCurve<cColorKey> colours;
    const cColor white = colours.Evaluate(0.0f);
    EXPECT_EQ(1.0f, white.r);
    EXPECT_EQ(1.0f, white.a);
    colours.keys.push_back({cColor{0, 0, 0, 0}, 0.0f});
    EXPECT_EQ(1.0f, colours.EvaluateRange(0.0f, 0.0f).g);
    // A pulse key without its upper partner.
    float value = -1.0f;
    // The call still reports true, because a key at 1.0 lies in the window. The missing partner
    // only makes the written value 0.
    ASSERT_TRUE(Scalars({{1.0f, 5.0f}}).EvaluatePulseRange(1.0f, 0.5f, 0.5f, value));
    EXPECT_EQ(0.0f, value);
    // The duration is the largest key time, whatever the key order. Keys at 0.5, 2 and 1 give 2,
    // and no keys give 0.
    EXPECT_EQ(0.0f, Scalars({}).GetDuration());
    EXPECT_EQ(2.0f, Scalars({{0.5f, 0}, {2.0f, 0}, {1.0f, 0}}).GetDuration());
}

// Before the first key the stored colour comes back unchanged. At the key's own time and between
// keys, the result goes through the blend and is quantised to steps of 1/255. 0.3 x 255 is about
// 76.5 and the test expects 76, and 0.5 x 255 = 127.5 expects 127, so the fraction is dropped.
TEST(ParticleCurveTest, ColoursBetweenKeysAreQuantisedAndKeysComeBackExactly) {
    cParticleCurve<cColorKey> curve;
    curve.keys.push_back({cColor{0.3f, 0.6f, 0.9f, 1.0f}, 0.0f});
    curve.keys.push_back({cColor{1.0f, 1.0f, 1.0f, 1.0f}, 1.0f});
    EXPECT_EQ(0.3f, curve.Evaluate(-1.0f).r);          // the key itself before the curve, not 76/255
    EXPECT_EQ(76.0f / 255.0f, curve.Evaluate(0.0f).r); // at its time, a blend with weight 0
    curve.keys[0].value = cColor{0.0f, 0.0f, 0.0f, 1.0f};
    const cColor half = curve.Evaluate(0.5f);
    EXPECT_EQ(127.0f / 255.0f, half.r);
    EXPECT_EQ(127.0f / 255.0f, half.b);
    EXPECT_EQ(1.0f, half.a);
    // The two keys form one lower/upper pair, black and white. Factor 0.5 gives 0.5 in green,
    // quantised to 127/255.
    const cColor ranged = curve.EvaluateRange(0.0f, 0.5f);
    EXPECT_EQ(127.0f / 255.0f, ranged.g);
}

// FindPulse returns the index of the earliest key whose time lies in (t - window, t], or kNone
// when no key does.
TEST(ParticleCurveTest, APulseIsTheEarliestKeyInsideTheWindow) {
    const auto at = Scalars({{0.9f, 1.0f}, {0.95f, 2.0f}, {0.97f, 3.0f}, {1.0f, 4.0f}});
    EXPECT_EQ(1u, at.FindPulse(1.0f, 0.1f)); // (0.9, 1.0]: 0.9 is outside, 0.95 is the first inside
    // Only 0.9 and 1.0 exist, and 0.9 sits on the open end, so the key at 1.0 (index 1) is found.
    EXPECT_EQ(1u, Scalars({{0.9f, 1.0f}, {1.0f, 4.0f}}).FindPulse(1.0f, 0.1f));
    // The window (0.4, 0.5] holds no key.
    EXPECT_EQ(cParticleCurve<cScalarKey>::kNone, at.FindPulse(0.5f, 0.1f));
    // The window (1.5, 2.0] lies past every key.
    EXPECT_EQ(cParticleCurve<cScalarKey>::kNone, at.FindPulse(2.0f, 0.5f));
    float value = 0.0f;
    // The window (0.7, 1.2] holds the pair at 1.0, and factor 0.5 blends 10..20 to 15.
    ASSERT_TRUE(Scalars({{1.0f, 10.0f}, {1.0f, 20.0f}}).EvaluatePulseRange(1.2f, 0.5f, 0.5f, value));
    EXPECT_EQ(15.0f, value);
    // At 2.0 the window (1.5, 2.0] misses the pair, so the call returns false.
    EXPECT_FALSE(Scalars({{1.0f, 10.0f}, {1.0f, 20.0f}}).EvaluatePulseRange(2.0f, 0.5f, 0.5f, value));
}

// Creates a modifier from its property and value-source codes through the factory singleton.
std::unique_ptr<cParticleModifier> Make(int property, int source) {
    return cParticleModifierFactory::Instance()->Create(property, source, false);
}

// The dynamic_cast to a reference throws std::bad_cast when the modifier's key type is not Key,
// which fails the test instead of reading the wrong curve.
template <class Key> cParticleCurve<Key>& KeysOf(cParticleModifier& modifier) {
    return dynamic_cast<cKeyedParticleModifier<Key>&>(modifier).keys;
}

// The older layout is a key count followed by (time, value) floats. For property 3 the value is
// read as degrees and stored as radians, so 180 becomes pi. Property 7 keeps 180 as written.
TEST(ParticleKeyRecordTest, OlderLayoutAnglesAreDegrees) {
    auto rotation = Make(3, 0);
    cMemoryStream stream = StreamOf(Bytes().U32(1).F32(0.0f).F32(180.0f).data);
    ASSERT_TRUE(rotation->MergeKeys(stream));
    EXPECT_EQ(3.1415927f, KeysOf<cScalarKey>(*rotation).keys[0].value);
    auto size = Make(7, 0);
    cMemoryStream plain = StreamOf(Bytes().U32(1).F32(0.0f).F32(180.0f).data);
    ASSERT_TRUE(size->MergeKeys(plain));
    EXPECT_EQ(180.0f, KeysOf<cScalarKey>(*size).keys[0].value);
}

// The older colour layout packs a key into one 32-bit word, with the bytes a, r, g, b from high to
// low. 0x80 gives alpha 128/255, 0xFF gives red 1, 0x00 gives green 0 and 0x33 gives blue
// 0x33/255.
TEST(ParticleKeyRecordTest, OlderLayoutColoursArePacked) {
    auto colour = Make(8, 6);
    cMemoryStream stream = StreamOf(Bytes().U32(1).F32(0.5f).U32(0x80FF0033u).data);
    ASSERT_TRUE(colour->MergeKeys(stream));
    const cColorKey& key = KeysOf<cColorKey>(*colour).keys.at(0);
    EXPECT_EQ(0.5f, key.time);
    EXPECT_EQ(128.0f / 255.0f, key.value.a);
    EXPECT_EQ(1.0f, key.value.r);
    EXPECT_EQ(0.0f, key.value.g);
    EXPECT_EQ(0x33 / 255.0f, key.value.b);
}

// In the older vector layout each component has its own count and key list. Merging takes the
// union of the component times and joins times that lie within 0.00001 of each other, giving 0,
// 0.5 and 1. Each component is then evaluated at each merged time: x at 0.5 is halfway from 0 to
// 10, giving 5, and the single y and z keys hold 5 and -1 everywhere.
TEST(ParticleKeyRecordTest, OlderLayoutVectorsMergeTheirComponentTimes) {
    // x keys at 0 and 1, a y key at 0.5, a z key at 1.000001 (closer than 0.00001 to 1).
    const auto record = [] {
        return Bytes()
            .U32(2)
            .F32(0.0f)
            .F32(0.0f)
            .F32(1.0f)
            .F32(10.0f)
            .U32(1)
            .F32(0.5f)
            .F32(5.0f)
            .U32(1)
            .F32(1.000001f)
            .F32(-1.0f)
            .data;
    };
    auto plain = Make(1, 0);
    cMemoryStream stream = StreamOf(record());
    ASSERT_TRUE(plain->MergeKeys(stream));
    const auto& keys = KeysOf<cVectorKey>(*plain).keys;
    ASSERT_EQ(3u, keys.size());
    EXPECT_EQ(0.0f, keys[0].time);
    EXPECT_EQ(0.5f, keys[1].time);
    EXPECT_EQ(1.0f, keys[2].time);
    EXPECT_EQ(5.0f, keys[1].value.x);
    EXPECT_EQ(5.0f, keys[2].value.y);
    EXPECT_EQ(-1.0f, keys[1].value.z);

    // A range source: every time gives a lower and an upper key.
    auto range = Make(1, 1);
    cMemoryStream ranged = StreamOf(record());
    ASSERT_TRUE(range->MergeKeys(ranged));
    const auto& pairs = KeysOf<cVectorKey>(*range).keys;
    ASSERT_EQ(6u, pairs.size());
    EXPECT_EQ(0.0f, pairs[0].value.x);  // lower x: the key at 0
    EXPECT_EQ(10.0f, pairs[1].value.x); // upper x: the key at 1
    EXPECT_EQ(pairs[4].time, pairs[5].time);
}

// Each record is read, written back and compared byte for byte. It is then written again with
// big-endian order switched on, where every 4-byte word must come out reversed. Each record is
// made only of 4-byte values: property 7 has two scalar keys, property 0 one vector key and
// property 8 one colour key.
TEST(ParticleKeyRecordTest, WriteThenReadIsBitExactAndTheFlagReversesEveryWord) {
    struct Case {
        int property;
        std::vector<uint8_t> record;
    };
    const Case cases[] = {
        {7, Bytes().U32(2).F32(0.1f).F32(-3.5f).F32(0.7f).F32(1e-30f).data},
        {0, Bytes().U32(1).F32(0.25f).F32(1.0f).F32(-2.0f).F32(3.0f).data},
        {8, Bytes().U32(1).F32(1.0f).F32(0.5f).F32(0.25f).F32(0.125f).F32(1.0f).data},
    };
    for (const Case& c : cases) {
        auto modifier = Make(c.property, 0);
        cMemoryStream in = StreamOf(c.record);
        ASSERT_TRUE(modifier->Read(in));
        // Reaching the end shows that Read consumed exactly the record and nothing more.
        EXPECT_TRUE(in.IsEof());
        cMemoryStream out;
        modifier->Write(out);
        EXPECT_EQ(c.record, BytesOf(out)) << c.property;

        cByteOrderScope bigEndian(true);
        cMemoryStream swapped;
        modifier->Write(swapped);
        // Order is restored before the comparison, so later writes in the loop go out
        // little-endian again.
        bigEndian.Restore();
        std::vector<uint8_t> expected = c.record;
        // The condition i + 4 <= size reverses only whole words. Every record length here is a
        // multiple of 4.
        for (size_t i = 0; i + 4 <= expected.size(); i += 4)
            std::reverse(expected.begin() + long(i), expected.begin() + long(i) + 4);
        EXPECT_EQ(expected, BytesOf(swapped)) << c.property;
    }
}

// A count of 3 vector keys needs 3 x 16 = 48 bytes, but only 16 remain. Read fails and keeps no
// partial keys.
TEST(ParticleKeyRecordTest, ACountBeyondTheBytesLeftIsRefused) {
    auto modifier = Make(0, 0);
    cMemoryStream stream = StreamOf(Bytes().U32(3).F32(0).F32(0).F32(0).F32(0).data);
    EXPECT_FALSE(modifier->Read(stream));
    EXPECT_TRUE(KeysOf<cVectorKey>(*modifier).keys.empty());
}

} // namespace
} // namespace particletest
