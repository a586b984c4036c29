// The switch from one screen to the next (location to location, main menu to location, location to main menu)
// under a snapshot of the old screen. Here: the singleton, its fields and the recording of a start from the menu.
#pragma once

#include "framework/cSingletonInstance.h"

#include <cstdint>
#include <string>

class cGameObject;
class cLocationForm;

class cScreenFade : public cSingletonInstance<cScreenFade> {
public:
    enum : int32_t { kToMenu = 0, kFromMenu = 1, kLocationToLocation = 2, kIdle = 3 };

    cScreenFade();
    ~cScreenFade() override;

    // Records a transition from the main menu into the location; nothing while a transition runs.
    void StartFromMenu(const std::string& location);
    // The transition's step, once per frame after the scene update.
    void Step();
    // A transition runs and "global.logic_freezed" is not "false": the inventory strip ignores its slots.
    bool IsLogicFrozen();

    std::string nextLocation;
    std::string transitionScene;
    int32_t mode = kIdle;
    cLocationForm* newLocation = nullptr;
    cLocationForm* leavingLocation = nullptr;
    cGameObject* effect = nullptr;
    cGameObject* defaultEffect = nullptr;
    cGameObject* customEffect = nullptr;
    bool startPending = false;
    bool running = false;
};

// The location a requested change leads to (empty: none is pending) and the scene its transition uses.
extern std::string pendingLocation;
extern std::string pendingTransitionScene;

// Refused (false) while a transition runs or a change is pending; else the change is made pending.
bool RequestLocationChange(cLocationForm* location, const std::string& name, const std::string& scene);
// Records the next location and its transition scene; the location is leaving.
void SetPendingLocation(const std::string& name, cLocationForm* location, const std::string& scene);
