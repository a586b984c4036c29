// The game logic: the pick, the cursor and tooltip, the scenario step, the complaint, the click spam guard, the
// hint sparkles and the random animations.
#include "sources/framework/cGameLogic.h"

#include "framework/MathUtils.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cInputManager.h"
#include "framework/cLog.h"
#include "framework/win32/cWin32Application.h"
#include "resource_man/cTextManager.h"
#include "scene/core/cSceneManager.h"
#include "scene/profiles/cProfileManager.h"
#include "sources/framework/LocationLinks.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cActiveAreaStars.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationObject.h"
#include "sources/framework/cMissingDescriptions.h"
#include "sources/framework/cObjectFader.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cDialog.h"
#include "sources/scenario/cEvent.h"
#include "sources/scenario/cHintContext.h"
#include "sources/scenario/cHintStep.h"
#include "sources/scenario/cScenarioThread.h"
#include "sources/scenario/cStateDeclaration.h"

#include <algorithm>

namespace {

// Hint step kinds, compared with cHintStep::kind and passed to HasKind and FindKind.
enum : int32_t { kLeaf = 0, kGroup = 1, kZoom = 2, kLeave = 5, kIspy = 14, kCursorName = 15 };

bool IsTrue(const cGameObject* object, const char* property) {
    // Only the exact string "true" counts, so "True" or "1" read as false.
    return object->properties.GetProperty(property) == "true";
}

void SetAlpha(cGameObject* object, float alpha) {
    cColor colour = object->transform.localColour;
    colour.a = alpha;
    object->transform.SetLocalColour(colour);
}

float WorldZ(const cGameObject* object) {
    // The world translation's z. Picking treats a smaller value as nearer.
    return object->transform.worldMatrix.m[3][2];
}

bool IsFadingOut(const cObjectFader* fader, const cGameObject* object) {
    // With no fader, or no entry for the object, it is not fading out. Otherwise the first entry
    // for the object decides.
    if (!fader)
        return false;
    for (const FadeEntry& fade : fader->fades)
        if (fade.object == object)
            return !fade.fadeIn;
    return false;
}

// A leaf: a plain step, or a group that has steps of its own.
bool IsLeaf(const cHintStep& step) {
    // Example: a group with no steps, or a step of any other kind, is not a leaf, so the walkers
    // recurse into its steps instead.
    return step.kind == kLeaf || (step.kind == kGroup && !step.subSteps.empty());
}

std::string DottedPath(const cGameObject* object) {
    // AppendObjectPath leaves a trailing dot, which is removed: "table.cup." becomes "table.cup".
    std::string path;
    AppendObjectPath(object, path);
    if (!path.empty())
        path.pop_back();
    return path;
}

void SparkleHintTargets(const cHintStep& step, const std::vector<std::string>& names, cLocationForm* location) {
    // A leaf gets stars on every object of its target name, unless that name was collected as an
    // i-spy name or the leaf is a leave step.
    if (IsLeaf(step)) {
        if (std::find(names.begin(), names.end(), step.target) != names.end() || step.HasKind(kLeave))
            return;
        std::vector<cGameObject*> found;
        FindObjectsByName(location, step.target, found);
        for (cGameObject* object : found)
            location->activeAreas.ShowStar(object);
        return;
    }
    for (const cHintStep& sub : step.subSteps)
        SparkleHintTargets(sub, names, location);
}

} // namespace

void AppendObjectPath(const cGameObject* object, std::string& text) {
    // Ancestors are prefixed until the nearest "scriptable" object, which starts the path.
    // Example: cup under a scriptable table under room gives "table.cup.". With no scriptable
    // ancestor, the path runs from the root.
    if (!object)
        return;
    if (!IsTrue(object, "scriptable"))
        AppendObjectPath(object->GetParent(), text);
    text += object->name;
    text += '.';
}

std::u16string GetObjectTooltip(const cLocationForm* location, const std::string& objectName) {
    const std::string& locationName = location ? location->name : std::string();
    // A null location looks the text up under an empty location name. Each text that is not found
    // is recorded as missing.
    std::u16string text = cTextManager::Instance()->FindText("default", locationName, objectName);
    if (text.empty())
        cMissingDescriptions::Instance()->Record(locationName, objectName);
    return text;
}

void CollectHintTargetNames(const cHintStep& step, std::vector<std::string>& names) {
    // For a leaf, a depth-first walk in document order looks for the first i-spy step, or a zoom
    // step whose target contains "ispy". That step's target is collected, or the leaf's own target
    // if the found target is empty.
    if (IsLeaf(step)) {
        const cHintStep* found = nullptr;
        std::vector<const cHintStep*> pending{&step};
        while (!pending.empty() && !found) {
            const cHintStep* at = pending.back();
            pending.pop_back();
            if (at->kind == kIspy || (at->kind == kZoom && at->target.find("ispy") != std::string::npos))
                found = at;
            // Children are pushed in reverse so that the first child is popped first, keeping
            // document order.
            for (auto sub = at->subSteps.rbegin(); sub != at->subSteps.rend(); ++sub)
                pending.push_back(&*sub);
        }
        if (found)
            names.push_back(found->target.empty() ? step.target : found->target);
        return;
    }
    // A non-leaf i-spy step adds its own non-empty target, then every child is walked.
    if (step.kind == kIspy && !step.target.empty())
        names.push_back(step.target);
    for (const cHintStep& sub : step.subSteps)
        CollectHintTargetNames(sub, names);
}

cGameLogic::cGameLogic(cLocationForm* location) : location(location) {
    // The runner works on the same location as this logic.
    runner.location = location;
}

cGameLogic::~cGameLogic() = default;

void cGameLogic::OnObjectDeleted(cGameObject* object) {
    // Every stored pointer to the deleted object is cleared so later frames never use it.
    std::erase(sceneObjects, object);
    std::erase_if(locationObjects, [object](cLocationObject* at) { return at == object; });
    if (clickedObject == object)
        clickedObject = nullptr;
    if (selectedObject == object)
        selectedObject = nullptr;
    if (hoveredObject == object)
        hoveredObject = nullptr;
}

void cGameLogic::RegisterSceneObject(cGameObject* object) {
    // I-spy objects become clickable but are not registered, and "ignore" objects are skipped.
    // Other objects are registered, and those without "tooltip" are made unclickable and inactive.
    // Start applies the same tooltip rule again.
    if (IsTrue(object, "ispy")) {
        object->properties.SetProperty("click_enable", "true");
        return;
    }
    if (IsTrue(object, "ignore"))
        return;
    sceneObjects.push_back(object);
    if (!IsTrue(object, "tooltip")) {
        object->properties.SetProperty("click_enable", "false");
        object->properties.active = false;
    }
}

void cGameLogic::AddLocationObject(cLocationObject* object) {
    locationObjects.push_back(object);
}

void cGameLogic::PickSceneObject(cGameObject* object, cGameObject*& candidate) {
    // Location objects are skipped here because PickUnderMouse tests them separately with their
    // own hit test.
    if (std::find(locationObjects.begin(), locationObjects.end(), object) != locationObjects.end())
        return;
    // The candidate is replaced only by a strictly nearer z, so on a tie the first object found
    // wins. Children are walked whatever their parent's result.
    if (IsTrue(object, "click_enable") && IsVisibleInTree(object) && !IsFadingOut(location->fader.get(), object) &&
        (!candidate || WorldZ(object) < WorldZ(candidate)) && object->HitTestPickRay())
        candidate = object;
    for (cGameObject* child : object->node.children)
        PickSceneObject(child, candidate);
}

cGameObject* cGameLogic::PickUnderMouse(cLocationObject** over) {
    cGameObject* candidate = nullptr;
    for (cGameObject* object : sceneObjects)
        PickSceneObject(object, candidate);
    cLocationObject* hovered = nullptr;
    // Location objects are tried after scene objects and replace the candidate when nearer. The
    // one reported through over is the last location object to win. When a scene object stays the
    // pick, over is null.
    for (cLocationObject* object : locationObjects) {
        if (IsTrue(object, "click_enable") && IsVisibleInTree(object) &&
            (!candidate || WorldZ(object) < WorldZ(candidate)) && object->HitTestMouse()) {
            candidate = object;
            hovered = object;
        }
    }
    if (over)
        *over = hovered;
    return candidate;
}

void cGameLogic::ProcessMouse() {
    // clickedName is cleared every frame, even with a close-up open. hoveredName is cleared only
    // when no close-up is open.
    clickedName.clear();
    if (location->sublocations && location->sublocations->openSublocation)
        return;
    hoveredName.clear();
    bool click = false;
    if (cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentDown(0)) {
        clickThisFrame = true;
        click = true;
    }
    // hoveredObject is written through the out pointer, and gets its mouse-over call this frame.
    cGameObject* candidate = PickUnderMouse(&hoveredObject);
    if (hoveredObject)
        hoveredObject->OnMouseOver();
    IspyHandleInput(candidate);
    const bool overPanel = IsMouseOverGamePanel();
    if (clickThisFrame) {
        // A click over the panel, or one that finds an item, wipes the click history, so only
        // clicks on the scene count toward the slow-down.
        if (overPanel || IspyFoundItemThisFrame())
            clickTimes.clear();
        // Five clicks within two seconds while an i-spy scene is open start the cursor slow-down.
        if (IspyHasOpenScene() && RegisterClick(cWin32Application::Instance()->GetTime()))
            if (cGameCursorManager* cursor = GameCursorManager())
                cursor->StartSlowdown();
    }
    // A slot of the shown strip that has the mouse this frame keeps it: the location under it neither hovers nor
    // takes the press, and the slot's tooltip stays.
    const cInventoryPanel* strip = gamePanel && gamePanel->IsActive() ? gamePanel->inventoryPanel.get() : nullptr;
    // Without a pick, with an item just found, or with a strip slot under the mouse, the location
    // gets neither tooltip nor click this frame.
    if (IspyFoundItemThisFrame() || !candidate || (strip && strip->underMouse)) {
        // An item tried on nothing stays on the cursor without a word (tried on a thing, the complaint takes it
        // back): the first time, the player is told what puts it back.
        if (click && !candidate && !overPanel && !IspyFoundItemThisFrame() && gamePanel && !HeldInventoryItem().empty())
            gamePanel->NoteItemKeptAfterWrongUse();
        return;
    }
    if (cGameCursorManager* cursor = GameCursorManager(); cursor && !IsReadingShownOverLocation()) {
        // Over the inventory strip the tooltip is emptied instead of showing the picked object's
        // text.
        cursor->SetTooltip(IsPickOverInventoryStrip() ? std::u16string() : GetObjectTooltip(location, candidate->name));
        // The panel's update, later in this frame, empties the tooltip unless something under the mouse claimed it:
        // the hovered object has, else no object's tooltip would ever be drawn.
        if (gamePanel)
            gamePanel->locationTooltip = true;
    }
    // hoveredName is set only for click-enabled picks. It is the name hint steps are matched
    // against in ChooseHintCursor.
    if (IsTrue(candidate, "click_enable"))
        hoveredName = DottedPath(candidate);
    // Clicks over the panel never become clicks on the location. lastClickedName keeps the name
    // after clickedName is cleared.
    if (click && !overPanel) {
        clickedName = DottedPath(candidate);
        lastClickedName = clickedName;
        clickedObject = candidate;
        if (cProfileManager::Instance()->cheatMode)
            KLOG(kLogInfo, "last clicked object: %s", clickedName.c_str());
    }
}

bool cGameLogic::RegisterClick(double now) {
    // Example: clicks at 0.0, 0.5, 1.0, 1.5 and 1.9 return true on the fifth. A click at 2.1 drops
    // 0.0 and still holds five. An entry exactly two seconds old is dropped.
    clickTimes.push_back(now);
    while (!clickTimes.empty() && !(clickTimes.front() > now - 2.0))
        clickTimes.pop_front();
    return clickTimes.size() >= 5;
}

void cGameLogic::ChooseHintCursor(const cHintStep& step, std::string& cursor) {
    // Only a leaf whose target is the hovered name sets the cursor. A zoom step gives "lens" and
    // marks lensTarget, a leave step gives "down", and any other step gives "light". A cursor-name
    // step overrides the result with its own target.
    if (IsLeaf(step)) {
        if (step.target != hoveredName)
            return;
        if (step.HasKind(kZoom)) {
            cursor = "lens";
            lensTarget = true;
        } else {
            cursor = step.HasKind(kLeave) ? "down" : "light";
        }
        const cHintStep* named = nullptr;
        if (step.FindKind(kCursorName, named))
            cursor = named->target;
        return;
    }
    for (const cHintStep& sub : step.subSteps)
        ChooseHintCursor(sub, cursor);
}

void cGameLogic::ChooseCursor(float dt) {
    const bool subOpen = location->sublocations && location->sublocations->openSublocation;
    if (subOpen || IsMinigameRunning() || IsDiaryOpen())
        return;
    std::string cursor = "cursor";
    // The root is reset every frame and refilled from the current scenario state's hint steps.
    cHintStep& root = cursorSteps;
    root.Init();
    ResetHintStepDefaults();
    if (runner.scenario && runner.scenario->current)
        runner.scenario->current->CollectHintSteps(root);
    if (!IsHelpRefused()) {
        // Sparkles skip the targets collected as i-spy names.
        std::vector<std::string> excluded;
        CollectHintTargetNames(root, excluded);
        SparkleHintTargets(root, excluded, location);
    }
    lensTarget = false;
    // A hovered location object chooses the cursor. Only when there is none do the hint steps
    // choose.
    if (hoveredObject)
        hoveredObject->GetCursor(cursor);
    else
        ChooseHintCursor(root, cursor);
    // cursorDelay starts at 0.5 in OnShow, so the cursor is left unchanged for the first half
    // second after the location is shown.
    cursorDelay -= dt;
    if (location->inputThisFrame && location->GetState() == cGameForm::kWorking && cursorDelay < 0.0f &&
        IsTopModalOrNone(location) && !IsMouseOverGamePanel()) {
        // A busy dialogue whose dialogLength is not 1, or a movie form that is on screen and not
        // finished, forces the plain cursor.
        if (dialogManager && dialogManager->IsBusy() && dialogManager->dialogLength != 1)
            cursor = "cursor";
        if (cGameForm* movie = cSublocationList::Find("movie_form");
            movie && movie->state >= cGameForm::kAppear && movie->state <= cGameForm::kDisappear &&
            movie->properties.GetProperty("finished") != "true")
            cursor = "cursor";
        if (cGameCursorManager* manager = GameCursorManager())
            manager->SetCursor(cursor);
    }
}

void cGameLogic::PlayRandomAnimation(float dt) {
    randomTimer -= dt;
    if (!(randomTimer < 0.0f) || randomAnimations.empty())
        return;
    // The next play comes after 80 to 120 percent of the interval: an interval of 10 gives 8 to 12
    // seconds.
    randomTimer = RandomBetween(0.8f * randomInterval, 1.2f * randomInterval);
    // Example: weights 1, 1 and 4 give a total of 6 over 3 animations, so the threshold is u times
    // 2. At u 0.75 only the weight-4 animation qualifies. At u 0.25 all three do. If none exceeds
    // the threshold, any animation is picked evenly.
    const float threshold = RandomUnit() * randomTotalWeight / static_cast<float>(randomAnimations.size());
    std::vector<size_t> candidates;
    for (size_t i = 0; i < randomAnimations.size(); ++i)
        if (randomAnimations[i].second > threshold)
            candidates.push_back(i);
    const size_t chosen = candidates.empty() ? static_cast<size_t>(Random()) % randomAnimations.size()
                                             : candidates[static_cast<size_t>(Random()) % candidates.size()];
    // The same name is played on both the animation and the model animation.
    location->animation.Play(randomAnimations[chosen].first);
    location->modelAnimation.Play(randomAnimations[chosen].first);
}

void cGameLogic::Update(float dt) {
    ChooseCursor(dt);
    // The cursor is chosen even under an overlay window, while the scenario and random animations
    // pause.
    if (IsOverlayWindowShown())
        return;
    RunScenario();
    PlayRandomAnimation(dt);
}

void cGameLogic::RunScenario() {
    // The stepping flag makes a call that arrives during a step return at once.
    if (stepping || IsLocationBlocked(location))
        return;
    stepping = true;
    clickTaken = false;
    runner.Update();
    // If the scenario did not take this frame's click while an item is held, the complaint plays.
    // The click name is then cleared, so the scenario sees each click only once.
    if (!clickTaken && !clickedName.empty() && !HeldInventoryItem().empty())
        PlayWrongClickReaction();
    clickedName.clear();
    stepping = false;
}

void cGameLogic::PlayWrongClickReaction() {
    const std::string dialog =
        IsHintDollShown() ? "wrong" + std::to_string(Random() % 15 + 1) : std::string("wrongheroine");
    ShowDialogIfIdle(dialog, "special");
}

void cGameLogic::FireEvent(const std::string& name) {
    // Every event with this name is marked, not just the first.
    for (cEvent* event : events)
        if (event->eventName == name)
            event->fired = true;
}

void cGameLogic::ResetEvent(const std::string& name) {
    for (cEvent* event : events)
        if (event->eventName == name)
            event->fired = false;
}

void cGameLogic::AddRandomAnimation(const std::string& name, float weight) {
    // The running total feeds the threshold in PlayRandomAnimation.
    randomTotalWeight += weight;
    randomAnimations.emplace_back(name, weight);
}

void cGameLogic::SelectItem(const std::string& name) {
    // An empty name deselects down the chain of open close-ups: each logic's selected object is
    // made opaque again and its item cleared.
    if (name.empty()) {
        for (cGameLogic* logic = this; logic;) {
            if (logic->selectedObject)
                SetAlpha(logic->selectedObject, 1.0f);
            logic->selectedItem.clear();
            cLocationForm* open =
                logic->location->sublocations ? logic->location->sublocations->openSublocation : nullptr;
            logic = open ? open->logic.get() : nullptr;
        }
        return;
    }
    // The resolved object is hidden with alpha 0 while it is carried. A name that resolves to
    // nothing still selects the item.
    cGameObject* object = ResolveObjectPathFrom(name, location);
    SelectInventoryItem(name);
    selectedObject = object;
    if (object)
        SetAlpha(object, 0.0f);
    selectedItem = name;
}

void cGameLogic::Start() {
    std::string* music = ProfileVariable(location->name + ".music");
    // An i-spy location always gets "music_ispy_1". A top-level location with no music gets
    // "track01karvel". Without the profile variable, nothing changes.
    if (music) {
        if (location->name.find("ispy") != std::string::npos)
            *music = "music_ispy_1";
        else if (!location->parentLocation && music->empty())
            *music = "track01karvel";
    }
    // The tooltip rule is reapplied and each colour reset to opaque white, which also undoes the
    // alpha 0 left by a selection.
    for (cGameObject* object : sceneObjects) {
        const bool shown = IsTrue(object, "tooltip");
        object->properties.SetProperty("click_enable", shown ? "true" : "false");
        object->properties.active = shown;
        object->transform.SetLocalColour(cColor{1.0f, 1.0f, 1.0f, 1.0f});
    }
    for (cLocationObject* object : locationObjects)
        object->properties.SetProperty("click_enable", "true");
    // Close-ups start before this location's own animations, fader and scenario.
    if (location->sublocations)
        for (cLocationForm* sub : location->sublocations->sublocationForms)
            sub->logic->Start();
    if (location == currentLocationForm) {
        location->modelAnimation.Play("start");
        location->animation.Play("start");
    }
    if (location->fader) {
        location->fader->FinishAll();
        location->fader->ClearWaits();
    }
    if (runner.scenario)
        runner.scenario->SelectState("startup");
    // Threads are dropped, then one runner update runs from the "startup" state.
    runner.threads.clear();
    runner.Update();
}

void cGameLogic::OnShow() {
    cursorDelay = 0.5f;
    lensTarget = false;
    clickThisFrame = false;
    clickedName.clear();
    // With a close-up open, the saved remarks are restored and nothing else happens: no "on_show"
    // event and no scenario step.
    if (location->sublocations && location->sublocations->openSublocation) {
        ShowRestoredDialogues();
        return;
    }
    FireEvent("on_show");
    runner.RunOnRun();
    runner.Update();
}

void cGameLogic::ShowRestoredDialogues() {
    // A remark of this location said over its open close-up as the game was saved: the scenario is not stepped until
    // the close-up closes, but the remark was on the screen over it and comes back there, not later out of place.
    for (const auto& thread : runner.threads)
        for (const cScenarioThread::Frame& frame : thread->frames)
            if (auto* dialog = dynamic_cast<cDialog*>(frame.current); dialog && dialog->processing && !dialog->shown)
                dialog->Start();
}

bool cGameLogic::LoadThreadsOrStart() {
    // Returns true only when the saved threads loaded. Otherwise the location starts fresh and
    // false is returned.
    if (currentGameProfile && currentGameProfile->LoadScenarioThreads(location->name, runner))
        return true;
    // A record without threads is not a location's save: it holds variables another location's script set before
    // this one was ever entered (a save read back marks every record stored). The location starts as new, and the
    // game goes on.
    cLocationRecord* record = currentGameProfile ? currentGameProfile->FindRecord(location->name) : nullptr;
    const bool savedThreads = record && record->threadData.GetSize() > 0;
    // The profile and inventory are reset only for the current location, and only when its record
    // held thread data that failed to load.
    if (location == currentLocationForm && savedThreads) {
        // Threads that do not fit the scenario cannot be trusted with the rest of the game either: it starts anew.
        KLOG(kLogWarning, "the saved threads of %s do not load: the game starts anew", location->name.c_str());
        if (currentGameProfile)
            currentGameProfile->Reset();
        if (gamePanel && gamePanel->inventoryPanel)
            gamePanel->inventoryPanel->Clear();
    }
    Start();
    return false;
}

void cGameLogic::OnHide() {
    // Hiding the location deselects the item through the whole chain of close-ups.
    SelectItem(std::string());
}
