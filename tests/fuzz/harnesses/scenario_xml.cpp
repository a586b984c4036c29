// Fuzz harness: scenario XML, loaded and bound to a location, run for 30 frames with a click on every name its
// filters give, saved and restored, and its hint steps collected.
#include "bench/ScenarioBench.h"

#include "platform/DebugOutput.h"

#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLocationForm.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cClick.h"
#include "sources/scenario/cHintContext.h"
#include "sources/scenario/cHintStep.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// The names the scenario's filters and clicks react to, collected without recursion.
void CollectNames(Scenario& scenario, std::set<std::string>& objects, std::set<std::string>& items) {
    std::vector<cCommand*> pending;
    for (auto& [name, state] : scenario.states)
        pending.push_back(state.get());
    while (!pending.empty()) {
        cCommand* command = pending.back();
        pending.pop_back();
        command->ParseResultFilter();
        objects.insert(command->resultFilter.begin(), command->resultFilter.end());
        if (std::string(command->GetTag()) == "click")
            items.insert(static_cast<cClick*>(command)->requiredItem);
        pending.insert(pending.end(), command->children.begin(), command->children.end());
    }
}

} // namespace

namespace {

void Run(const uint8_t* data, size_t size) {
    scenariotest::ScenarioBench bench;
    bench.Serve("loc", data, size);
    cLocationForm* location = bench.MakeLocation("loc");
    for (const char* name : {"door", "box", "key"})
        bench.AddObject(location, name);
    bench.Enter(location);
    Scenario* scenario = location->logic->runner.scenario;
    if (!scenario)
        return;
    std::set<std::string> objectSet{""}, itemSet{""};
    CollectNames(*scenario, objectSet, itemSet);
    const std::vector<std::string> objects(objectSet.begin(), objectSet.end());
    const std::vector<std::string> items(itemSet.begin(), itemSet.end());
    for (int frame = 0; frame < 30; ++frame) {
        bench.Click(objects[frame % objects.size()], items[(frame / objects.size()) % items.size()], frame % 7 == 3);
        bench.input.Button(0, frame % 2 == 0);
        bench.Frame(0.25f);
    }
    bench.Store();
    location = bench.Rebuild();
    for (int frame = 0; frame < 5; ++frame) {
        bench.Click(objects[frame % objects.size()]);
        bench.Frame(0.25f);
    }
    scenario = location->logic->runner.scenario;
    for (auto& [name, state] : scenario->states) {
        ResetHintStepDefaults();
        cHintStep root;
        root.Init();
        state->CollectHintSteps(root);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Run(data, size);
    // The bench hands the log back to stderr when it goes; the harnesses keep it silent.
    plat::SetDebugOutputHook([](const char*) {});
    return 0;
}
