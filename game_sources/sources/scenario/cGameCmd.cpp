// The "game" command.
#include "sources/scenario/cGameCmd.h"

#include "framework/XmlNode.h"
#include "framework/cLog.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationPopups.h"
#include "sources/minigames/cMinigame.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cHintContext.h"
#include "sources/scenario/cHintStep.h"

// The minigame is looked up only when none is cached. OnDetach clears the cache, so a new binding
// looks it up again. A popup that is not a cMinigame fails the dynamic_cast and counts as not
// found.
void cGameCmd::Start() {
    reattached = false;
    if (!minigame && currentLocationForm)
        minigame = dynamic_cast<cMinigame*>(currentLocationForm->popups->GetMinigame(minigameName));
    if (!minigame) {
        // The script goes on as if the minigame were won.
        KLOG(kLogError, "Location '%s' error. Minigame '%s' not found",
             BoundLocation() ? BoundLocation()->name.c_str() : "", minigameName.c_str());
        return;
    }
    // The opening dialogue starts only when an argument was loaded and a location is bound.
    ClearTooltip();
    cLocationForm* location = BoundLocation();
    if (fullscreen)
        minigame->boundLocation = location;
    minigame->Show();
    if (!argument.empty() && location)
        minigame->StartDialog(location->name, argument);
}

// After a reattach, the minigame is shown again and put straight into the working state. Start
// clears the flag too, so a fresh run does not open it twice.
int32_t cGameCmd::Update() {
    if (reattached) {
        Start();
        if (minigame)
            minigame->SelectState(cGameForm::kWorking);
        reattached = false;
    }
    // With no minigame, the result is "win" at once.
    if (!minigame) {
        result = "win";
        return 1;
    }
    if (minigame->state == cGameForm::kAppear || minigame->state == cGameForm::kWorking)
        return 0;
    // Once the minigame has left the appear and working states, its result is copied, and the
    // location's clicked object is cleared.
    result = minigame->result;
    if (cLocationForm* location = BoundLocation())
        location->logic->clickedObject = nullptr;
    return 1;
}

// A "fullscreen" item only sets the flag. Any other item replaces the name and the dialogue, so
// the items "fullscreen" and "chess" open chess in full screen.
void cGameCmd::LoadItem(const XmlNode& element) {
    const std::string name = GetXmlAttribute(&element, "name", std::string());
    if (name == "fullscreen") {
        fullscreen = true;
        return;
    }
    minigameName = name;
    argument = GetXmlAttribute(&element, "arg", std::string());
}

void cGameCmd::OnAttach() {
    reattached = true;
}

void cGameCmd::OnDetach() {
    minigame = nullptr;
}

const char* cGameCmd::GetTag() const {
    return "game";
}

// The new step carries the position of the click target from the hint context, and the children's
// steps go beneath it.
void cGameCmd::CollectHintSteps(cHintStep& parentStep) {
    cHintStep& step = parentStep.subSteps.emplace_back(4, minigameName, hintContext.position, std::string());
    cCommand::CollectHintSteps(step);
}
