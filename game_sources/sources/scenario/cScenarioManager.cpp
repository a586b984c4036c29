// The scenario manager.
#include "sources/scenario/cScenarioManager.h"

#include "resource_man/cResourceHandle.h"
#include "resource_man/cXmlResource.h"
#include "sources/scenario/Scenario.h"

cScenarioManager::cScenarioManager() = default;

cScenarioManager::~cScenarioManager() {
    // Clearing here deletes every scenario the manager still owns, along with its loaded state.
    Clear();
}

// A cached scenario is returned as is, so its flags carry over between visits to the location.
Scenario* cScenarioManager::GetScenario(const std::string& name) {
    auto found = scenarios_.find(name);
    if (found != scenarios_.end())
        return found->second.get();
    cResourceHandle handle;
    handle.AssignByName(name);
    // A missing resource returns null and caches nothing, so a later call with the same name looks
    // for the resource again.
    if (!handle)
        return nullptr;
    auto scenario = std::make_unique<Scenario>();
    scenario->Load(*handle.GetAs<cXmlResource>());
    // The saved state is restored right after the tree is loaded and before anyone can see the
    // scenario.
    scenario->LoadState();
    Scenario* loaded = scenario.get();
    scenarios_[name] = std::move(scenario);
    // Only the resource handle is released; the scenario built from it stays in the map.
    handle.Release();
    return loaded;
}

void cScenarioManager::Clear() {
    scenarios_.clear();
}
