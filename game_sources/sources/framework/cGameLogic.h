// A location's game logic: its scenario runner, the click the scenario takes and the location's event commands.
#pragma once

#include "sources/scenario/cScenarioRunner.h"

#include <string>
#include <vector>

class cEvent;
class cGameObject;
class cLocationForm;

class cGameLogic {
public:
    explicit cGameLogic(cLocationForm* location);
    ~cGameLogic();
    cGameLogic(const cGameLogic&) = delete;
    cGameLogic& operator=(const cGameLogic&) = delete;

    // Sets the fired flag of every listed event command of that name; ResetEvent clears it.
    void FireEvent(const std::string& name);
    void ResetEvent(const std::string& name);

    cLocationForm* location;
    // The location's attached "event" commands.
    std::vector<cEvent*> events;
    // The object of the last click: item fly-ins and the hidden-object zoom start from it.
    cGameObject* clickedObject = nullptr;
    // The location's scenario, its threads and the stepping and interrupt flags.
    cScenarioRunner runner;
    // Dotted path of the object clicked this frame; emptied after every scenario step.
    std::string clickedName;
    // Dotted path of the click-enabled object under the mouse.
    std::string hoveredName;
    // A "click" command took this frame's click.
    bool clickTaken = false;
    // The left mouse button went down over the location this frame.
    bool clickThisFrame = false;
    // The hovered object leads into a sub-location: a click is taken whatever item is held.
    bool lensTarget = false;
};
