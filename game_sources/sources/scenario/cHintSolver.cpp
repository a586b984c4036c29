// The hint solver: the graph of a query and Dijkstra's shortest paths over it.
#include "sources/scenario/cHintSolver.h"

#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cHintStep.h"
#include "sources/scenario/cScenarioManager.h"

#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <algorithm>
#include <climits>

namespace {

// Edge costs grow by level. A goal in this location costs 9 or 10, a goal behind a sublocation
// costs 100 + 10 = 110, and a goal past a location move costs at least 1000 + 9. Dijkstra
// therefore prefers nearer places before it compares goals.
constexpr int32_t kInProgressWeight = 9;
constexpr int32_t kGoalWeight = 10;
constexpr int32_t kSublocationWeight = 100;
constexpr int32_t kLocationWeight = 1000;

// One goal edge: its source and target vertex indices and the action it carries. The action points
// into the graph, so the graph must outlive the list. The distance to the target is filled in
// after the search.
struct Candidate {
    int32_t from;
    int32_t to;
    const cHintAction* action;
    int32_t distance;
};

// Distances stop at "unreachable" instead of wrapping.
struct SaturatingPlus {
    // Adds in 64 bits and clamps the result. For example, 2147483000 + 1000 gives INT_MAX rather
    // than a negative number that would make a far vertex look nearest.
    int32_t operator()(int32_t a, int32_t b) const {
        if (a == INT_MAX || b == INT_MAX)
            return INT_MAX;
        const int64_t sum = int64_t(a) + int64_t(b);
        return sum >= INT_MAX ? INT_MAX : static_cast<int32_t>(sum);
    }
};

// A strict order for the candidates: nearer first, then the lower kind, then the texts. Ties
// therefore resolve the same way on every run.
bool CandidateBefore(const Candidate& a, const Candidate& b) {
    if (a.distance != b.distance)
        return a.distance < b.distance;
    if (a.action->kind != b.action->kind)
        return a.action->kind < b.action->kind;
    // At the same distance a goal that names what to click comes before one with nothing to click (above all a
    // location never started): else a place not seen yet would win over every task as far away, such as taking a
    // figure back to the doll house.
    if (a.action->target.empty() != b.action->target.empty())
        return b.action->target.empty();
    // The remaining ties are settled by plain text comparison of target, item and destination, so
    // graph order matters only when all of these are equal.
    if (a.action->target != b.action->target)
        return a.action->target < b.action->target;
    if (a.action->item != b.action->item)
        return a.action->item < b.action->item;
    return a.action->destination < b.action->destination;
}

} // namespace

// The location may be null; the start node then has an empty name.
cHintSolver::cHintSolver(cLocationForm* location) : location(location) {
}

// Builds a fresh graph on each call and takes each kind 3, 9 or 10 edge as a candidate. It runs
// Dijkstra from the start and sorts the candidates by distance and the tie rules. It then walks
// predecessors back from the best target and emits the action on the first edge of that path.
bool cHintSolver::FindNextHint(std::vector<cHintAction>& out) {
    cHintGraph graph;
    const int32_t start = BuildHintGraph(graph);
    const auto& g = graph.graph;

    std::vector<Candidate> candidates;
    for (const cHintGraph::Edge& edge : graph.edges) {
        const cHintAction& action = g[edge].action;
        // Kinds 3, 9 and 10 are the goals a hint may lead to; kinds 2 and 5 only move between
        // locations.
        if (action.kind == 3 || action.kind == 9 || action.kind == 10)
            candidates.push_back({static_cast<int32_t>(boost::source(edge, g)),
                                  static_cast<int32_t>(boost::target(edge, g)), &action, 0});
    }

    const size_t count = boost::num_vertices(g);
    std::vector<size_t> predecessors(count);
    // Vertices that are never reached keep INT_MAX. Boost also sets each vertex's predecessor to
    // itself, which lets the walk below stop on unreached vertices.
    std::vector<int32_t> distances(count, INT_MAX);
    // A start vertex outside the graph means no search and no hint.
    if (start >= 0 && static_cast<size_t>(start) < count)
        boost::dijkstra_shortest_paths(g, static_cast<size_t>(start),
                                       boost::predecessor_map(predecessors.data())
                                           .distance_map(distances.data())
                                           .weight_map(boost::get(&HintEdge::weight, g))
                                           .distance_inf(INT_MAX)
                                           .distance_zero(0)
                                           .distance_combine(SaturatingPlus()));
    else
        return false;

    if (candidates.empty())
        return false;
    for (Candidate& candidate : candidates)
        candidate.distance = distances[static_cast<size_t>(candidate.to)];
    // A stable sort keeps graph order only among candidates equal in distance, kind and all three
    // texts.
    std::stable_sort(candidates.begin(), candidates.end(), CandidateBefore);

    // Walks back until the predecessor is the start, which leaves v as the first vertex after it.
    // For example, with the path 0 -> 1 -> 4 and start 0: pred[4] = 1, so v becomes 1; pred[1] =
    // 0, so the walk stops and the edge 0 -> 1 is emitted.
    size_t v = static_cast<size_t>(candidates.front().to);
    while (predecessors[v] != static_cast<size_t>(start) && predecessors[v] != v)
        v = predecessors[v];
    // For an unreached target the walk stops at once and u equals v, so the loop below looks for
    // an edge from v to itself.
    const size_t u = predecessors[v];
    // When several edges run from u to v, the first one listed is emitted.
    for (auto [it, end] = boost::out_edges(u, g); it != end; ++it) {
        if (boost::target(*it, g) != v)
            continue;
        cHintAction action;
        // The action is copied out because the graph that owns it is destroyed on return.
        CopyHintAction(g[*it].action, action);
        out.push_back(std::move(action));
        return true;
    }
    return false;
}

// The start node is the form's location. It is expanded recursively through its scenario and then
// given the doll-house way; the returned vertex is the search's source.
int32_t cHintSolver::BuildHintGraph(cHintGraph& graph) {
    const int32_t start = AddHintNode(graph, location ? location->name : std::string());
    ExpandHintNode(start, graph);
    AddFigureHouseWay(start, graph);
    return start;
}

void cHintSolver::AddFigureHouseWay(int32_t start, cHintGraph& graph) {
    // The doll house is entered from the panel's house button wherever the player is, and no location's script
    // leads there: while a doll figure is carried (the button calls for one then) it is a way like any other.
    const std::string house = "figurehouse";
    // Skipped in a sublocation, in the house itself, without a clickable house button, without a
    // carried figure, or when the scenario walk already added a house node.
    if (!location || location->parentLocation || location->name == house || !gamePanel || !gamePanel->houseButton ||
        !IsClickEnabled(gamePanel->houseButton) || !cGamePanel::CarriesFigure() || FindHintNode(graph, house) >= 0)
        return;
    cHintAction action;
    action.kind = 5;
    action.target = "gpanel.house";
    action.destination = house;
    // The house is expanded like any location, so its goals enter the search at 1000 plus their
    // own cost.
    const int32_t next = AddHintNode(graph, house);
    AddHintEdge(graph, action, kLocationWeight, start, next);
    ExpandHintNode(next, graph);
}

// Adds the ways and goals of the location the vertex names. If its scenario never started, this is
// one kind-9 goal. Otherwise it covers its current state, that state's switch chain and its
// "on_run" state. A name with no scenario leaves the vertex a dead end.
void cHintSolver::ExpandHintNode(int32_t vertex, cHintGraph& graph) {
    // The name is copied before the graph grows below.
    const std::string name = graph.graph[static_cast<size_t>(vertex)].name;
    Scenario* scenario = cScenarioManager::Instance()->GetScenario(name);
    if (!scenario)
        return;
    if (!scenario->current) {
        // Never started: the location itself is worth a visit.
        const int32_t goal = AddHintNode(graph, name);
        cHintAction action;
        action.kind = 9;
        AddHintEdge(graph, action, kGoalWeight, vertex, goal);
        return;
    }
    // Cleared for each location, so state names seen in one scenario do not stop the walk in
    // another.
    visitedStates.clear();
    CollectHintEdges(vertex, scenario, scenario->GetCurrentStateName(), graph);
    if (scenario->FindState("on_run"))
        CollectHintEdges(vertex, scenario, "on_run", graph);
}

// Adds the edges of one state. First comes a kind-10 goal for each running command that still has
// actions, then the state's own actions. Finally it follows the first kind-11 step to its target
// state unless that state was already visited. It always returns true.
bool cHintSolver::CollectHintEdges(int32_t vertex, Scenario* scenario, const std::string& stateName,
                                   cHintGraph& graph) {
    // The state is marked before the lookup, so a missing state also ends a switch cycle.
    visitedStates.insert(stateName);
    cStateDeclaration* state = scenario->FindState(stateName);
    if (!state)
        return true;

    // Each command still processing that has pending actions yields its own goal at cost 9. Work
    // in progress therefore comes before a new goal at the same place.
    std::vector<cCommand*> running;
    state->CollectProcessing(running);
    for (cCommand* command : running) {
        cHintStep root;
        root.Init();
        command->CollectHintSteps(root);
        std::vector<cHintAction> pending;
        CollectHintActions(root, pending);
        if (!pending.empty()) {
            const int32_t goal = AddHintNode(graph, std::string());
            cHintAction action;
            action.kind = 10;
            AddHintEdge(graph, action, kInProgressWeight, vertex, goal);
        }
    }

    cHintStep root;
    root.Init();
    state->CollectHintSteps(root);
    std::vector<cHintAction> actions;
    CollectHintActions(root, actions);
    // A kind-3 step anywhere in the tree adds one kind-3 action that carries the root's target and
    // text.
    bool scene = root.kind == 3;
    for (const cHintStep& sub : root.subSteps)
        scene = scene || sub.HasKind(3);
    if (scene) {
        cHintAction action;
        action.kind = 3;
        action.target = root.target;
        action.item = root.text;
        actions.push_back(std::move(action));
    }

    for (const cHintAction& action : actions) {
        switch (action.kind) {
        case 2:
        // A destination already in the graph only gets another edge, which also ends cycles
        // between locations. A new one is added and expanded depth first, before the remaining
        // actions.
        case 5: {
            const int32_t weight = action.kind == 2 ? kSublocationWeight : kLocationWeight;
            const int32_t found = FindHintNode(graph, action.destination);
            if (found >= 0) {
                AddHintEdge(graph, action, weight, vertex, found);
            } else {
                const int32_t next = AddHintNode(graph, action.destination);
                AddHintEdge(graph, action, weight, vertex, next);
                ExpandHintNode(next, graph);
            }
            break;
        }
        case 3:
        case 9:
            // A goal that names an item counts only while at least one of that item is held; a
            // goal with no item always counts.
            if (!action.item.empty() && !HasInventoryItem(action.item, 1))
                break;
            AddHintEdge(graph, action, kGoalWeight, vertex, AddHintNode(graph, std::string()));
            break;
        default:
            break;
        }
    }

    // Only the first kind-11 step found depth first is followed.
    const cHintStep* switchStep = nullptr;
    if (root.FindKind(11, switchStep) && !visitedStates.count(switchStep->target))
        CollectHintEdges(vertex, scenario, switchStep->target, graph);
    return true;
}

// Flattens a step tree into actions. A kind-1 step with children goes through HintStepToActions, a
// kind-0 step becomes one kind-9 action, and any other step is walked child by child. A kind-13
// step anywhere below a step stops that step's own actions.
void cHintSolver::CollectHintActions(const cHintStep& step, std::vector<cHintAction>& out) {
    if (step.kind == 1 && !step.subSteps.empty()) {
        if (!step.HasKind(13))
            HintStepToActions(step, out);
        return;
    }
    if (step.kind == 0) {
        if (!step.HasKind(13)) {
            cHintAction action;
            action.kind = 9;
            action.target = step.target;
            action.item = step.text;
            out.push_back(std::move(action));
        }
        return;
    }
    for (const cHintStep& sub : step.subSteps) {
        if (sub.HasKind(1) || sub.HasKind(0))
            CollectHintActions(sub, out);
        else if (!step.HasKind(13))
            HintStepToActions(sub, out);
    }
}

// Turns one step into actions by the kinds in its subtree. Kind 5 gives a move to its text, in the
// direction of the first kind-15 target or "down". Kind 2 gives a move to its target. Each of
// kinds 4, 6 and 9 adds a kind-9 goal. A step with none of these kinds adds nothing.
void HintStepToActions(const cHintStep& step, std::vector<cHintAction>& out) {
    cHintAction action;
    action.kind = step.kind;
    action.target = step.target;
    action.item = step.text;
    const cHintStep* found = nullptr;
    if (step.FindKind(5, found)) {
        action.kind = 5;
        action.destination = found->text;
        const cHintStep* direction = nullptr;
        action.direction = step.FindKind(15, direction) ? direction->target : std::string("down");
        out.push_back(action);
    }
    if (step.FindKind(2, found)) {
        action.kind = 2;
        action.destination = found->target;
        out.push_back(action);
    }
    // The action is reused, so later pushes keep the fields set earlier. For example, a step
    // holding kinds 5 and 9 yields a move and then a goal that still carries the destination and
    // direction.
    for (int32_t kind : {4, 6, 9}) {
        if (step.FindKind(kind, found)) {
            action.kind = 9;
            out.push_back(action);
        }
    }
}
