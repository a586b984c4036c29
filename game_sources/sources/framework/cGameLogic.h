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
    // With a name: the item goes on the cursor and the location's object of that name is hidden (alpha 0) and
    // remembered. With the empty name: the remembered object shows again, and neither this location nor the ones
    // it was opened in holds a selected item.
    void SelectItem(const std::string& name);

    cLocationForm* location;
    // The location's attached "event" commands.
    std::vector<cEvent*> events;
    // The location's scenario, its threads and the stepping and interrupt flags.
    cScenarioRunner runner;
    // Dotted path of the object clicked this frame; emptied after every scenario step.
    std::string clickedName;
    // A "click" command took this frame's click.
    bool clickTaken = false;
    // The left mouse button went down over the location this frame.
    bool clickThisFrame = false;
    // The hovered object leads into a sub-location: a click is taken whatever item is held.
    bool lensTarget = false;
    // The item on the cursor as this location knows it, and the object hidden for it.
    std::string selectedItem;
    cGameObject* hiddenForItem = nullptr;
};
