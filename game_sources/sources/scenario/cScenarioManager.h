// Loads each location's scenario once and keeps it, with its flags, until play returns to the main menu.
#pragma once

#include "framework/cSingletonInstance.h"

#include <map>
#include <memory>
#include <string>

class Scenario;

class cScenarioManager : public cSingletonInstance<cScenarioManager> {
public:
    cScenarioManager();
    ~cScenarioManager() override;

    // The loaded scenario of that name; loaded from the "xml" resource of the name and restored from the
    // current profile on first use; null when there is no such resource.
    Scenario* GetScenario(const std::string& name);
    // Deletes every loaded scenario.
    void Clear();

private:
    std::map<std::string, std::unique_ptr<Scenario>> scenarios_;
};
