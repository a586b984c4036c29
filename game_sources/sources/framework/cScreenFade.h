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
