// Scenario threads and the runner: the frame's schedule, calls, thread names, states run at once, and the threads
// saved in the profile.
#include "bench/ScenarioBench.h"

#include "platform/BinaryWriter.h"
#include "platform/DebugOutput.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cScenarioThread.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

// Fixture for the runner tests. Entering runs "startup", and each later bench.Frame advances the
// runner. Click tests queue a click on an object and then run one frame. Threads counts the
// runner's current thread list.
class RunnerTest : public ::testing::Test {
protected:
    // Serves the states as the scenario of "loc" and enters it with the objects "x", "y" and "z".
    void Enter(const std::string& states) {
        bench.Serve("loc", "<scenario>" + states + "</scenario>");
        loc = bench.MakeLocation("loc");
        for (const char* name : {"x", "y", "z"})
            bench.AddObject(loc, name);
        bench.Enter(loc);
    }
    cScenarioRunner& Runner() { return loc->logic->runner; }
    size_t Threads() { return Runner().threads.size(); }
    // The click is queued on the bench first, so the frame that follows evaluates the rules with
    // it.
    void ClickFrame(const std::string& object, float dt = 0.1f) {
        bench.Click(object);
        bench.Frame(dt);
    }

    ScenarioBench bench;
    cLocationForm* loc = nullptr;
};

TEST_F(RunnerTest, ClicksWithoutAClickLeaveNoThread) {
    Enter(
        R"(<state name="startup"><click><mark name="x" result="x"/></click><click><mark result="y"/></click></state>)");
    // With no click queued, each frame evaluates both click rules. Neither runs a mark or leaves a
    // thread behind.
    for (int i = 0; i < 3; ++i) {
        bench.Frame(0.1f);
        EXPECT_EQ(0u, Threads());
    }
    EXPECT_TRUE(bench.trace.empty());
}

TEST_F(RunnerTest, AWaitingBranchKeepsItsThreadAndIsNotStartedTwice) {
    Enter(R"(<state name="startup"><click><delay result="x"><item name="2"/><mark name="done"/></delay></click>
             </state>)");
    ClickFrame("x"); // t = 0.1: the delay starts
    ASSERT_EQ(1u, Threads());
    // Describe shows the single thread held in the delay child of the click whose result is "x".
    EXPECT_EQ("[result=x delay processing blocked;]", bench.Describe());
    for (int i = 0; i < 3; ++i)
        bench.Frame(0.5f); // t = 1.6
    ClickFrame("x", 0.3f); // t = 1.9: the click is evaluated, the waiting branch is not entered again
    EXPECT_FALSE(bench.ClickTaken());
    EXPECT_EQ(1u, Threads());
    EXPECT_TRUE(bench.trace.empty());
    bench.Frame(0.2f); // t = 2.1
    EXPECT_EQ(std::vector<std::string>{"done"}, bench.trace);
    // The delay finished in the frame before. This frame removes the finished thread, so the list
    // is empty.
    bench.Frame(0.1f);
    EXPECT_EQ(0u, Threads());
    // The branch is free again.
    ClickFrame("x");
    EXPECT_TRUE(bench.ClickTaken());
    EXPECT_EQ(1u, Threads());
}

TEST_F(RunnerTest, CallOfAStateThatCompletesContinuesInTheSameStep) {
    Enter(R"(<state name="startup"><call><item name="sub"/><mark name="after"/></call></state>
             <state name="sub"><mark name="in"/></state>)");
    // Sub completes at once, so "in" and then "after" run within Enter, and no thread remains.
    EXPECT_EQ((std::vector<std::string>{"in", "after"}), bench.trace);
    EXPECT_EQ(0u, Threads());
}

TEST_F(RunnerTest, CallOfAWaitingStateKeepsItsFrameAndResumesTheCaller) {
    Enter(R"(<state name="startup"><call><item name="sub"/><mark name="after"/></call><mark name="fresh"/></state>
             <state name="sub"><delay><item name="1"/><mark name="in"/></delay></state>)");
    // The 1 s delay in sub keeps one thread alive with two frames: one for the caller and one for
    // sub.
    ASSERT_EQ(1u, Threads());
    EXPECT_EQ(2u, Runner().threads[0]->frames.size());
    bench.Frame(0.5f);
    // The waiting call is passed by the fresh thread, which goes on to the next rule.
    EXPECT_EQ(std::vector<std::string>{"fresh"}, bench.trace);
    // Time is now 1.1 s, past the 1 s delay. Sub traces "in", and the caller resumes with "after"
    // in the same frame.
    bench.Frame(0.6f);
    EXPECT_EQ((std::vector<std::string>{"fresh", "in", "after"}), bench.trace);
    // The call is a rule like any other: free again, the fresh thread of the same frame calls the state anew.
    ASSERT_EQ(2u, Threads());
    EXPECT_TRUE(Runner().threads[0]->IsFinished());
    EXPECT_EQ(2u, Runner().threads[1]->frames.size());
}

TEST_F(RunnerTest, WhileAppearingOnlyTheFirstThreadMovesAndNoneStartsWhileDisappearing) {
    Enter(R"(<state name="startup"><click><probe id="a" result="x" updates="0"/><probe id="b" result="y" updates="0"/>
             </click><mark name="fresh"/></state>)");
    ClickFrame("x");
    ClickFrame("y");
    ASSERT_EQ(2u, Threads());
    bench.trace.clear();
    // The location state is set directly. With 1, a frame steps only the first thread: a goes from
    // 2 to 3 updates while b stays at 1. Fresh rules still run, tracing "fresh".
    loc->state = 1;
    bench.Frame(0.1f);
    EXPECT_EQ(3u, cProbe::Find("a")->updates);
    EXPECT_EQ(1u, cProbe::Find("b")->updates);
    EXPECT_EQ(std::vector<std::string>{"fresh"}, bench.trace);
    // With 3, the first thread is still stepped (a reaches 4), but no fresh rule runs and the
    // trace gains nothing.
    loc->state = 3;
    bench.Frame(0.1f);
    EXPECT_EQ(4u, cProbe::Find("a")->updates);
    EXPECT_EQ(std::vector<std::string>{"fresh"}, bench.trace);
}

TEST_F(RunnerTest, InterruptStopsTheWalkAndStartsNoThread) {
    Enter(R"(<state name="startup"><click><probe id="a" result="x" updates="0"/><probe id="b" result="y" updates="0"/>
             <probe id="c" result="z" updates="0"/></click><mark name="fresh"/></state>)");
    for (const char* name : {"x", "y", "z"})
        ClickFrame(name);
    ASSERT_EQ(3u, Threads());
    bench.trace.clear();
    // Probe a raises the runner's interrupt on its next update. The walk stops after a: b and c
    // are not stepped, the fresh mark does not run, and the flag is clear again after the frame.
    cProbe::Find("a")->raiseInterrupt = true;
    bench.Frame(0.1f);
    EXPECT_EQ(4u, cProbe::Find("a")->updates);
    EXPECT_EQ(2u, cProbe::Find("b")->updates); // made at its click, stepped at the click of z, not now
    EXPECT_EQ(1u, cProbe::Find("c")->updates); // made at the click of z, not stepped now
    EXPECT_TRUE(bench.trace.empty());
    EXPECT_FALSE(Runner().interrupt);
}

TEST_F(RunnerTest, ThreadNamesKillAndWorking) {
    Enter(R"(<state name="startup"><click>
               <thread result="x"><item name="run" arg="t"/><probe id="a" updates="0"/></thread>
               <thread result="y"><item name="run" arg="t"/><probe id="b" updates="0"/></thread>
             </click></state>)");
    ClickFrame("x");
    ClickFrame("y");
    ASSERT_EQ(2u, Threads());
    // Both threads got the name "t" from their run item's arg. "u" matches neither.
    EXPECT_TRUE(Runner().IsThreadWorking("t"));
    EXPECT_FALSE(Runner().IsThreadWorking("u"));
    Runner().KillThread("u");
    EXPECT_FALSE(Runner().threads[0]->killed);
    // Killing "t" marks both threads, but they stay in the list and still count as working until
    // the next frame removes them. Probe a is already neither blocked nor processing at this
    // point.
    Runner().KillThread("t");
    EXPECT_TRUE(Runner().threads[0]->killed && Runner().threads[1]->killed);
    EXPECT_TRUE(Runner().IsThreadWorking("t"));
    EXPECT_FALSE(cProbe::Find("a")->blocked || cProbe::Find("a")->processing);
    bench.Frame(0.1f);
    EXPECT_FALSE(Runner().IsThreadWorking("t"));
    EXPECT_EQ(0u, Threads());
}

TEST_F(RunnerTest, OnRunRunsAtOnce) {
    Enter(R"(<state name="on_run"><mark name="a"/><call><item name="sub"/></call></state>
             <state name="sub"><mark name="b"/></state>)");
    // RunOnRun runs on_run at once, outside the frame loop. Only "a" is traced and no thread
    // remains, so sub's "b" does not appear.
    Runner().RunOnRun();
    EXPECT_EQ(std::vector<std::string>{"a"}, bench.trace);
    EXPECT_EQ(0u, Threads());
}

TEST_F(RunnerTest, OnRunThatWaitsEndsTheProgram) {
    Enter(R"(<state name="on_run"><delay><item name="1"/></delay></state>)");
    // The debug output hook is cleared before the death test. A delay in on_run is expected to end
    // the process with code 1 and that message.
    plat::SetDebugOutputHook(nullptr);
    EXPECT_EXIT(Runner().RunOnRun(), ::testing::ExitedWithCode(1), "can't use any delay command in on_run");
}

TEST_F(RunnerTest, SwitchToAnUndeclaredStateEndsEveryThread) {
    Enter(R"(<state name="startup"><click><probe id="a" result="x" updates="0"/>
               <probe id="b" result="y"><state name="nowhere"/><probe id="c" updates="0"/></probe></click></state>)");
    ClickFrame("x");
    ASSERT_EQ(1u, Threads());
    bench.log.clear();
    // b's child switches to "nowhere", which is not declared. Every thread ends, including a's,
    // and the current state stays "startup". Probe c after the switch never starts, and one error
    // line is logged.
    ClickFrame("y");
    EXPECT_EQ(0u, Threads());
    EXPECT_EQ(Runner().scenario->FindState("startup"), Runner().scenario->current);
    EXPECT_FALSE(cProbe::Find("a")->blocked || cProbe::Find("a")->processing);
    EXPECT_EQ(0u, cProbe::Find("c")->starts);
    ASSERT_EQ(1u, bench.log.size());
    EXPECT_NE(std::string::npos, bench.log[0].find("Error: Scenario 'loc': switch to unknown state 'nowhere'"));
    // Rules keep being evaluated in the current state.
    ClickFrame("x");
    EXPECT_EQ(1u, Threads());
}

TEST_F(RunnerTest, StateCommandSwitchesFreshThreadsAndNeverRunsItsChildren) {
    Enter(R"(<state name="startup"><click><state name="two" result="x"><mark name="never"/></state></click>
             <mark name="one"/></state><state name="two"><mark name="two"/></state>)");
    // The state command switches to "two" without running its "never" child. A later frame's fresh
    // thread then runs state "two".
    ClickFrame("x");
    bench.Frame(0.1f);
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), bench.trace);
}

TEST_F(RunnerTest, WithoutAScenarioNothingRunsAndNoThreadsLoadBack) {
    loc = bench.MakeLocation("bare");
    bench.Enter(loc);
    bench.Frame(0.1f);
    EXPECT_EQ(0u, Threads());
    ASSERT_EQ(1u, bench.log.size());
    // Nothing was served for "bare". Entering logs one warning, and frames run no thread.
    EXPECT_EQ("Warning: Location 'bare' has no scenario\n", bench.log[0]);
    cMemoryStream stream;
    Runner().SaveThreads(stream);
    // With no threads, the save is 4 bytes long. Reading it back succeeds and adds no log line.
    EXPECT_EQ(4u, stream.GetSize());
    stream.Seek(0, cStream::kSeekBegin);
    EXPECT_TRUE(Runner().LoadThreads(stream));
    EXPECT_EQ(1u, bench.log.size());
}

TEST_F(RunnerTest, WithoutStartupNothingRuns) {
    Enter(R"(<state name="other"><mark name="a"/></state>)");
    bench.Frame(0.1f);
    EXPECT_TRUE(bench.trace.empty());
    ASSERT_EQ(1u, bench.log.size());
    // Without a "startup" state no state runs, and one error names the missing state.
    EXPECT_NE(std::string::npos, bench.log[0].find("Error: Scenario 'loc' has no state 'startup'"));
}

// Saved threads that do not fit the scenario: one error line, no thread added, the location starts afresh.
struct SavedThreadsCase {
    // name becomes the test-name suffix. bytes builds the stream contents, and loads is the result
    // LoadThreads is expected to return.
    const char* name;
    std::vector<uint8_t> (*bytes)();
    bool loads;
};

// Writes a 32-bit length and then the characters. OneThread uses it for state names.
void Text(plat::BinaryWriter& writer, const std::string& text) {
    writer.U32(static_cast<uint32_t>(text.size()));
    writer.Text(text);
}

// Builds one saved thread. The stream holds 1 and the frame count, then for each frame the state
// name and a length-prefixed path of indices, then the length-prefixed owner list. Every frame
// repeats the same state and path. For example, ("startup", {0, 0}, {0}) writes 1, 1, "startup",
// 2, 0, 0, 1, 0.
std::vector<uint8_t> OneThread(const std::string& state, std::vector<int32_t> path, std::vector<int32_t> owner,
                               uint32_t frames = 1) {
    plat::BinaryWriter writer;
    writer.U32(1);
    writer.U32(frames);
    for (uint32_t i = 0; i < frames; ++i) {
        Text(writer, state);
        writer.U32(static_cast<uint32_t>(path.size()));
        for (int32_t index : path)
            writer.I32(index);
    }
    writer.U32(static_cast<uint32_t>(owner.size()));
    for (int32_t index : owner)
        writer.I32(index);
    return writer.Take();
}

class SavedThreads : public RunnerTest, public ::testing::WithParamInterface<SavedThreadsCase> {};

TEST_P(SavedThreads, LoadOrFailWhole) {
    // Startup leaves one thread named "t" waiting in a 5 s delay. A successful load therefore
    // makes two threads, and a failed one leaves just this one.
    Enter(
        R"(<state name="startup"><thread><item name="run" arg="t"/><delay><item name="5"/></delay></thread></state>)");
    ASSERT_EQ(1u, Threads());
    bench.log.clear();
    cMemoryStream stream;
    const std::vector<uint8_t> bytes = GetParam().bytes();
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, cStream::kSeekBegin);
    // Across the cases the load is whole or nothing. Any bad part returns false, logs one "saved
    // threads damaged" line and adds no thread.
    EXPECT_EQ(GetParam().loads, Runner().LoadThreads(stream));
    if (GetParam().loads) {
        EXPECT_TRUE(bench.log.empty());
        EXPECT_EQ(2u, Threads());
    } else {
        EXPECT_EQ(1u, Threads());
        ASSERT_EQ(1u, bench.log.size());
        EXPECT_NE(std::string::npos, bench.log[0].find("Error: Location 'loc': saved threads damaged"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runner, SavedThreads,
    ::testing::Values(SavedThreadsCase{"Fits",
                                       [] {
                                           // Path {0, 0} reaches a node in startup's tree, and
                                           // owner {0} is accepted. The cases below show path {3,
                                           // 0} and owner {0, 0} being rejected.
                                           return OneThread("startup", {0, 0}, {0});
                                       },
                                       true},
                      SavedThreadsCase{"UndeclaredStateEmptyPath", [] { return OneThread("gone", {}, {}); }, true},
                      SavedThreadsCase{"NoFrames", [] { return OneThread("startup", {}, {}, 0); }, false},
                      SavedThreadsCase{"UndeclaredStateWithPath", [] { return OneThread("gone", {0}, {}); }, false},
                      SavedThreadsCase{"PathOutsideTheTree",
                                       [] {
                                           return OneThread("startup", {3, 0}, {});
                                       },
                                       false},
                      SavedThreadsCase{"OwnerNotAThread",
                                       [] {
                                           return OneThread("startup", {0, 0}, {0, 0});
                                       },
                                       false},
                      SavedThreadsCase{"CutShort",
                                       [] {
                                           auto bytes = OneThread("startup", {0, 0}, {0});
                                           // Dropping the last two bytes cuts the final owner
                                           // index short.
                                           bytes.resize(bytes.size() - 2);
                                           return bytes;
                                       },
                                       false},
                      SavedThreadsCase{"HugeCount",
                                       [] {
                                           // Only four bytes, with nothing after them. This load
                                           // must fail.
                                           return std::vector<uint8_t>{0xff, 0xff, 0xff, 0x7f};
                                       },
                                       false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, UndeclaredSavedStateLoadsAndIsDropped) {
    Enter(R"(<state name="startup"/>)");
    cMemoryStream stream;
    const std::vector<uint8_t> bytes = OneThread("gone", {}, {});
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, cStream::kSeekBegin);
    // The thread of an undeclared state with an empty path loads and is added. The next frame
    // removes it.
    ASSERT_TRUE(Runner().LoadThreads(stream));
    EXPECT_EQ(1u, Threads());
    bench.Frame(0.1f);
    EXPECT_EQ(0u, Threads());
}

TEST_F(RunnerTest, DamagedStatesMakeSavedThreadsFail) {
    Enter(R"(<state name="startup"/>)");
    // With stateLoadFailed set, even a stream that would fit fails to load, and so does an empty
    // stream.
    Runner().scenario->stateLoadFailed = true;
    cMemoryStream stream;
    const std::vector<uint8_t> bytes = OneThread("startup", {}, {});
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, cStream::kSeekBegin);
    EXPECT_FALSE(Runner().LoadThreads(stream));
    cMemoryStream empty;
    EXPECT_FALSE(Runner().LoadThreads(empty));
}

} // namespace
} // namespace scenariotest
