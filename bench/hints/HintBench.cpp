// The hint solver's query over generated locations holding 10,000 hint steps in all (clicks, item goals,
// hidden-object scenes, sub-location and location links, state switches; every scenario loaded beforehand),
// against a bare Boost Dijkstra over the graph the query builds; and the hint-step collection of a state of 10,000
// commands, which the game logic runs every frame for its cursor. The closing lines print the best times.
#include "bench/ScenarioBench.h"

#include "sources/framework/cLocationForm.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cHintGraph.h"
#include "sources/scenario/cHintSolver.h"
#include "sources/scenario/cHintStep.h"
#include "sources/scenario/cScenarioManager.h"

#include <benchmark/benchmark.h>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kLocations = 50;         // each with one sub-location: 100 scenarios
constexpr int kStepsPerScenario = 100; // 10,000 steps in all
constexpr int kCommandGroups = 2500;   // 4 commands each: 10,000 commands

std::string Step(int kind, const std::string& target, const std::string& text = std::string(),
                 const std::string& inner = std::string()) {
    return "<test_step kind=\"" + std::to_string(kind) + "\" target=\"" + target + "\" text=\"" + text + "\">" + inner +
           "</test_step>";
}

// A scenario of two states: "startup" with the links and a switch to "more", which holds the rest. Goals sit
// only in the last location, so the query expands every location before it finds one.
std::string MakeScenario(int index, bool sub, int& steps) {
    const std::string name = (sub ? "sub_" : "loc_") + std::to_string(index);
    std::string startup;
    std::string more;
    int count = 0;
    auto add = [&](std::string& into, const std::string& text, int made) {
        into += text;
        count += made;
    };
    if (!sub) {
        add(startup, Step(1, "zoom", "", Step(2, "sub_" + std::to_string(index))), 2);
        if (index + 1 < kLocations)
            add(startup, Step(1, "door", "", Step(5, "", "loc_" + std::to_string(index + 1)) + Step(15, "up")), 3);
    }
    add(startup, Step(11, "more"), 1);
    const bool goals = index == kLocations - 1;
    for (int i = 0; count < kStepsPerScenario; ++i) {
        const std::string id = name + "_" + std::to_string(i);
        switch (i % 5) {
        case 0: // a click whose consequence is a scripted action
            add(more, Step(1, "click_" + id, "", Step(goals ? 9 : 7, "")), 2);
            break;
        case 1: // an item goal the player does not hold
            add(more, Step(0, "lock_" + id, "item_" + id), 1);
            break;
        case 2: // a hint-silenced click
            add(more, Step(1, "quiet_" + id, "", Step(13, "")), 2);
            break;
        case 3: // a hidden-object scene in the goal location, plain steps elsewhere
            add(more, Step(goals ? 3 : 7, "scene_" + id), 1);
            break;
        default:
            add(more, Step(7, "show_" + id), 1);
            break;
        }
    }
    steps += count;
    return "<scenario><state name=\"startup\">" + startup + "</state><state name=\"more\">" + more +
           "</state></scenario>";
}

// "o<index>", built in two steps: GCC's -Wrestrict misreads "o" + a temporary string in Release.
std::string ObjectName(int index) {
    std::string name = "o";
    name += std::to_string(index);
    return name;
}

std::string MakeCommandState() {
    std::string xml = "<scenario><state name=\"startup\"/><state name=\"big\">";
    for (int i = 0; i < kCommandGroups; ++i) {
        const std::string target = ObjectName(i % 100);
        xml += "<click><hint result=\"" + target + "\"><item name=\"action\"/><show><item name=\"" + target +
               "\"/></show><mark name=\"m\"/></hint></click>";
    }
    return xml + "</state></scenario>";
}

struct Setup {
    Setup() {
        int steps = 0;
        for (int i = 0; i < kLocations; ++i) {
            bench.Serve("loc_" + std::to_string(i), MakeScenario(i, false, steps));
            bench.Serve("sub_" + std::to_string(i), MakeScenario(i, true, steps));
        }
        for (int i = 0; i < kLocations; ++i)
            for (const char* prefix : {"loc_", "sub_"})
                cScenarioManager::Instance()->GetScenario(prefix + std::to_string(i))->SelectState("startup");
        std::printf("hint steps generated: %d\n", steps);
        start = bench.MakeLocation("loc_0");
        solver = std::make_unique<cHintSolver>(start);
        solver->BuildHintGraph(graph);
        std::printf("graph: %zu vertices, %zu edges\n", boost::num_vertices(graph.graph), graph.edges.size());

        bench.Serve("big", MakeCommandState());
        big = bench.MakeLocation("big");
        for (int i = 0; i < 100; ++i)
            bench.AddObject(big, ObjectName(i));
        bench.Enter(big);
        bigState = cScenarioManager::Instance()->GetScenario("big")->FindState("big");
    }

    std::string Query() {
        std::vector<cHintAction> actions;
        if (!solver->FindNextHint(actions))
            return "none";
        return std::to_string(actions[0].kind) + " " + actions[0].target + " " + actions[0].destination;
    }

    int32_t BareDijkstra() {
        const auto& g = graph.graph;
        const size_t count = boost::num_vertices(g);
        predecessors.resize(count);
        distances.assign(count, INT_MAX);
        boost::dijkstra_shortest_paths(g, size_t(0),
                                       boost::predecessor_map(predecessors.data())
                                           .distance_map(distances.data())
                                           .weight_map(boost::get(&HintEdge::weight, g)));
        return distances.back();
    }

    // As the game logic's cursor choice does each frame: the same root, emptied and filled again.
    size_t Collect() {
        cursorSteps.Init();
        bigState->CollectHintSteps(cursorSteps);
        return cursorSteps.subSteps.size();
    }

    scenariotest::ScenarioBench bench;
    cLocationForm* start = nullptr;
    cLocationForm* big = nullptr;
    cCommand* bigState = nullptr;
    std::unique_ptr<cHintSolver> solver;
    cHintGraph graph;
    std::vector<size_t> predecessors;
    std::vector<int32_t> distances;
    cHintStep cursorSteps;
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

void BM_FindNextHint(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(TheSetup().Query());
}
BENCHMARK(BM_FindNextHint)->Unit(benchmark::kMicrosecond);

void BM_BareDijkstra(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(TheSetup().BareDijkstra());
}
BENCHMARK(BM_BareDijkstra)->Unit(benchmark::kMicrosecond);

void BM_CollectHintSteps(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(TheSetup().Collect());
}
BENCHMARK(BM_CollectHintSteps)->Unit(benchmark::kMicrosecond);

// Best of many single runs taken in turns, so all meet the same load on a shared machine.
template <class F> void Best(F&& run, std::vector<double>& best, size_t slot) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    best[slot] = std::min(best[slot], us);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("answer: %s\n", TheSetup().Query().c_str());
    benchmark::RunSpecifiedBenchmarks();
    std::vector<double> best(3, 1e30);
    for (int round = 0; round < 200; ++round) {
        Best([] { benchmark::DoNotOptimize(TheSetup().Query()); }, best, 0);
        Best([] { benchmark::DoNotOptimize(TheSetup().BareDijkstra()); }, best, 1);
        Best([] { benchmark::DoNotOptimize(TheSetup().Collect()); }, best, 2);
    }
    std::printf("query: %.1f us (limit 2000), bare Dijkstra %.2f us, ratio %.1f\n", best[0], best[1],
                best[0] / best[1]);
    std::printf("per-frame collection of 10,000 commands: %.1f us (limit 1000)\n", best[2]);
    benchmark::Shutdown();
    return 0;
}
