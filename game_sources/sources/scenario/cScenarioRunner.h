// A location's scenario runner: binds the location's scenario, starts a fresh thread on the current state every
// frame, steps the threads left behind, runs states at once, and saves and restores the threads.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Scenario;
class cCommand;
class cLocationForm;
class cMemoryStream;
class cScenarioThread;

class cScenarioRunner {
public:
    cScenarioRunner();
    ~cScenarioRunner();
    cScenarioRunner(const cScenarioRunner&) = delete;
    cScenarioRunner& operator=(const cScenarioRunner&) = delete;

    // Registers the location's scriptable objects, makes sure its profile record exists and binds its scenario.
    void Bind();
    // The frame's schedule.
    void Update();
    // Aborts and removes every thread but the one being stepped.
    void KillThreads();
    // Marks every thread named so as killed and frees its "thread" command.
    void KillThread(const std::string& name);
    bool IsThreadWorking(const std::string& name) const;
    // New threads start in the named state; an undeclared name ends every thread instead.
    void SwitchState(const std::string& stateName);
    void RunOnRun();
    // Runs a state within the call; a state that does not complete at once ends the program.
    void RunStateSync(const std::string& stateName);
    void SaveThreads(cMemoryStream& stream);
    // False, with no thread added, for an empty stream or threads that do not fit the scenario.
    bool LoadThreads(cMemoryStream& stream);

    // Empty name while a thread is stepped: the root of its top frame; else the state of that name, or null.
    cCommand* FindState(const std::string& stateName) const;
    void CallState(const std::string& stateName);
    void PopFrame();

    Scenario* scenario = nullptr;
    cLocationForm* location = nullptr;
    std::vector<std::unique_ptr<cScenarioThread>> threads;
    cScenarioThread* stepping = nullptr;
    bool interrupt = false;

private:
    void RemoveThread(cScenarioThread* thread);
};
