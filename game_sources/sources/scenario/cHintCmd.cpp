// The "hint" command.
#include "sources/scenario/cHintCmd.h"

#include "framework/XmlNode.h"
#include "sources/scenario/cHintContext.h"
#include "sources/scenario/cHintStep.h"

// Running the command does nothing, and Update finishes it at once.
void cHintCmd::Start() {
}

int32_t cHintCmd::Update() {
    return 1;
}

// Any other name leaves the kind unchanged, so a command without a known item keeps -1.
void cHintCmd::LoadItem(const XmlNode& element) {
    const std::string name = GetXmlAttribute(&element, "name", std::string());
    if (name == "disable_active")
        kind = 14;
    else if (name == "action")
        kind = 9;
    else if (name == "disable_hint")
        kind = 13;
}

const char* cHintCmd::GetTag() const {
    return "hint";
}

// The step has an empty target, together with the context's position and item. The children then
// add their steps under this new step.
void cHintCmd::CollectHintSteps(cHintStep& parentStep) {
    parentStep.subSteps.emplace_back(kind, std::string(), hintContext.position, hintContext.itemName);
    cCommand::CollectHintSteps(parentStep.subSteps.back());
}
