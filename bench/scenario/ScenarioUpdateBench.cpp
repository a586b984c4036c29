// One frame of the scenario runner's Update over 1,000 click rules with 5 filtered children each, without and with
// a click (on the last rule's last child, so every rule is walked), against a plain walk of the same tree whose
// filters were split beforehand. The closing lines print the ratios (ours / plain walk) of the best times.
#include "bench/ScenarioBench.h"

#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLocationForm.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRules = 1000;
constexpr int kChildren = 5;

std::string ChildName(int rule, int child) {
    return "obj_" + std::to_string(rule) + "_" + std::to_string(child);
}

std::string MakeScenario() {
    std::string xml = "<scenario><state name=\"startup\">";
    for (int rule = 0; rule < kRules; ++rule) {
        xml += "<click>";
        for (int child = 0; child < kChildren; ++child)
            xml += "<mark result=\"" + ChildName(rule, child) + ", other_" + std::to_string(child) + "\"/>";
        xml += "</click>";
    }
    return xml + "</state></scenario>";
}

// The reference: the same rules as plain data, filters already split.
struct PlainRule {
    std::vector<std::vector<std::string>> filters;
};

std::vector<PlainRule> MakePlainRules() {
    std::vector<PlainRule> rules(kRules);
    for (int rule = 0; rule < kRules; ++rule)
        for (int child = 0; child < kChildren; ++child)
            rules[rule].filters.push_back({ChildName(rule, child), "other_" + std::to_string(child)});
    return rules;
}

// The first child whose filter holds the clicked name runs; without a click every rule is passed over.
int PlainWalk(const std::vector<PlainRule>& rules, bool clicked, const std::string& name) {
    for (const PlainRule& rule : rules) {
        if (!clicked || name.empty())
            continue;
        for (size_t child = 0; child < rule.filters.size(); ++child)
            if (std::find(rule.filters[child].begin(), rule.filters[child].end(), name) != rule.filters[child].end())
                return static_cast<int>(child);
    }
    return -1;
}

struct Setup {
    Setup() {
        bench.Serve("loc", MakeScenario());
        location = bench.MakeLocation("loc");
        bench.Enter(location);
    }
    // One runner Update, with or without this frame's click.
    void Frame(bool click) {
        cGameLogic& logic = *location->logic;
        logic.clickThisFrame = click;
        logic.clickedName = click ? target : std::string();
        logic.runner.Update();
        bench.trace.clear();
    }
    scenariotest::ScenarioBench bench;
    cLocationForm* location = nullptr;
    const std::string target = ChildName(kRules - 1, kChildren - 1);
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

const std::vector<PlainRule>& TheRules() {
    static const std::vector<PlainRule> rules = MakePlainRules();
    return rules;
}

void BM_RunnerUpdate(benchmark::State& state) {
    const bool click = state.range(0) != 0;
    for (auto _ : state)
        TheSetup().Frame(click);
}
BENCHMARK(BM_RunnerUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PlainWalk(benchmark::State& state) {
    const bool click = state.range(0) != 0;
    const std::string& target = TheSetup().target;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainWalk(TheRules(), click, target));
}
BENCHMARK(BM_PlainWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Best of many single frames taken in turns, so both meet the same load on a shared machine.
template <class F> double Best(F&& run, std::vector<double>& best, size_t slot) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    best[slot] = std::min(best[slot], us);
    return us;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::vector<double> best(4, 1e30);
    for (int round = 0; round < 2000; ++round) {
        Best([] { TheSetup().Frame(false); }, best, 0);
        Best([] { benchmark::DoNotOptimize(PlainWalk(TheRules(), false, TheSetup().target)); }, best, 1);
        Best([] { TheSetup().Frame(true); }, best, 2);
        Best([] { benchmark::DoNotOptimize(PlainWalk(TheRules(), true, TheSetup().target)); }, best, 3);
    }
    std::printf("no click:   runner %.1f us, plain walk %.2f us, ratio %.1f\n", best[0], best[1], best[0] / best[1]);
    std::printf("with click: runner %.1f us, plain walk %.2f us, ratio %.1f\n", best[2], best[3], best[2] / best[3]);
    benchmark::Shutdown();
    return 0;
}
