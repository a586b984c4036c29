// Hint steps and the hint context.
#include "sources/scenario/cHintStep.h"

#include "sources/scenario/cHintContext.h"

// The target, item and position that commands copy into the steps they add; ResetHintStepDefaults
// empties them.
cHintContext hintContext;

void ResetHintStepDefaults() {
    hintContext.targetName.clear();
    hintContext.itemName.clear();
    hintContext.position = cVector3();
}

cHintStep::cHintStep(int32_t kind, const std::string& target, const cVector3& position, const std::string& text)
    : kind(kind), target(target), text(text), position(position) {
}

// The label and value are reset too and the children are dropped, so a reused root collects a
// fresh tree.
void cHintStep::Init() {
    kind = -1;
    target.clear();
    label.clear();
    text.clear();
    value = 0;
    subSteps.clear();
}

bool cHintStep::HasKind(int32_t wanted) const {
    if (kind == wanted)
        return true;
    for (const cHintStep& step : subSteps)
        if (step.HasKind(wanted))
            return true;
    return false;
}

// On no match, found is left as the caller set it, so callers must test the returned value.
bool cHintStep::FindKind(int32_t wanted, const cHintStep*& found) const {
    if (kind == wanted) {
        found = this;
        return true;
    }
    for (const cHintStep& step : subSteps)
        if (step.FindKind(wanted, found))
            return true;
    return false;
}
