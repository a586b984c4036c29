// A location's game logic: the pick of the object under the mouse, its tooltip and cursor, the click the scenario
// takes, the stepping of the scenario threads, the wrong-item complaint, the click spam guard, the hint sparkles
// and the random idle animations.
#pragma once

#include "scene/core/cDeleteObserver.h"
#include "sources/scenario/cHintStep.h"
#include "sources/scenario/cScenarioRunner.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

class cEvent;
class cGameObject;
class cLocationForm;
class cLocationObject;

class cGameLogic : public cDeleteObserver {
public:
    explicit cGameLogic(cLocationForm* location);
    ~cGameLogic() override;
    cGameLogic(const cGameLogic&) = delete;
    cGameLogic& operator=(const cGameLogic&) = delete;

    // The pick, once per frame while the location works and takes input.
    void ProcessMouse();
    // The object under the scene's pick ray that a click would go to: the nearest click-enabled scene object, or a
    // location object nearer still (given back in over when there is one); null when none is there. Changes nothing.
    cGameObject* PickUnderMouse(cLocationObject** over = nullptr);
    void Update(float dt);
    // A fresh start of the location: objects, sub-locations, fades and the scenario's "startup".
    void Start();
    void OnShow();
    void OnHide();
    // The saved threads, or a fresh start (the whole game anew for the current location) when they do not load.
    bool LoadThreadsOrStart();
    void RunScenario();
    void RegisterSceneObject(cGameObject* object);
    void AddLocationObject(cLocationObject* object);
    // Sets the fired flag of every listed event command of that name; ResetEvent clears it.
    void FireEvent(const std::string& name);
    void ResetEvent(const std::string& name);
    void AddRandomAnimation(const std::string& name, float weight);
    // Hides the scene object named like the selected item; an empty name shows it again, down the open chain.
    void SelectItem(const std::string& name);
    void PlayWrongClickReaction();
    // The click at that application time; true when five or more fell within the last two seconds.
    bool RegisterClick(double now);
    // The cursor for the hovered path from the hint steps: "lens", "down" or "light", or a step's own cursor.
    void ChooseHintCursor(const cHintStep& step, std::string& cursor);

    void OnObjectDeleted(cGameObject* object) override;

    cLocationForm* location;
    std::vector<cGameObject*> sceneObjects;
    std::vector<cLocationObject*> locationObjects;
    // The location's attached "event" commands.
    std::vector<cEvent*> events;
    cGameObject* selectedObject = nullptr;
    std::string selectedItem;
    float randomInterval = 0.0f;
    float randomTimer = 0.0f;
    float randomTotalWeight = 0.0f;
    std::vector<std::pair<std::string, float>> randomAnimations;
    // The object of the last click: item fly-ins and the hidden-object zoom start from it.
    cGameObject* clickedObject = nullptr;
    // The location's scenario, its threads and the stepping and interrupt flags.
    cScenarioRunner runner;
    // Dotted path of the object clicked this frame; emptied after every scenario step.
    std::string clickedName;
    // Dotted path of the click-enabled object under the mouse.
    std::string hoveredName;
    std::string lastClickedName;
    cLocationObject* hoveredObject = nullptr;
    bool stepping = false;
    // A "click" command took this frame's click.
    bool clickTaken = false;
    // The left mouse button went down over the location this frame.
    bool clickThisFrame = false;
    // The hovered object leads into a sub-location: a click is taken whatever item is held.
    bool lensTarget = false;
    float cursorDelay = 0.0f;
    std::deque<double> clickTimes;

private:
    void PickSceneObject(cGameObject* object, cGameObject*& candidate);
    void ChooseCursor(float dt);
    void PlayRandomAnimation(float dt);
    // The dialogues the restored threads wait on, shown again while the scenario itself waits for an open
    // sub-location.
    void ShowRestoredDialogues();

    // The cursor's hint steps, collected anew each frame into the same root so its list is not reallocated.
    cHintStep cursorSteps;
};

// The dotted path of the object: a "scriptable" object ends the climb, else the parent's path comes first; every
// name is followed by ".".
void AppendObjectPath(const cGameObject* object, std::string& text);
// The object's tooltip text ("default" / location / object); a missing one is recorded for the exit report.
std::u16string GetObjectTooltip(const cLocationForm* location, const std::string& objectName);
// The hint targets that lead into hidden-object scenes: no sparkles go there.
void CollectHintTargetNames(const cHintStep& step, std::vector<std::string>& names);
