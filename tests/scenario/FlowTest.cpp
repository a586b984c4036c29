// The flow commands: delay, event, state, thread and call.
#include "bench/ScenarioBench.h"

#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cObjectFader.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cScenarioThread.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace scenariotest {
namespace {

class FlowTest : public ::testing::Test {
protected:
    void Enter(const std::string& states) {
        bench.Serve("loc", "<scenario>" + states + "</scenario>");
        loc = bench.MakeLocation("loc");
        bench.AddObject(loc, "x");
        bench.AddObject(loc, "y");
        bench.Enter(loc);
    }
    cScenarioRunner& Runner() { return loc->logic->runner; }

    ScenarioBench bench;
    cLocationForm* loc = nullptr;
};

// The first frame has no press, so the delay holds and nothing is marked; the button is only
// pressed between frames.
TEST_F(FlowTest, DelayClickWaitsForAFreshPressAnywhere) {
    Enter(R"(<state name="startup"><delay><item name="click"/><mark name="pressed"/></delay></state>)");
    bench.Frame(0.1f);
    EXPECT_TRUE(bench.trace.empty());
    // The waiting thread finishes, and the rule evaluated afresh in the same frame sees the same press.
    bench.input.Button(0, true);
    // Two marks after the press: one from the thread that was waiting and one from the state's
    // fresh walk in the same frame.
    bench.Frame(0.1f);
    EXPECT_EQ(2u, bench.trace.size());
    bench.Frame(0.1f); // still held: no new press
    EXPECT_EQ(2u, bench.trace.size());
    bench.input.Button(0, false);
    // A release frame comes between the two presses: only a new press after a release lets the
    // delay finish again, bringing the trace to four.
    bench.Frame(0.1f);
    bench.input.Button(0, true);
    bench.Frame(0.1f);
    EXPECT_EQ(4u, bench.trace.size());
}

TEST_F(FlowTest, DelayArgumentsSecondsVariableZeroAndNegative) {
    bench.Variable("global.wait") = "1.5";
    // Each waiting thread blocks its "thread" command, so the fresh thread of the next frame reaches the next one.
    Enter(
        R"(<state name="startup"><thread><item name="run" arg="a"/><delay><item name="#global.wait"/><mark name="var"/></delay></thread>
             <thread><item name="run" arg="b"/><delay><item name="-1"/><mark name="never"/></delay></thread>
             <thread><item name="run" arg="c"/><delay><item name="0"/><mark name="idle"/></delay></thread></state>)");
    // The awaited animation is set before the first frame so the test can see the zero delay clear
    // it.
    loc->fader->awaitedAnimations = {"open"};
    bench.Frame(0.25f);
    EXPECT_TRUE(bench.trace.empty());
    // A zero delay with nothing running above it finishes at once and clears the location's waits.
    bench.Frame(0.25f);
    EXPECT_EQ(std::vector<std::string>{"idle"}, bench.trace);
    EXPECT_TRUE(loc->fader->awaitedAnimations.empty());
    auto count = [this](const char* name) { return std::count(bench.trace.begin(), bench.trace.end(), name); };
    // Seconds add up from the first frame: 0.25 + 0.25 + 0.75 = 1.25 is still short of 1.5, and
    // the next 0.25 reaches it exactly.
    bench.Frame(0.75f); // t = 1.25
    EXPECT_EQ(0, count("var"));
    bench.Frame(0.25f); // t = 1.5
    EXPECT_EQ(1, count("var"));
    // Ten frames of ten seconds each: a negative delay never runs out, so thread "b" stays working
    // and "never" is never marked.
    for (int i = 0; i < 10; ++i)
        bench.Frame(10.0f);
    EXPECT_EQ(0, count("never"));
    EXPECT_TRUE(Runner().IsThreadWorking("b"));
}

// Two events share the name "bell": only the first one's children run, and two firings before the
// frames give a single "first".
TEST_F(FlowTest, EventRunsItsChildrenOncePerFiringAndOnlyOneOfItsName) {
    Enter(R"(<state name="startup"><event name="bell"><mark name="first"/></event>
             <event name="bell"><mark name="second"/></event><event name="exit"><mark name="exit"/></event></state>)");
    cGameLogic& logic = *loc->logic;
    // All three declarations are registered, the duplicate name included.
    ASSERT_EQ(3u, logic.events.size());
    logic.FireEvent("bell");
    logic.FireEvent("bell");
    bench.Frame(0.1f);
    bench.Frame(0.1f);
    EXPECT_EQ(std::vector<std::string>{"first"}, bench.trace);
    logic.FireEvent("exit");
    bench.Frame(0.1f);
    EXPECT_EQ((std::vector<std::string>{"first", "exit"}), bench.trace);
}

TEST_F(FlowTest, EventsLeaveTheLogicWithTheLocation) {
    Enter(R"(<state name="startup"><event name="bell"/></state>)");
    EXPECT_EQ(1u, loc->logic->events.size());
    // Detaching the scenario empties the logic's event list; attaching it again puts the scenario
    // back on the location after the check.
    Runner().scenario->Detach();
    EXPECT_TRUE(loc->logic->events.empty());
    Runner().scenario->Attach(loc);
}

// Killing a thread that does not exist still finishes the command and runs its children; asking
// whether an unknown thread works answers false.
TEST_F(FlowTest, ThreadKillOfAnUnknownNameAndIsWorking) {
    Enter(R"(<state name="startup">
               <click><thread result="x"><item name="kill" arg="nobody"/><mark name="killed"/></thread>
                      <thread result="y"><item name="is_working" arg="nobody"/><mark result="false" name="idle"/>
                                         <mark result="true" name="busy"/></thread></click></state>)");
    bench.Click("x");
    bench.Frame(0.1f);
    bench.Click("y");
    bench.Frame(0.1f);
    EXPECT_EQ((std::vector<std::string>{"killed", "idle"}), bench.trace);
}

// With no mode item, the item's "arg" names the thread, and the one-second delay keeps that single
// thread alive after entering.
TEST_F(FlowTest, ThreadWithoutAModeRunsItsChildrenUnderItsName) {
    Enter(R"(<state name="startup"><thread><item arg="t"/><delay><item name="1"/></delay></thread></state>)");
    ASSERT_EQ(1u, Runner().threads.size());
    EXPECT_TRUE(Runner().IsThreadWorking("t"));
}

// A call of a state that does not exist logs one error and runs no children; a state that calls
// itself hits the nesting limit, logs once and leaves no thread.
TEST_F(FlowTest, CallsOfMissingStatesAndCallCyclesAreRefused) {
    Enter(R"(<state name="startup"><click><call result="x"><item name="gone"/><mark name="after"/></call>
                                           <call result="y"><item name="loop"/></call></click></state>
             <state name="loop"><call><item name="loop"/></call></state>)");
    // The log is cleared after entering so that only the errors from the call count.
    bench.log.clear();
    bench.Click("x");
    bench.Frame(0.1f);
    EXPECT_TRUE(bench.trace.empty());
    ASSERT_EQ(1u, bench.log.size());
    EXPECT_NE(std::string::npos, bench.log[0].find("Error: Scenario 'loc': call of unknown state 'gone'"));
    bench.log.clear();
    bench.Click("y");
    bench.Frame(0.1f);
    ASSERT_EQ(1u, bench.log.size());
    EXPECT_NE(std::string::npos, bench.log[0].find("Error: Scenario 'loc': call of state 'loop' nested deeper"));
    EXPECT_TRUE(Runner().threads.empty());
}

} // namespace
} // namespace scenariotest
