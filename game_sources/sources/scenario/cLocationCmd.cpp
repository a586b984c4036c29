// The "location" command.
#include "sources/scenario/cLocationCmd.h"

#include "framework/XmlNode.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cScreenFade.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/ScriptValues.h"
#include "sources/scenario/cHintContext.h"
#include "sources/scenario/cHintStep.h"

// A name starting with "#" is a variable: "#next_room" reads the variable "next_room", and the
// result stays empty if nothing is read. Other names are used as they are.
std::string cLocationCmd::Destination() {
    std::string next = locationName;
    if (!next.empty() && next.front() == '#') {
        next.clear();
        ReadVariable(this, locationName.substr(1), next);
    }
    return next;
}

// The form's exitToRoot is set before the change is queued on the screen fade with the scope's
// location and the entry argument.
void cLocationCmd::Start() {
    if (currentLocationForm)
        currentLocationForm->exitToRoot = exitToRoot;
    cScreenFade::SetPendingLocation(Destination(), scope ? scope->location : nullptr, entryArgument);
}

// Returns 3 on every call, where the check commands return 1.
int32_t cLocationCmd::Update() {
    return 3;
}

// "exit_to_root" only sets the flag. Any other non-empty name replaces the destination and its
// "arg", so the last such item wins. Empty names are ignored.
void cLocationCmd::LoadItem(const XmlNode& element) {
    const std::string name = GetXmlAttribute(&element, "name", std::string());
    if (name == "exit_to_root") {
        exitToRoot = true;
    } else if (!name.empty()) {
        locationName = name;
        entryArgument = GetXmlAttribute(&element, "arg", std::string());
    }
}

const char* cLocationCmd::GetTag() const {
    return "location";
}

// The kind-5 step, with the destination as its text, is what HintStepToActions turns into a
// location move; the children's steps nest under it.
void cLocationCmd::CollectHintSteps(cHintStep& parentStep) {
    // A destination read from a variable is the location the way leads to now.
    cHintStep& step = parentStep.subSteps.emplace_back(5, hintContext.targetName, hintContext.position, Destination());
    cCommand::CollectHintSteps(step);
}
