// The "show" command.
#include "sources/scenario/cShow.h"

#include "sources/scenario/FadeItems.h"
#include "sources/scenario/ObjectCommandSupport.h"
#include "sources/scenario/cHintStep.h"

void cShow::Start() {
    // Every named object is shown using the fade mode and duration read when the command was
    // loaded.
    ShowObjects(this, names, true, fadeMode, fadeDuration, {".\\sources\\scenario\\commands\\items\\cShow", 63});
}

int32_t cShow::Update() {
    return 1;
}

void cShow::LoadItem(const XmlNode& element) {
    ReadFadeItem(element, fadeMode, fadeDuration, names);
}

// The command is idle only when AreObjectsShown reports every name as shown.
bool cShow::IsIdle() {
    return AreObjectsShown(this, names, true);
}

const char* cShow::GetTag() const {
    return "show";
}

void cShow::CollectHintSteps(cHintStep& parentStep) {
    // A kind 7 hint step is added for context, and the children's steps are collected under it
    // rather than directly under the parent.
    cCommand::CollectHintSteps(AddContextHintStep(parentStep, 7));
}

void cShow::Describe(std::string& text) {
    cCommand::Describe(text);
    DescribeNames(names, text);
}
