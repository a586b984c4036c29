// The pause form's modal states.
#include "sources/framework/cPauseForm.h"

cPauseForm::cPauseForm(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {
}

void cPauseForm::SelectState(int32_t newState) {
    // Modality is set from the new state before the base switches to it.
    SetModal(newState == kAppear || newState == kWorking || newState == kDisappear);
    cGameForm::SelectState(newState);
}
