// The animation commands: how "animation" reads its items, its fallback to the profile, and what "animation_rnd"
// hands the location's logic.
#include "bench/ScenarioBench.h"
#include "bench/TimedClips.h"

#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cAnimationCmd.h"
#include "sources/scenario/cAnimationRnd.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

// The first command of the state "s" of a scenario made of the body.
template <class T> T* First(std::unique_ptr<Scenario>& scenario, const std::string& body) {
    // The caller keeps the parsed scenario, so the returned command stays valid while it lives.
    scenario = ParseScenario("loc", "<scenario><state name=\"s\">" + body + "</state></scenario>");
    return static_cast<T*>(scenario->FindState("s")->children.at(0));
}

TEST(AnimationCommand, ItemsAreReadByAttributePosition) {
    ScenarioBench bench;
    std::unique_ptr<Scenario> scenario;
    // Items are read by attribute position, not by name: first the mode, then the animation, then
    // the object, so the second item gives mode 1, "spin" and "wheel"; the empty item is dropped,
    // a fourth attribute is ignored, and "Start" with a capital reads as 4 like "stop".
    auto* command = First<cAnimationCmd>(scenario, R"(<animation><item/>
        <item mode="start" anim="open" object="door"/>
        <item object="resume" anim="spin" mode="wheel"/>
        <item a="backward"/><item a="finish" b="x"/><item a="Start" b="y"/><item a="stop" b="" c="" d="ignored"/>
        </animation>)");
    struct {
        int32_t mode;
        const char* animation;
        const char* path;
    } expected[] = {{0, "open", "door"}, {1, "spin", "wheel"}, {2, "", ""}, {3, "x", ""}, {4, "y", ""}, {4, "", ""}};
    ASSERT_EQ(6u, command->items.size());
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(expected[i].mode, command->items[i].mode) << i;
        EXPECT_EQ(expected[i].animation, command->items[i].animation) << i;
        EXPECT_EQ(expected[i].path, command->items[i].path) << i;
    }
    std::string text;
    command->Describe(text);
    // Each item's animation is written with a comma after it, empty ones included.
    EXPECT_EQ("animation(open,spin,,x,y,,)", text);
}

TEST(AnimationCommand, AMissingTargetFallsBackToTheProfileOrIsLogged) {
    ScenarioBench bench;
    // Indexing the profile creates an empty record, which makes "far" a known closed location.
    bench.profile->records["far"];
    bench.Serve("loc", R"(<scenario><state name="startup"><animation><item m="start" a="open" o="far"/>
        <item m="start" a="open" o="nowhere"/><delay><item name="0"/><mark name="idle"/></delay></animation>
        </state></scenario>)");
    // "far" changes without a log line, "nowhere" logs once, and the delay still reaches its mark.
    bench.Enter(bench.MakeLocation("loc"));
    // The known location changes quietly; the other logs once, and objects not loaded leave the command idle.
    ASSERT_EQ(1u, bench.log.size());
    EXPECT_NE(std::string::npos, bench.log[0].find("Error: Location 'loc' error. Object 'nowhere' not found"))
        << bench.log[0];
    ASSERT_EQ(1u, bench.trace.size());
    EXPECT_EQ("idle", bench.trace[0]);
}

TEST(AnimationCommand, AClosedLocationsSavedClipsChangeByMode) {
    // The saved clip of "far.door" was half way, stopped and backward before each item.
    const struct {
        const char* mode;
        bool playing;
        bool backward;
        float time;
    } cases[] = {{"start", true, false, 0.0f},
                 {"resume", true, false, 0.5f},
                 {"backward", true, true, 0.5f},
                 {"finish", true, false, 0.5f},
                 {"halt", false, false, 0.5f}};
    for (const auto& c : cases) {
        ScenarioBench bench;
        // Both clips of "far" start out the same; only "door" is named by the item.
        bench.profile->records["far"].objectAnimations["door"] = {"open", 0.5f, false, true};
        bench.profile->records["far"].objectAnimations["lid"] = {"shut", 0.5f, false, true};
        bench.Serve("loc", std::string(R"(<scenario><state name="startup"><animation><item m=")") + c.mode +
                               R"(" a="open" o="far"/></animation></state></scenario>)");
        bench.Enter(bench.MakeLocation("loc"));
        const cAnimationState& door = bench.profile->records["far"].objectAnimations["door"];
        EXPECT_EQ(c.playing, door.playing) << c.mode;
        EXPECT_EQ(c.backward, door.backward) << c.mode;
        // Trace: "start" rewinds the clip to 0 and plays it forward, "backward" plays from 0.5 in
        // reverse, and "halt" leaves it stopped at 0.5.
        EXPECT_FLOAT_EQ(c.time, door.time) << c.mode;
        // Another clip of that location is left alone.
        EXPECT_FALSE(bench.profile->records["far"].objectAnimations["lid"].playing) << c.mode;
        EXPECT_TRUE(bench.log.empty()) << c.mode;
    }
}

// A location "loc" whose object "door" has the clip "open" of 1 s, and whose state "s" runs the body.
struct ClipBench {
    explicit ClipBench(const std::string& body, bool loop = false) {
        bench.Serve("loc", "<scenario><state name=\"startup\"/><state name=\"s\">" + body + "</state></scenario>");
        loc = bench.MakeLocation("loc");
        door = bench.AddObject(loc, "door");
        GiveClip(door, "open", 1.0f, loop);
        bench.Enter(loc);
    }
    // Runs the state "s" once.
    void Run() {
        // Selecting the state and stepping once with no time runs its commands.
        loc->logic->runner.scenario->SelectState("s");
        bench.Frame(0.0f);
    }
    // Moves the clip on and steps the scenario.
    void Frame(float dt) {
        // The clip moves first, so a clip that ends in a frame is seen by the scenario step of
        // that same frame.
        door->animation.player->Update(dt);
        bench.Frame(dt);
    }
    cAnimationPlayer& Player() { return *door->animation.player; }

    ScenarioBench bench;
    cLocationForm* loc = nullptr;
    cGameObject* door = nullptr;
};

TEST(AnimationCommand, AZeroDelayWaitsOnlyForAClipThatDoesNotLoop) {
    // A looping clip never ends, so a zero delay does not wait for it; a clip that does not loop
    // holds the mark until it ends.
    for (const bool loop : {false, true}) {
        ClipBench clip(R"(<animation><item m="start" a="open" o="door"/>
            <delay><item name="0"/><mark name="done"/></delay></animation>)",
                       loop);
        clip.Run();
        EXPECT_TRUE(clip.Player().playing) << loop;
        if (loop) {
            EXPECT_EQ(std::vector<std::string>{"done"}, clip.bench.trace);
            continue;
        }
        // 0.6 s into a clip of 1 s, it is still playing.
        clip.Frame(0.6f);
        EXPECT_TRUE(clip.bench.trace.empty());
        // The clip ends in this frame, before the scenario steps.
        clip.Frame(0.6f);
        ASSERT_FALSE(clip.bench.trace.empty());
        EXPECT_EQ("done", clip.bench.trace[0]);
    }
}

TEST(AnimationCommand, FinishLetsALoopingClipEndItsCycle) {
    ClipBench clip(R"(<animation><item m="finish" a="open" o="door"/>
        <delay><item name="0"/><mark name="done"/></delay></animation>)",
                   true);
    clip.Player().Play("open");
    clip.Frame(0.5f);
    clip.Run();
    // "finish" turns off the loop, so the clip ends at the close of its current cycle: 0.5 s plus
    // 0.6 s passes the 1 s end.
    EXPECT_FALSE(clip.Player().clips["open"].loop);
    EXPECT_TRUE(clip.bench.trace.empty());
    clip.Frame(0.6f);
    ASSERT_FALSE(clip.bench.trace.empty());
    EXPECT_EQ("done", clip.bench.trace[0]);
}

TEST(AnimationCommand, BackwardResumesAStoppedClipAndEveryOtherModeRunsForward) {
    // The clip was stopped half way and set backward before each command runs.
    const struct {
        const char* items;
        bool playing;
        bool forward;
    } cases[] = {
        {R"(<item m="backward" a="open" o="door"/>)", true, false},
        {R"(<item m="backward" a="" o="door"/>)", true, false},
        {R"(<item m="backward" a="open" o="door"/><item m="resume" a="open" o="door"/>)", true, true},
        {R"(<item m="backward" a="open" o="door"/><item m="stop" a="open" o="door"/>)", false, true},
        {R"(<item m="resume" a="other" o="door"/>)", false, true},
    };
    for (const auto& c : cases) {
        ClipBench clip(std::string("<animation>") + c.items + "</animation>");
        clip.Player().Play("open");
        clip.Frame(0.5f);
        clip.Player().Stop();
        clip.Player().forward = false;
        // Run steps with no time, so each case checks the time still at 0.5.
        clip.Run();
        // An empty animation name still resumes backward; "resume" of an unknown clip leaves
        // "open" stopped and forward.
        EXPECT_EQ(c.playing, clip.Player().playing) << c.items;
        EXPECT_EQ(c.forward, clip.Player().forward) << c.items;
        EXPECT_FLOAT_EQ(0.5f, clip.Player().GetTime("open")) << c.items;
        if (!c.forward) {
            // Backward runs the clip down to its start.
            clip.Frame(0.3f);
            // Running backward for 0.3 s takes 0.5 down to 0.2.
            EXPECT_FLOAT_EQ(0.2f, clip.Player().GetTime("open")) << c.items;
        }
    }
}

TEST(AnimationRnd, PeriodFirstThenWeightedEntriesGoToTheLogic) {
    struct {
        const char* items;
        float period;
        size_t entries;
        float total;
    } cases[] = {
        {R"(<item name="30"/><item name="blink" arg="2"/><item name="yawn"/>)", 30.0f, 2, 3.0f},
        {R"(<item/><item name="blink"/>)", 180.0f, 1, 1.0f},
        {R"(<item name="idle_anim"/>)", 0.0f, 0, 0.0f},
    };
    for (const auto& c : cases) {
        ScenarioBench bench;
        bench.Serve("loc", std::string(R"(<scenario><state name="startup"><animation_rnd>)") + c.items +
                               "</animation_rnd></state></scenario>");
        cLocationForm* loc = bench.MakeLocation("loc");
        bench.Enter(loc);
        EXPECT_FLOAT_EQ(c.period, loc->logic->randomInterval) << c.items;
        EXPECT_EQ(c.entries, loc->logic->randomAnimations.size()) << c.items;
        EXPECT_FLOAT_EQ(c.total, loc->logic->randomTotalWeight) << c.items;
    }
}

} // namespace
} // namespace scenariotest
