// The "hide" command.
#include "sources/scenario/cHide.h"

#include "sources/scenario/FadeItems.h"
#include "sources/scenario/ObjectCommandSupport.h"
#include "sources/scenario/cHintStep.h"

// Passes false to hide the names, using the fade mode and duration read from the items.
void cHide::Start() {
    ShowObjects(this, names, false, fadeMode, fadeDuration, {".\\sources\\scenario\\commands\\items\\cHide", 68});
}

int32_t cHide::Update() {
    return 1;
}

// Every item adds its names and sets the fade values.
void cHide::LoadItem(const XmlNode& element) {
    ReadFadeItem(element, fadeMode, fadeDuration, names);
}

// Only fade modes 2 and 3 make the command wait. With those modes, idleness follows
// AreObjectsShown called with false for the names.
bool cHide::IsIdle() {
    // Without a fade the objects are hidden at once.
    if (fadeMode != 2 && fadeMode != 3)
        return true;
    return AreObjectsShown(this, names, false);
}

const char* cHide::GetTag() const {
    return "hide";
}

// The children's steps are collected under a context step of kind 7.
void cHide::CollectHintSteps(cHintStep& parentStep) {
    cCommand::CollectHintSteps(AddContextHintStep(parentStep, 7));
}

// The base description comes first, then the hidden names.
void cHide::Describe(std::string& text) {
    cCommand::Describe(text);
    DescribeNames(names, text);
}
