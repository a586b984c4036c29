// A location's game logic: its scenario runner, the click the scenario takes and the location's event commands.
#pragma once

#include "sources/scenario/cScenarioRunner.h"

#include <string>
#include <utility>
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
    // Puts the inventory item of that name on the cursor, as a click on its slot does.
    void SelectItem(const std::string& name);
    // A weighted idle animation that the logic plays on the location now and then; the weight joins the total.
    void AddRandomAnimation(const std::string& name, float weight);

    cLocationForm* location;
    // The location's attached "event" commands.
    std::vector<cEvent*> events;
    // The location's scenario, its threads and the stepping and interrupt flags.
    cScenarioRunner runner;
    // Dotted path of the object clicked this frame; emptied after every scenario step.
    std::string clickedName;
    // The object the next inventory fly-in starts from; null: none.
    cGameObject* lastClicked = nullptr;
    // A "click" command took this frame's click.
    bool clickTaken = false;
    // The left mouse button went down over the location this frame.
    bool clickThisFrame = false;
    // The hovered object leads into a sub-location: a click is taken whatever item is held.
    bool lensTarget = false;
    // Mean seconds between two idle animations, and the animations with their weights.
    float randomInterval = 0.0f;
    float randomTotalWeight = 0.0f;
    std::vector<std::pair<std::string, float>> randomAnimations;
};
