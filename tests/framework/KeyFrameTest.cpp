// Tests of key-frame tracks (evaluation, targets, end handling) and of packed colours.
#include "framework/cColor.h"
#include "framework/cFunctionDelegate.h"
#include "framework/cKeyframeTrack.h"
#include "framework/cMemberDelegate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// Records what a track writes into it.
class RecordingTarget : public cKeyframeTarget {
public:
    void SetKeyframeMatrix(const cMatrix& matrix, bool world) override {
        (world ? worldMatrices : localMatrices).push_back(matrix);
    }
    void SetKeyframeLocalColor(const cColor& color) override { localColors.push_back(color); }
    cColor GetKeyframeWorldColor() const override { return worldColor; }

    std::vector<cMatrix> worldMatrices, localMatrices;
    std::vector<cColor> localColors;
    cColor worldColor{1, 1, 1, 1};
};

// Counts end calls and remembers the track each one came with.
class EndCounter {
public:
    void OnEnd(cKeyframeTrack* track) {
        ++calls;
        last = track;
    }
    int calls = 0;
    cKeyframeTrack* last = nullptr;
};

cMatrix RotationZ(float angle) {
    cMatrix m;
    m.InitRotationZ(angle);
    return m;
}

class KeyframeTrackTest : public ::testing::Test {
protected:
    // A two-key fade of alpha from 1 to 0 over one second, bound to the recording target.
    void MakeFade() {
        track.keys.push_back(cKeyframeTrack::MakeKeyColor(cMatrix{}, {1, 1, 1, 1}, 0.0f));
        track.keys.push_back(cKeyframeTrack::MakeKeyColor(cMatrix{}, {1, 1, 1, 0}, 1.0f));
        track.colorMode = 1;
        track.target = &target;
        track.endHandler = MakeDelegate(&ends, &EndCounter::OnEnd);
    }

    cKeyframeTrack track;
    RecordingTarget target;
    EndCounter ends;
};

TEST_F(KeyframeTrackTest, FadeEvaluatesBeforeEachStepAndEndsExactlyOnce) {
    MakeFade();
    track.Play();
    ASSERT_EQ(target.localColors.size(), 1u);
    EXPECT_EQ(target.localColors.back().a, 1.0f);
    EXPECT_EQ(track.time, 0.0f); // Play does not advance

    const float expectedAlpha[] = {1.0f, 0.5f, 0.0f};
    for (float alpha : expectedAlpha) {
        EXPECT_EQ(ends.calls, 0);
        track.Update(0.5f);
        EXPECT_FLOAT_EQ(target.localColors.back().a, alpha);
    }
    EXPECT_FALSE(track.playing);
    EXPECT_EQ(ends.calls, 1);
    EXPECT_EQ(ends.last, &track);

    // A stopped track ignores further steps.
    const size_t applied = target.localColors.size();
    track.Update(0.5f);
    track.Update(0.5f);
    EXPECT_EQ(ends.calls, 1);
    EXPECT_EQ(target.localColors.size(), applied);
    EXPECT_TRUE(target.localMatrices.empty()); // matrix mode 0 applies no matrix

    // Playing a finished track shows its end at once and finishes again.
    track.Play();
    EXPECT_FALSE(track.playing);
    EXPECT_EQ(ends.calls, 2);
    EXPECT_EQ(target.localColors.back().a, 0.0f);
}

TEST_F(KeyframeTrackTest, EndHandlerMayDestroyTheTrack) {
    // The handler's owner frees the track: nothing of the track may be touched after the handler returns.
    struct Owner {
        std::unique_ptr<cKeyframeTrack> track = std::make_unique<cKeyframeTrack>();
        int ended = 0;
        void OnEnd(cKeyframeTrack*) {
            ++ended;
            track.reset();
        }
    } owner;
    owner.track->keys.push_back(cKeyframeTrack::MakeKey(cMatrix{}, 0.0f));
    owner.track->endHandler = MakeDelegate(&owner, &Owner::OnEnd);
    owner.track->target = &target;
    owner.track->matrixMode = 1;
    owner.track->Play();
    EXPECT_EQ(owner.ended, 1);
    EXPECT_EQ(owner.track, nullptr);
    EXPECT_EQ(target.localMatrices.size(), 1u); // the final state was applied before the handler ran
}

TEST_F(KeyframeTrackTest, BlendKeepsTheKeysScale) {
    cMatrix a = RotationZ(0), b = RotationZ(std::numbers::pi_v<float> / 2);
    a.ScaleRows({2, 2, 2});
    b.ScaleRows({4, 4, 2});
    b.m[3][0] = 10;
    track.keys = {cKeyframeTrack::MakeKey(a, 0), cKeyframeTrack::MakeKey(b, 1)};
    track.matrixMode = 1;
    track.worldMatrix = true;
    track.target = &target;
    track.time = 0.5f;
    track.Play();

    ASSERT_EQ(target.worldMatrices.size(), 1u);
    EXPECT_TRUE(target.localMatrices.empty());
    const cMatrix& m = target.worldMatrices[0];
    cVector3 scale;
    m.GetScale(scale);
    // A plain blend would give rows of length about 0.71 x 3; the track restores the blended scale 3, 3, 2.
    EXPECT_NEAR(scale.x, 3.0f, 1e-5f);
    EXPECT_NEAR(scale.y, 3.0f, 1e-5f);
    EXPECT_NEAR(scale.z, 2.0f, 1e-5f);
    // Row 0 runs half way from (2, 0) to (0, 4), so it points along (1, 2).
    EXPECT_NEAR(std::atan2(m.m[0][1], m.m[0][0]), std::atan2(2.0f, 1.0f), 1e-5f);
    EXPECT_FLOAT_EQ(m.m[3][0], 5.0f);
}

TEST_F(KeyframeTrackTest, BlendOfOppositeRotationsSkipsTheRescale) {
    // Half a turn apart: half way, rows 0 and 1 vanish; there is nothing to rescale and no NaN may appear.
    track.keys = {cKeyframeTrack::MakeKey(RotationZ(0), 0),
                  cKeyframeTrack::MakeKey(RotationZ(std::numbers::pi_v<float>), 2)};
    track.time = 1.0f;
    track.Play();
    for (const auto& row : track.currentMatrix.m)
        for (float element : row)
            EXPECT_FALSE(std::isnan(element));
    EXPECT_NEAR(track.currentMatrix.m[0][0], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(track.currentMatrix.m[2][2], 1.0f);
}

TEST_F(KeyframeTrackTest, OutsideTheKeysNothingIsReadPastTheArray) {
    // Empty track: stops, applies nothing, reports the end once.
    track.target = &target;
    track.colorMode = 1;
    track.endHandler = MakeDelegate(&ends, &EndCounter::OnEnd);
    track.Play();
    EXPECT_FALSE(track.playing);
    EXPECT_TRUE(target.localColors.empty());
    EXPECT_EQ(ends.calls, 1);

    // One key, the time before it: the key's state, still playing until its time is reached.
    track.keys.push_back(cKeyframeTrack::MakeKeyColor(cMatrix{}, {0.2f, 0.4f, 0.6f, 0.8f}, 1.0f));
    track.time = 0.25f;
    track.Play();
    EXPECT_TRUE(track.playing);
    EXPECT_FLOAT_EQ(target.localColors.back().g, 0.4f);
    track.Update(0.75f);
    EXPECT_TRUE(track.playing);
    track.Update(0.0f);
    EXPECT_FALSE(track.playing);
    EXPECT_EQ(ends.calls, 2);

    // Two keys, the time before the first: the first key's state.
    MakeFade();
    track.keys.erase(track.keys.begin()); // drop the single key from above
    track.keys[0].time = 0.5f;
    track.time = 0.0f;
    track.Play();
    EXPECT_FLOAT_EQ(target.localColors.back().a, 1.0f);
}

TEST_F(KeyframeTrackTest, FindKey) {
    for (float t : {0.0f, 1.0f, 1.0f, 3.0f})
        track.keys.push_back(cKeyframeTrack::MakeKey(cMatrix{}, t));
    struct Case {
        float time;
        size_t key;
    };
    const Case cases[] = {{-1.0f, 0}, {0.0f, 0}, {0.5f, 0}, {1.0f, 2}, {2.9f, 2}, {3.0f, 4}, {7.0f, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(track.FindKey(c.time), c.key) << c.time;
}

TEST_F(KeyframeTrackTest, ColourModes) {
    MakeFade();
    target.worldColor = {0.5f, 1.0f, 0.25f, 0.5f};
    track.colorMode = 2; // the track's colour times the target's world colour
    track.time = 0.5f;
    track.Play();
    ASSERT_EQ(target.localColors.size(), 1u);
    EXPECT_FLOAT_EQ(target.localColors[0].r, 0.5f);
    EXPECT_FLOAT_EQ(target.localColors[0].b, 0.25f);
    EXPECT_FLOAT_EQ(target.localColors[0].a, 0.25f);

    track.colorMode = 3; // any other mode applies no colour
    track.Update(0.1f);
    EXPECT_EQ(target.localColors.size(), 1u);
    EXPECT_FLOAT_EQ(track.currentColor.a, 0.5f); // the track still computes
}

TEST_F(KeyframeTrackTest, MakeKeyIsOpaqueWhiteAndClearEmpties) {
    cMatrix m;
    m.InitTranslation({1, 2, 3});
    const cKeyframe key = cKeyframeTrack::MakeKey(m, 2.5f);
    EXPECT_EQ(key.time, 2.5f);
    EXPECT_EQ(key.matrix.m[3][1], 2.0f);
    EXPECT_EQ(key.color.r, 1.0f);
    EXPECT_EQ(key.color.a, 1.0f);

    track.keys = {key, key};
    track.time = 1.0f;
    track.playing = true;
    track.Clear();
    EXPECT_TRUE(track.keys.empty());
    EXPECT_EQ(track.time, 0.0f);
    EXPECT_FALSE(track.playing);
}

TEST_F(KeyframeTrackTest, FunctionDelegateReceivesTheTrack) {
    static cKeyframeTrack* seen;
    seen = nullptr;
    track.keys.push_back(cKeyframeTrack::MakeKey(cMatrix{}, 0.0f));
    track.endHandler = MakeFunctionDelegate(+[](cKeyframeTrack* t) { seen = t; });
    track.Play();
    EXPECT_EQ(seen, &track);
}

TEST(Color, PackAndUnpack) {
    struct Case {
        float a, r, g, b;
        uint32_t packed;
    };
    const Case cases[] = {
        {1, 1, 0.5f, 0, 0xFFFF7F00u}, // green 127.5 truncates
        {0.5f, 0, 0, 1, 0x7F0000FFu},
        {2, -1, 1.5f, 0.999f, 0xFF00FFFEu}, // out of range: clamped, nothing spills into a neighbour
        {NAN, 0, 0, 0, 0x00000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackColorArgb(c.a, c.r, c.g, c.b), c.packed) << std::hex << c.packed;

    float a, r, g, b;
    UnpackColorArgb(0x80FF0000u, a, r, g, b);
    EXPECT_FLOAT_EQ(a, 128.0f / 255.0f);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(g, 0.0f);
    EXPECT_EQ(b, 0.0f);

    cColor color;
    color.SetColorFromArgb(0x40C08020u);
    EXPECT_EQ(color.ToArgb(), 0x40C08020u);
    EXPECT_FLOAT_EQ(color.r, 192.0f / 255.0f);
}

TEST(Color, Lerp) {
    const cColor from{0, 1, 0.5f, 1}, to{1, 0, 0.5f, 0};
    cColor out;
    EXPECT_EQ(&from.Lerp(out, to, 0.25f), &out);
    EXPECT_FLOAT_EQ(out.r, 0.25f);
    EXPECT_FLOAT_EQ(out.g, 0.75f);
    EXPECT_FLOAT_EQ(out.b, 0.5f);
    EXPECT_FLOAT_EQ(out.a, 0.75f);
}

} // namespace
