// The "switch_variable" command.
#include "sources/scenario/cSwitchVariable.h"

#include "framework/XmlNode.h"
#include "sources/scenario/ScriptValues.h"

void cSwitchVariable::Start() {
    // result holds the value at start time. Update then returns 1, so the children whose filter
    // matches it are evaluated.
    ReadVariable(this, variableName, result);
}

int32_t cSwitchVariable::Update() {
    return 1;
}

void cSwitchVariable::LoadItem(const XmlNode& element) {
    variableName = GetXmlAttribute(&element, "name", std::string());
}

const char* cSwitchVariable::GetTag() const {
    return "switch_variable";
}

void cSwitchVariable::CollectHintSteps(cHintStep& parentStep) {
    // The variable is read again here, so hints follow its current value rather than the one read
    // at Start. Only the matching children add steps, and they add them directly to the parent.
    ReadVariable(this, variableName, result);
    for (cCommand* child : children)
        if (child->MatchesResult(result))
            child->CollectHintSteps(parentStep);
}

void cSwitchVariable::Describe(std::string& text) {
    cCommand::Describe(text);
    // Example: a variable named door makes the base text end in "(door)".
    text += "(" + variableName + ")";
}
