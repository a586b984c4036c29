// The "state" command.
#include "sources/scenario/cStateCmd.h"

#include "framework/XmlNode.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cHintContext.h"
#include "sources/scenario/cHintStep.h"
#include "sources/scenario/cScenarioRunner.h"

// A command with no scope, or a scope without a runner, switches nothing. Otherwise the switch
// happens when the command starts, not when it is loaded or updated.
void cStateCmd::Start() {
    if (cScenarioRunner* runner = scope ? scope->GetRunner() : nullptr)
        runner->SwitchState(stateName);
}

int32_t cStateCmd::Update() {
    return 3;
}

void cStateCmd::LoadItem(const XmlNode&) {
}

const char* cStateCmd::GetTag() const {
    return "state";
}

bool cStateCmd::Load(const XmlNode& element) {
    // A missing "name" leaves stateName empty, and Start passes that empty name to SwitchState as
    // it is.
    stateName = GetXmlAttribute(&element, "name", std::string());
    return cCommand::Load(element);
}

void cStateCmd::CollectHintSteps(cHintStep& parentStep) {
    // hintVisited stays true only while this command's children are walked, and is cleared once
    // they have added their steps.
    hintVisited = true;
    parentStep.subSteps.emplace_back(11, stateName, hintContext.position, std::string());
    // The reference stays valid because the children add their steps to step.subSteps, never to
    // parentStep.subSteps.
    cHintStep& step = parentStep.subSteps.back();
    for (cCommand* child : children)
        child->CollectHintSteps(step);
    hintVisited = false;
}
