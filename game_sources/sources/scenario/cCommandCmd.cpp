// The "command" command.
#include "sources/scenario/cCommandCmd.h"

#include "framework/cFrameworkUtils.h"
#include "framework/cFunctionDelegate.h"
#include "framework/cLog.h"
#include "framework/win32/cWin32Application.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cTextManager.h"
#include "scene/core/cGameObject.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cMessageBoxOk.h"
#include "sources/bonus/cNeedHelpWindow.h"
#include "sources/framework/GamePanelLink.h"
#include "sources/framework/LocationLinks.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationPopups.h"
#include "sources/framework/cLocationSound.h"
#include "sources/framework/cPressKeyForm.h"
#include "sources/framework/cResourceForm.h"
#include "sources/framework/cScreenFade.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cInventorySlot.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/ScriptValues.h"
#include "sources/scenario/cHintContext.h"
#include "sources/scenario/cHintStep.h"

#include <algorithm>
#include <map>

namespace {

// The minimum argument count CheckScriptItem checks for each action; an action not listed needs
// none, and "help" needs three.
size_t ArgumentsNeeded(const std::string& action) {
    static const std::map<std::string, size_t> needed = {{"event", 1},         {"comics", 1},       {"movie", 1},
                                                         {"add_to_cursor", 1}, {"exit_to_root", 1}, {"cursor", 1},
                                                         {"help", 3}};
    auto found = needed.find(action);
    return found == needed.end() ? 0 : found->second;
}

// A word not in the table gives 8, the same kind a "hint" item without arguments gets.
int32_t HintKind(const std::string& word) {
    static const std::map<std::string, int32_t> kinds = {{"use", 0},      {"kp", 2},    {"ispy", 3},
                                                         {"location", 5}, {"fake", 12}, {"disable_active", 14}};
    auto found = kinds.find(word);
    return found == kinds.end() ? 8 : found->second;
}

// The innermost open location form whose tree holds the object.
cLocationForm* OwnerForm(cGameObject* object) {
    for (cGameObject* up = object; up; up = up->node.parent)
        if (auto* form = dynamic_cast<cLocationForm*>(up))
            return form;
    return nullptr;
}

cLocationPopups* TopPopups() {
    return currentLocationForm ? currentLocationForm->popups.get() : nullptr;
}

void SetAmbient(cLocationForm* location, bool on) {
    if (location)
        location->ambience->active = on;
}

// The beta-test box's handler: asks the application to quit when one exists.
void QuitAfterBetaTest(cGameObject*) {
    if (cWin32Application::Exists())
        cWin32Application::Instance()->RequestQuit();
}

std::u16string Text(const char* id) {
    return cTextManager::Instance()->GetText(id);
}

} // namespace

// A damaged item (valid false) gives the empty name, which matches no action below, so Start does
// nothing and Update returns 1.
const std::string& cCommandCmd::Action() const {
    static const std::string none;
    return item.valid ? item.name : none;
}

// Each item overwrites item, so only the last one acts, while hint, stopHint and cursorHint stay
// set once any item set them. A "cursor" item counts only when valid.
void cCommandCmd::LoadItem(const XmlNode& element) {
    ReadScriptItem(element, item);
    CheckScriptItem(*this, item, ArgumentsNeeded(item.name));
    if (item.name == "hint") {
        hint = true;
        hintKind = item.arguments.empty() ? 8 : HintKind(item.Argument(0));
    } else if (item.name == "stop_hint") {
        stopHint = true;
    } else if (item.name == "cursor" && item.valid) {
        cursorHint = true;
        cursorTarget = item.Argument(0);
    }
}

// Comics and movies are registered with the popups of the current location form, which may differ
// from the bound location; the need-help window is registered once under kNeedHelpName and found
// by that name afterwards.
void cCommandCmd::OnAttach() {
    const std::string& action = Action();
    cLocationForm* location = BoundLocation();
    if (action == "comics") {
        if (cLocationPopups* popups = TopPopups())
            popups->AddComic(item.Argument(0));
    } else if (action == "movie") {
        if (cLocationPopups* popups = TopPopups())
            popups->AddEffect(item.Argument(0));
    } else if (action == "ask_need_help" && location && !cSublocationList::Find(kNeedHelpName)) {
        // Without its scene the window would be an empty modal form that nobody can answer.
        cResourceHandle scene;
        scene.AssignScene(cNeedHelpWindow::kSceneName);
        if (scene)
            cSublocationList::Register(new cNeedHelpWindow(kNeedHelpName, location));
    }
}

// Dropping both pointers means a command still processing after a later attach shows its comic or
// movie again in Update and opens the need-help window anew.
void cCommandCmd::OnDetach() {
    shownPopup = nullptr;
    needHelpWindow = nullptr;
}

// Once the need-help window stops showing, the command reports idle itself without asking the
// parent.
bool cCommandCmd::IsIdle() {
    if (Action() == "ask_need_help" && needHelpWindow)
        return !cLocationPopups::IsShowing(needHelpWindow);
    return cCommand::IsIdle();
}

int32_t cCommandCmd::Execute(cCommand*& running) {
    if (item.name == "hint" && item.arguments.size() >= 2)
        return 2;
    return ExecuteDefault(running);
}

// Example: "gpanel:menu\ok" looks up "menu/ok" under the game panel, while "door" or "loc:door" is
// resolved as an object path in this command's scope; backslashes become slashes only for the
// panel and inventory prefixes.
cGameObject* cCommandCmd::ResolveTarget(const std::string& text) {
    const size_t colon = text.find(':');
    const std::string prefix = colon == std::string::npos ? std::string() : text.substr(0, colon);
    std::string path = colon == std::string::npos ? text : text.substr(colon + 1);
    if (prefix.empty() || prefix == "loc") {
        cResolvedPath resolved;
        ResolveObjectPath(path, resolved, ScopeNameOf(this));
        return resolved.object;
    }
    std::replace(path.begin(), path.end(), '\\', '/');
    if (prefix == "gpanel")
        return gamePanel ? gamePanel->node.FindByPath(path) : nullptr;
    if (prefix == "inventory")
        return gamePanel ? gamePanel->inventoryPanel->FindSlot(path) : nullptr;
    return nullptr;
}

void cCommandCmd::Start() {
    const std::string& action = Action();
    cLocationForm* location = BoundLocation();
    if (action == "show_panel") {
        ShowGamePanel(true);
    } else if (action == "hide_panel") {
        if (gamePanel && gamePanel->GetState() == 2)
            ShowGamePanel(false);
    } else if (action == "finish_game") {
        if (!currentGameProfile)
            return;
        // In ce_mode only ce_finished is set; otherwise game_finished is recorded in the variable
        // and in the profile. ce_mode is switched on in both cases, so a later finish_game records
        // ce_finished.
        if (currentGameProfile->GetVariable("global.ce_mode") == "true") {
            currentGameProfile->GetVariable("global.ce_finished") = "true";
        } else {
            currentGameProfile->GetVariable("global.game_finished") = "true";
            currentGameProfile->gameFinished = true;
        }
        currentGameProfile->GetVariable("global.ce_mode") = "true";
        cScreenFade::Instance()->StartExit();
    } else if (action == "back_mmenu") {
        cScreenFade::Instance()->StartExit();
    } else if (action == "event") {
        // With one argument the event goes to the bound location's logic; with two it goes to the
        // location form holding the resolved object, and nothing fires when the object or that
        // form is not found.
        if (item.arguments.size() < 2) {
            if (location)
                location->logic->FireEvent(item.Argument(0));
            return;
        }
        cResolvedPath resolved;
        ResolveObjectPath(item.Argument(1), resolved, ScopeNameOf(this));
        if (cLocationForm* owner = resolved.object ? OwnerForm(resolved.object) : nullptr)
            owner->logic->FireEvent(item.Argument(0));
    } else if (action == "fly_start") {
        if (!location)
            return;
        std::vector<cGameObject*> found;
        if (!item.arguments.empty())
            FindObjectsByName(location, item.Argument(0), found);
        // The first match becomes the clicked object; no argument or no match clears it.
        location->logic->clickedObject = found.empty() ? nullptr : found.front();
    } else if (action == "beta_test") {
        // The shared OK box's text is given font 62 before the box is shown.
        if (g_messageBoxOk)
            if (cGameObject* text = g_messageBoxOk->node.FindByPath("window_profile_small/text_window"))
                text->properties.SetProperty("font_id", "62");
        ShowOkBoxWithHandler(Text("exit_title"), Text("beta_test"), MakeFunctionDelegate(&QuitAfterBetaTest));
    } else if (action == "comics" || action == "movie") {
        // Ambience is turned off while the popup shows and Update turns it back on once the popup
        // is gone. A missing popup is only logged, and shownPopup stays null.
        SetAmbient(location, false);
        cLocationPopups* popups = TopPopups();
        shownPopup = !popups              ? nullptr
                     : action == "comics" ? static_cast<cGameForm*>(popups->ShowComic(item.Argument(0)))
                                          : static_cast<cGameForm*>(popups->PlayEffect(item.Argument(0)));
        if (!shownPopup)
            KLOG(kLogError, "Location '%s' error. Object '%s' not found", location ? location->name.c_str() : "",
                 item.Argument(0).c_str());
    } else if (action == "add_to_cursor") {
        AttachObjectToCursor(item.Argument(0), location);
    } else if (action == "remove_cursor") {
        DetachObjectFromCursor(item.Argument(0), location);
    } else if (action == "enable_mouse") {
        const std::string& value = item.Argument(0);
        if (cGameCursorManager* cursor = GameCursorManager(); cursor && (value == "true" || value == "false"))
            cursor->SetMouseEnabled(value == "true");
    } else if (action == "clear_inventory_cursor") {
        if (gamePanel)
            gamePanel->inventoryPanel->ClearCursorItem();
    } else if (action == "combine") {
        if (!gamePanel)
            return;
        // The parts, whatever of them is held, are taken; the result is given once any part was held.
        std::string parts;
        // Argument 0 names the result and the rest are parts: arguments (key, a, b) log "'key'
        // made by combine of a, b".
        for (size_t i = 1; i < item.arguments.size(); ++i)
            parts += (parts.empty() ? "" : ", ") + item.arguments[i].second;
        KLOG(kLogInfo, "Inventory: '%s' made by combine of %s", item.Argument(0).c_str(), parts.c_str());
        gamePanel->inventoryPanel->Combine(item.arguments);
    } else if (action == "exit_to_root") {
        // closeToTop takes the truth of argument 0, and is set only while the scenario is bound to
        // a location.
        if (location)
            location->closeToTop = IsTrueString(item.Argument(0));
    }
}

int32_t cCommandCmd::Update() {
    const std::string& action = Action();
    cLocationForm* location = BoundLocation();
    // Waiting with no popup held: the wait was restored (a loaded game, or the scenario bound again) and the popup
    // went with the run that showed it. Shown anew, or the player would never see it and the script would skip it.
    if (processing && !shownPopup && (action == "comics" || action == "movie"))
        Start();
    // While the popup shows the command waits with 0; the first Update after it is gone restores
    // ambience and finishes with 1, so the children run.
    if (shownPopup) {
        if (cLocationPopups::IsShowing(shownPopup))
            return 0;
        shownPopup = nullptr;
        SetAmbient(location, true);
        return 1;
    }
    // back_mmenu finishes with 3, so its children never run.
    if (action == "back_mmenu")
        return 3;
    // The window is shown on the first Update and polled by name afterwards; when it cannot be
    // shown the error is logged and the command finishes with 1, so the children still run.
    if (action == "ask_need_help") {
        if (!needHelpWindow) {
            needHelpWindow = location ? location->sublocations->Show(kNeedHelpName) : nullptr;
            if (needHelpWindow)
                return 0;
            KLOG(kLogError, "Location '%s' error. Object '%s' not found", location ? location->name.c_str() : "",
                 kNeedHelpName);
            return 1;
        }
        if (location && location->sublocations->IsFormRunning(kNeedHelpName))
            return 0;
        needHelpWindow = nullptr;
        return 1;
    }
    if (action == "help") {
        // The tip waits while the location is still appearing or another tip is up; it is then
        // shown once, with the optional fourth argument as a second target, and the command
        // finishes.
        if ((location && location->state == cGameForm::kAppear) || (helpManager && helpManager->tipShown))
            return 0;
        if (helpManager)
            helpManager->ShowTip(item.Argument(0), item.Argument(1), ResolveTarget(item.Argument(2)),
                                 item.arguments.size() >= 4 ? ResolveTarget(item.Argument(3)) : nullptr);
        return 1;
    }
    // Every other action, and a comic or movie that could not be shown, finishes here with 1.
    return 1;
}

const char* cCommandCmd::GetTag() const {
    return "command";
}

// A hint item adds its own step and the children's steps nest under it; a cursor item adds a
// kind-15 step beside it; stop_hint keeps the children out of the hints entirely.
void cCommandCmd::CollectHintSteps(cHintStep& parentStep) {
    cHintStep* parent = &parentStep;
    if (hint) {
        const bool targeted = item.arguments.size() >= 2;
        // Two or more arguments target argument 1 with the hint context's item name; otherwise the
        // target and item are empty. The position always comes from the hint context.
        parent = &parentStep.subSteps.emplace_back(item.arguments.empty() ? 8 : hintKind,
                                                   targeted ? item.Argument(1) : std::string(), hintContext.position,
                                                   targeted ? hintContext.itemName : std::string());
    }
    if (cursorHint) {
        cHintStep& step = parentStep.subSteps.emplace_back();
        step.Init();
        step.kind = 15;
        step.target = cursorTarget;
        // The hint step may have moved with the new one.
        if (hint)
            parent = &parentStep.subSteps[parentStep.subSteps.size() - 2];
    }
    if (!stopHint)
        cCommand::CollectHintSteps(*parent);
}
