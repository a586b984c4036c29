// Saving in the middle of what a zero "delay" waits for: a fade, a clip that does not loop, a sound. The location's
// store path ends its fades and stores its objects; the rebuilt twin must then run frame by frame as the one that
// was never saved (the sound, not saved, is no longer awaited after the load).
#include "bench/ScenarioBench.h"
#include "bench/TimedClips.h"
#include "bench/ToneSounds.h"

#include "scene/core/cGameObject.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cObjectFader.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

// What a frame left behind, compared between the two runs.
struct ObservedWaits {
    std::vector<std::string> trace;
    std::string threads;
    bool shown = false;
    float alpha = 0.0f;
    bool clipPlaying = false;
    float clipTime = 0.0f;
    bool operator==(const ObservedWaits&) const = default;
};

void PrintTo(const ObservedWaits& o, std::ostream* out) {
    *out << o.threads << " shown=" << o.shown << " alpha=" << o.alpha << " clip=" << o.clipPlaying << "@" << o.clipTime
         << " trace=";
    for (const std::string& entry : o.trace)
        *out << entry << ",";
}

const char* const kFade = R"(<show><item name="fade" arg="1"/><item name="a"/>
    <delay><item name="0"/><mark name="after"/></delay></show>)";
const char* const kClip = R"(<animation><item m="start" a="open" o="a"/>
    <delay><item name="0"/><mark name="after"/></delay></animation>)";
const char* const kSound = R"(<sound><item name="play" arg="tone"/>
    <delay><item name="0"/><mark name="after"/></delay></sound>)";

// The object "a": hidden and transparent, with a clip "open" of 1.5 s.
cGameObject* AddA(ScenarioBench& bench, cLocationForm* loc) {
    cGameObject* a = bench.AddObject(loc, "a");
    a->properties.active = false;
    a->transform.SetLocalColour(cColor{1, 1, 1, 0});
    GiveClip(a, "open", 1.5f, false);
    loc->RefreshTree(false, false);
    return a;
}

// Runs 12 frames of 0.25 s of "startup" = body; with saveAt, after that frame the location runs its store path
// and is rebuilt from the profile. Both twins run the store path at the save frame.
std::vector<ObservedWaits> RunTwin(const std::string& body, int storeAt, bool rebuild) {
    ToneSounds tones{{{"tone", 30.0f}}};
    ScenarioBench bench;
    bench.Serve("loc", "<scenario><state name=\"startup\">" + body + "</state></scenario>");
    cLocationForm* loc = bench.MakeLocation("loc");
    loc->properties.active = true;
    cGameObject* a = AddA(bench, loc);
    bench.Enter(loc);
    std::vector<ObservedWaits> frames;
    for (int frame = 0; frame < 12; ++frame) {
        const float dt = 0.25f;
        const size_t before = bench.trace.size();
        loc->fader->Update(dt);
        a->animation.player->Update(dt);
        loc->RefreshTree(false, false);
        bench.Frame(dt);
        if (frame == storeAt) {
            loc->fader->FinishAll();
            bench.profile->SaveLocationObjects("loc", "", loc);
            bench.Store();
            if (rebuild) {
                // A loaded game starts with no sound playing.
                cSoundPlayer::Instance()->ReleaseSounds();
                bench.Rebuild();
                loc = bench.Location();
                a = loc->node.FindChild("a");
                EXPECT_TRUE(a);
                if (!a)
                    return frames;
                GiveClip(a, "open", 1.5f, false);
                bench.profile->RestoreLocationObjects(bench.profile->records["loc"], "", loc);
            }
            loc->RefreshTree(false, false);
        }
        ObservedWaits o;
        o.trace.assign(bench.trace.begin() + static_cast<std::ptrdiff_t>(before), bench.trace.end());
        o.threads = bench.Describe();
        o.shown = a->IsActive();
        o.alpha = a->transform.localColour.a;
        o.clipPlaying = a->animation.player->playing;
        o.clipTime = a->animation.player->GetTime("open");
        frames.push_back(o);
    }
    return frames;
}

// The frame at which "after" ran; -1 when it never did.
int AfterFrame(const std::vector<ObservedWaits>& frames) {
    for (size_t i = 0; i < frames.size(); ++i)
        for (const std::string& entry : frames[i].trace)
            if (entry == "after")
                return static_cast<int>(i);
    return -1;
}

TEST(SaveResumeWaits, AFadeEndsAtTheStoreAndBothTwinsGoOnAlike) {
    const std::vector<ObservedWaits> kept = RunTwin(kFade, 1, false);
    const std::vector<ObservedWaits> rebuilt = RunTwin(kFade, 1, true);
    // Half way through the 1 s fade-in at the save; ended there, so the delay finishes at the next frame.
    EXPECT_EQ(2, AfterFrame(kept));
    EXPECT_TRUE(kept[1].shown);
    EXPECT_FLOAT_EQ(1.0f, kept[1].alpha);
    ASSERT_EQ(kept.size(), rebuilt.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i], rebuilt[i]) << "frame " << i;
}

TEST(SaveResumeWaits, AClipGoesOnFromWhereItWasSaved) {
    const std::vector<ObservedWaits> kept = RunTwin(kClip, 2, false);
    const std::vector<ObservedWaits> rebuilt = RunTwin(kClip, 2, true);
    // The 1.5 s clip ends in the frame at 1.5 s (frame 5), where the delay sees it stopped.
    EXPECT_TRUE(kept[2].clipPlaying);
    EXPECT_EQ(5, AfterFrame(kept));
    ASSERT_EQ(kept.size(), rebuilt.size());
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i], rebuilt[i]) << "frame " << i;
}

TEST(SaveResumeWaits, ASoundIsNotAwaitedAfterTheLoad) {
    const std::vector<ObservedWaits> kept = RunTwin(kSound, 1, false);
    const std::vector<ObservedWaits> rebuilt = RunTwin(kSound, 1, true);
    // The 30 s tone still plays in the twin never saved; the rebuilt one goes on at its first step.
    EXPECT_EQ(-1, AfterFrame(kept));
    EXPECT_EQ(2, AfterFrame(rebuilt));
    for (int i = 0; i <= 1; ++i)
        EXPECT_EQ(kept[i], rebuilt[i]) << "frame " << i;
}

} // namespace
} // namespace scenariotest
