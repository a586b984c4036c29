// The hint solver over scenarios made of "test_step" commands: distances, ties, navigation and state switches.
#include "bench/ScenarioBench.h"

#include "sources/framework/cLocationForm.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cHintGraph.h"
#include "sources/scenario/cHintSolver.h"
#include "sources/scenario/cScenarioManager.h"

#include <gtest/gtest.h>

namespace scenariotest {
namespace {

class HintSolverTest : public ::testing::Test {
protected:
    // Serves the location's scenario: the given states inside <scenario>.
    void Serve(const std::string& name, const std::string& states) {
        bench.Serve(name, "<scenario>" + states + "</scenario>");
    }
    // The location has been started: its scenario is loaded with "startup" current.
    void Start(const std::string& name, const std::string& state = "startup") {
        Scenario* scenario = cScenarioManager::Instance()->GetScenario(name);
        ASSERT_NE(nullptr, scenario);
        scenario->SelectState(state);
    }
    // The one action of a query from "hall", as "kind target item destination direction".
    std::string Hint() {
        if (!hall)
            hall = bench.MakeLocation("hall");
        cHintSolver solver(hall);
        std::vector<cHintAction> actions;
        if (!solver.FindNextHint(actions))
            return actions.empty() ? "none" : "false but added";
        if (actions.size() != 1)
            return "several";
        const cHintAction& a = actions[0];
        return std::to_string(a.kind) + "|" + a.target + "|" + a.item + "|" + a.destination + "|" + a.direction;
    }

    ScenarioBench bench;
    cLocationForm* hall = nullptr;
};

TEST_F(HintSolverTest, AHiddenObjectSceneHereBeatsAGoalInASublocation) {
    Serve("hall", R"(<state name="startup"><test_step kind="1" target="desk"><test_step kind="2" target="closeup"/>
        </test_step><test_step kind="3"/></state>)");
    Serve("closeup", R"(<state name="startup"><test_step kind="0" target="drawer"/></state>)");
    Start("hall");
    Start("closeup");
    EXPECT_EQ("3||||", Hint());
}

TEST_F(HintSolverTest, ARunningCommandWithHintActionsBeatsEveryGoal) {
    Serve("hall", R"(<state name="startup"><delay><item name="100"/><test_step kind="0" target="x"/></delay>
        <test_step kind="3"/></state>)");
    hall = bench.MakeLocation("hall");
    bench.Enter(hall);
    EXPECT_EQ("10||||", Hint());
}

TEST_F(HintSolverTest, AnItemGoalNeedsTheItem) {
    Serve("hall", R"(<state name="startup"><test_step kind="0" target="lock" text="key"/></state>)");
    Start("hall");
    EXPECT_EQ("none", Hint());
    SetItemCount("key", 1);
    EXPECT_EQ("9|lock|key||", Hint());
}

TEST_F(HintSolverTest, TiesGoByKindThenTarget) {
    Serve("hall", R"(<state name="startup"><test_step kind="0" target="b"/><test_step kind="0" target="a"/>
        <test_step kind="0" target="ab"/></state>)");
    Start("hall");
    EXPECT_EQ("9|a|||", Hint());
    Serve("hall", R"(<state name="startup"><test_step kind="0" target="a"/><test_step kind="3"/></state>)");
    cScenarioManager::Instance()->Clear();
    Start("hall");
    EXPECT_EQ("3||||", Hint());
}

TEST_F(HintSolverTest, ANeverStartedNeighbourIsAGoalBehindItsLocationStep) {
    Serve("hall", R"(<state name="startup"><test_step kind="1" target="door"><test_step kind="5" text="garden"/>
        </test_step></state>)");
    Serve("garden", R"(<state name="startup"/>)");
    Start("hall");
    EXPECT_EQ("5|door||garden|down", Hint());

    Serve("hall", R"(<state name="startup"><test_step kind="1" target="door"><test_step kind="5" text="garden"/>
        <test_step kind="15" target="up"/></test_step></state>)");
    cScenarioManager::Instance()->Clear();
    Start("hall");
    EXPECT_EQ("5|door||garden|up", Hint());
}

// Two neighbours as far away: one never started, one where a thing waits to be clicked. The thing comes first,
// whichever way is added first.
TEST_F(HintSolverTest, AGoalToClickBeatsANeverStartedNeighbourAsFarAway) {
    Serve("study", R"(<state name="startup"><test_step kind="0" target="desk"/></state>)");
    Serve("garden", R"(<state name="startup"/>)");
    for (const char* first : {"garden", "study"}) {
        SCOPED_TRACE(first);
        const std::string second = std::string(first) == "garden" ? "study" : "garden";
        Serve("hall", std::string(R"(<state name="startup"><test_step kind="1" target="door_)") + first +
                          R"("><test_step kind="5" text=")" + first +
                          R"("/></test_step><test_step kind="1" target="door_)" + second +
                          R"("><test_step kind="5" text=")" + second + R"("/></test_step></state>)");
        cScenarioManager::Instance()->Clear();
        Start("hall");
        Start("study");
        EXPECT_EQ("5|door_study||study|down", Hint());
    }
}

TEST_F(HintSolverTest, NoScenarioOrNoCandidateGivesFalseAndLeavesTheList) {
    hall = bench.MakeLocation("hall");
    cHintSolver solver(hall);
    std::vector<cHintAction> actions(1);
    EXPECT_FALSE(solver.FindNextHint(actions));
    Serve("hall", R"(<state name="startup"><test_step kind="1" target="door"><test_step kind="5" text="nowhere"/>
        </test_step></state>)");
    Start("hall");
    EXPECT_FALSE(solver.FindNextHint(actions));
    EXPECT_EQ(1u, actions.size());
}

TEST_F(HintSolverTest, AStateSwitchIsFollowedOnce) {
    // "a" switches to "b" and "b" back to "a": each is expanded once, and "b"'s goal counts.
    Serve("hall", R"(<state name="a"><test_step kind="11" target="b"/></state>
        <state name="b"><test_step kind="11" target="a"/><test_step kind="0" target="in_b"/></state>)");
    Start("hall", "a");
    EXPECT_EQ("9|in_b|||", Hint());
}

TEST_F(HintSolverTest, ANestedExpansionClearsTheVisitedStates) {
    // The hall's switch to "open" is skipped: expanding the close-up, whose current state is also "open", cleared
    // the hall's set and left "open" in it. So the hint is the close-up's goal, not the hall's nearer one.
    Serve("hall", R"(<state name="startup"><test_step kind="1" target="desk"><test_step kind="2" target="closeup"/>
        </test_step><test_step kind="11" target="open"/></state>
        <state name="open"><test_step kind="0" target="near"/></state>)");
    Serve("closeup", R"(<state name="open"><test_step kind="0" target="far"/></state>)");
    Start("hall");
    Start("closeup", "open");
    EXPECT_EQ("2|desk||closeup|", Hint());
}

TEST_F(HintSolverTest, TwoLocationsWithACloseupWorkedOutByHand) {
    // hall: desk -> closeup (100), door -> garden (1000), lock needs the key. closeup: drawer (10), paper (10).
    // garden never started (10). Distances: drawer 110, paper 110, garden's goal 1010; the lock only with the key
    // (10). The nearest goal is the drawer (kind 9, "drawer" < "paper"); its way starts with the desk.
    Serve("hall", R"(<state name="startup">
        <test_step kind="1" target="desk"><test_step kind="2" target="closeup"/></test_step>
        <test_step kind="1" target="door"><test_step kind="5" text="garden"/><test_step kind="15" target="up"/>
        </test_step><test_step kind="0" target="lock" text="key"/></state>)");
    Serve("closeup", R"(<state name="startup"><test_step kind="1" target="paper"><test_step kind="9"/></test_step>
        <test_step kind="0" target="drawer"/></state>)");
    Serve("garden", R"(<state name="startup"/>)");
    Start("hall");
    Start("closeup");
    EXPECT_EQ("2|desk||closeup|", Hint());
    SetItemCount("key", 1);
    EXPECT_EQ("9|lock|key||", Hint());
    // From the close-up itself, the drawer is the goal.
    cLocationForm* closeup = bench.MakeLocation("closeup", hall);
    cHintSolver solver(closeup);
    std::vector<cHintAction> actions;
    ASSERT_TRUE(solver.FindNextHint(actions));
    EXPECT_EQ(9, actions[0].kind);
    EXPECT_EQ("drawer", actions[0].target);
}

TEST(HintGraph, NodesEdgesAndInEdgeOrder) {
    cHintGraph graph;
    EXPECT_EQ(0, AddHintNode(graph, "a"));
    EXPECT_EQ(1, AddHintNode(graph, "a"));
    EXPECT_EQ(0, FindHintNode(graph, "a"));
    EXPECT_EQ(-1, FindHintNode(graph, "A"));
    cHintAction action;
    for (int32_t kind : {5, 2, 9}) {
        action.kind = kind;
        AddHintEdge(graph, action, kind, kind == 9 ? 1 : 0, 4);
    }
    // The edge past the end grew the vertex list; the in-edges of 4 come in order of addition.
    EXPECT_EQ(5u, boost::num_vertices(graph.graph));
    std::vector<int32_t> kinds;
    for (auto [it, end] = boost::in_edges(4, graph.graph); it != end; ++it)
        kinds.push_back(graph.graph[*it].action.kind);
    EXPECT_EQ((std::vector<int32_t>{5, 2, 9}), kinds);
    ASSERT_EQ(3u, graph.edges.size());
    EXPECT_EQ(9, graph.graph[graph.edges[2]].weight);
}

} // namespace
} // namespace scenariotest
