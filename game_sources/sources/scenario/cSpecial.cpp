// The command of one-off tests and actions on the location: variables, counters, clicks, the mouse, calls, forms.
#include "sources/scenario/cSpecial.h"

#include "framework/cLog.h"
#include "framework/win32/cWin32Application.h"
#include "platform/Clock.h"
#include "scene/core/cGameObject.h"
#include "sources/framework/GamePanelLink.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationSound.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cIspyPanel.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/ScriptValues.h"
#include "sources/scenario/cCall.h"

#include <cstdlib>
#include <map>

namespace {

// How many arguments each action reads.
size_t ArgumentsNeeded(const std::string& action) {
    // An action missing from the table needs no arguments.
    static const std::map<std::string, size_t> needed = {
        {"output", 2},   {"set_var", 3},   {"click", 3},     {"play_movie", 1},  {"inc", 1}, {"dec", 1},
        {"run_form", 1}, {"stop_form", 1}, {"set_event", 1}, {"mouse_check", 1}, {"call", 1}};
    auto found = needed.find(action);
    return found == needed.end() ? 0 : found->second;
}

cInventoryPanel* Inventory() {
    return gamePanel ? gamePanel->inventoryPanel.get() : nullptr;
}

// A variable name with or without its leading "#".
std::string VariableName(const std::string& argument) {
    // Only one leading "#" is dropped.
    return !argument.empty() && argument.front() == '#' ? argument.substr(1) : argument;
}

cGameObject* FindObject(cCommand* command, const std::string& path) {
    // A command bound to a location resolves the path from that location. Otherwise the path is
    // resolved through the command's scope name.
    if (cLocationForm* location = command->BoundLocation())
        return ResolveObjectPathFrom(path, location);
    cResolvedPath resolved;
    ResolveObjectPath(path, resolved, ScopeNameOf(command));
    return resolved.object;
}

// A thread stands below the command: it succeeded, in this run or in the one the game was saved in (its status is
// not saved, so a game continued below a movie would otherwise hide every step after it).
bool RunsBelow(const cCommand* command) {
    // The whole subtree is searched, so a processing grandchild counts too.
    for (const cCommand* child : command->children)
        if (child->processing || RunsBelow(child))
            return true;
    return false;
}

} // namespace

double cSpecial::Now() {
    // The application clock is used when an application exists. Otherwise counter divided by
    // frequency gives seconds: 3,000,000 ticks at 1,000,000 Hz is 3.0.
    if (cWin32Application::Exists())
        return cWin32Application::Instance()->GetTime();
    return static_cast<double>(plat::QueryCounter()) / static_cast<double>(plat::QueryFrequency());
}

void cSpecial::Start() {
    // The result is cleared at each start, so children that match on it see only this run's
    // answer.
    result.clear();
}

const std::string& cSpecial::Action() const {
    static const std::string none;
    // An invalid item gives an empty action, which matches no branch in Update, so the command
    // returns 2.
    return item.valid ? item.name : none;
}

int32_t cSpecial::Update() {
    // Each update starts at 2. Branches set 1 when done and 0 while waiting. Actions that set
    // nothing, such as "select", "set_event" and a "click" short of its count, return 2.
    status = 2;
    const std::string& action = Action();
    cLocationForm* location = BoundLocation();
    cGameLogic* logic = location ? location->logic.get() : nullptr;
    if (action == "add_parent") {
        // Attaching did the work; the children run while the status still adds no hint steps.
        return 1;
    } else if (action == "output") {
        std::string value;
        // The second argument names the variable, with or without "#". Its value becomes the
        // "text" property of the object the first argument names.
        ReadVariable(this, VariableName(item.Argument(1)), value);
        if (cGameObject* object = FindObject(this, item.Argument(0)))
            object->properties.SetProperty("text", value);
        status = 1;
    } else if (action == "select") {
        // With an argument, the named item is selected through the location logic. With none, the
        // inventory's cursor item is cleared.
        if (!item.arguments.empty()) {
            if (logic)
                logic->SelectItem(item.Argument(0));
        } else if (cInventoryPanel* inventory = Inventory()) {
            inventory->ClearCursorItem();
        }
    } else if (action == "dont_drop") {
        if (cInventoryPanel* inventory = Inventory())
            inventory->justSelected = true;
        status = 1;
    } else if (action == "inc" || action == "dec") {
        const std::string name = VariableName(item.Argument(0));
        std::string value;
        if (ReadVariable(this, name, value))
            WriteVariable(this, name, std::to_string(std::atoi(value.c_str()) + (action == "inc" ? 1 : -1)));
        status = 1;
    } else if (action == "set_var") {
        if (cGameObject* object = FindObject(this, item.Argument(0))) {
            object->properties.SetProperty(item.Argument(1), item.Argument(2));
        } else {
            KLOG(kLogError, "Location '%s' error. Object '%s' not found", location ? location->name.c_str() : "",
                 item.Argument(0).c_str());
        }
        status = 1;
    } else if (action == "set_event") {
        const std::string& argument = item.Argument(0);
        std::string event = argument;
        // A "#" argument fires the value of the named variable. Because the event is cleared
        // first, an unreadable variable fires the empty event.
        if (!argument.empty() && argument.front() == '#') {
            event.clear();
            ReadVariable(this, argument.substr(1), event);
        }
        if (logic)
            logic->FireEvent(event);
    } else if (action == "click") {
        UpdateClick();
    } else if (action == "mouse_check") {
        cInventoryPanel* inventory = Inventory();
        // The answer is the text "true" or "false", for children that match on the result.
        result = inventory && inventory->selectedItem == item.Argument(0) ? "true" : "false";
        status = 1;
    } else if (action == "mouse_over") {
        UpdateMouseOver();
    } else if (action == "play_movie") {
        UpdatePlayMovie();
    } else if (action == "run_form") {
        // With a location, the named form is shown through its sub-location list.
        if (location)
            location->sublocations->Show(item.Argument(0));
        status = 1;
    } else if (action == "stop_form") {
        cSublocationList::Close(item.Argument(0));
        status = 1;
    } else if (action == "on_ispy_complete") {
        // The command is done only when the ispy panel reports a current list name; the end effect
        // plays then. Without the game panel the result stays empty and the command keeps
        // returning 2.
        result = gamePanel ? gamePanel->ispyPanel->GetCurrentListName() : std::string();
        if (!result.empty()) {
            status = 1;
            gamePanel->PlayEndEffect();
        }
    } else if (action == "call") {
        // The state call itself is made in Execute; reaching Update only completes the command.
        status = 1;
    } else if (action == "abort") {
        // Every thread except the stepped one is aborted, as in KillThreads.
        if (logic)
            logic->runner.KillThreads();
        status = 1;
    }
    return status;
}

void cSpecial::UpdatePlayMovie() {
    cLocationForm* location = BoundLocation();
    if (!location)
        return;
    // Status is set to 1 first, so a missing movie form ends the command instead of holding it.
    // Without a location the status stays 2.
    status = 1;
    cGameForm* movie = cSublocationList::Find(kMovieForm);
    if (!movie) {
        KLOG(kLogError, "Location '%s' error. Object '%s' not found", location->name.c_str(), kMovieForm);
        return;
    }
    // Idle or closed means not started yet: the form is opened with its movie, all sound and music
    // are suspended, a working game panel is hidden, and the command waits with status 0.
    if (movie->state == cGameForm::kIdle || movie->state == cGameForm::kClosed) {
        location->sublocations->Show(kMovieForm);
        movie->properties.SetProperty("movie", item.Argument(0));
        status = 0;
        location->ambience->SuspendAll();
        SuspendMusic(*location->ambience);
        if (gamePanel && gamePanel->GetState() == cGameForm::kWorking)
            ShowGamePanel(false);
    } else if (movie->properties.GetProperty("finished") == "true") {
        cSublocationList::Close(kMovieForm);
        ResumeMusic(*location->ambience);
        location->ambience->ResumeAll();
        ShowGamePanel(true);
    } else {
        // Still playing, so the command keeps waiting.
        status = 0;
    }
}

void cSpecial::UpdateClick() {
    cLocationForm* location = BoundLocation();
    const std::string clicked = location ? location->logic->clickedName : std::string();
    const double now = Now();
    // A gap longer than the window resets the count before this frame's click is counted. Example:
    // window 0.5, target 3, clicks on the target at 0.0, 0.3 and 0.6 reach 3 and complete; a pause
    // of 0.8 before the third click makes it count as 1.
    if (now - lastClickTime > clickWindow) {
        lastClickTime = now;
        clickCount = 0;
    }
    if (clicked == item.Argument(0)) {
        lastClickTime = now;
        // The count is not reset on reaching the target, so each later click on the target also
        // completes.
        if (++clickCount >= clickTargetCount)
            status = 1;
    } else if (!clicked.empty()) {
        // A click on anything else starts the count again.
        lastClickTime = now;
        clickCount = 0;
    }
}

void cSpecial::UpdateMouseOver() {
    // Hovering gives status 1 on every frame the pick ray hits an enabled target. Leaving after a
    // hover gives "mouse_leave" once and status 1.
    if (mouseOverTarget && IsClickEnabled(mouseOverTarget) && mouseOverTarget->HitTestPickRay()) {
        mouseOver = true;
        status = 1;
    } else if (mouseOver) {
        mouseOver = false;
        result = "mouse_leave";
        status = 1;
    }
}

void cSpecial::LoadItem(const XmlNode& element) {
    ReadScriptItem(element, item);
    // The argument count the action needs is checked against the item.
    CheckScriptItem(*this, item, ArgumentsNeeded(item.name));
    mouseOver = false;
    if (Action() == "click") {
        // Argument 2 is the window in seconds and argument 1 the click target count. atof and atoi
        // give 0 for non-numbers, so a target of 0 or 1 completes on the first click on the
        // target.
        clickWindow = static_cast<float>(std::atof(item.Argument(2).c_str()));
        clickTargetCount = std::atoi(item.Argument(1).c_str());
        lastClickTime = Now();
        clickCount = 0;
    }
}

void cSpecial::OnAttach() {
    cLocationForm* location = BoundLocation();
    const std::string& action = Action();
    if (action == "mouse_over") {
        // The target is resolved once at attach, and OnDetach clears it so no object pointer is
        // kept past detach.
        mouseOverTarget = FindObject(this, item.Argument(0));
    } else if (action == "run_form" || action == "stop_form") {
        // Both "run_form" and "stop_form" call RunForm at attach; they differ only in Update.
        cSublocationList::RunForm(item.Argument(0));
    } else if (action == "add_parent" && location) {
        // The second part of each argument pair is registered as a parent item of the location.
        for (const auto& argument : item.arguments)
            AddParentItem(argument.second, location);
    }
}

void cSpecial::OnDetach() {
    mouseOverTarget = nullptr;
}

int32_t cSpecial::Execute(cCommand*& running) {
    // Only a "call" that is not already processing takes the call path; every other case uses the
    // default execution.
    if (Action() != "call" || processing)
        return ExecuteDefault(running);
    // A blocked call returns 2 without calling the state.
    if (blocked)
        return 2;
    bool completed = false;
    // A state that completes at once answers for the command: its own Update and children do not run.
    return cCall::CallStateFor(this, item.Argument(0), running, completed);
}

bool cSpecial::IsIdle() {
    // "run_form" holds the command while the named form is modal.
    if (Action() == "run_form")
        return !cSublocationList::IsFormModal(item.Argument(0));
    return cCommand::IsIdle();
}

const char* cSpecial::GetTag() const {
    return "special";
}

void cSpecial::CollectHintSteps(cHintStep& parentStep) {
    const std::string& action = Action();
    // The answer is worked out now, and only children matching it add steps. hintVisited stays set
    // while they do.
    if (action == "mouse_check") {
        cInventoryPanel* inventory = Inventory();
        const std::string answer = inventory && inventory->selectedItem == item.Argument(0) ? "true" : "false";
        hintVisited = true;
        for (cCommand* child : children)
            if (child->MatchesResult(answer))
                child->CollectHintSteps(parentStep);
        hintVisited = false;
    } else if (action == "call") {
        // A "call" collects the steps of the state it names.
        cCall::CollectCalledSteps(this, item.Argument(0), parentStep);
    } else if (status == 1 || RunsBelow(this)) {
        cCommand::CollectHintSteps(parentStep);
    }
}
