// The popup form: its close button, its modality and the panel kept in under "ispy_complete".
#include "sources/framework/cPopupForm.h"

#include "framework/cMemberDelegate.h"
#include "sources/framework/LocationLinks.h"

void KeepPanelShownFor(const cGameForm* form) {
    // The name must match exactly.
    if (form->name == "ispy_complete")
        KeepGamePanelIn();
}

cPopupForm::cPopupForm(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {
}

cPopupForm::~cPopupForm() = default;

void cPopupForm::OnLoaded() {
    cGameForm::OnLoaded();
    // Looked up after the base has loaded the node; without a close button the form never becomes
    // modal.
    closeButton = node.FindByPath("form/close");
    if (closeButton)
        closeButton->SetEventHandler("on_click", MakeDelegate(this, &cPopupForm::OnCloseClicked));
}

void cPopupForm::OnCloseClicked(cGameObject*) {
    Hide();
}

int cPopupForm::Update(float dt) {
    KeepPanelShownFor(this);
    return cGameForm::Update(dt);
}

void cPopupForm::Show() {
    cGameForm::Show();
    // Modal only when the form has a close button; the base Show runs first.
    SetModal(closeButton != nullptr);
}

void cPopupForm::SelectState(int32_t newState) {
    cGameForm::SelectState(newState);
    // Modality is dropped after the base has switched to any of these states.
    if (newState == kIdle || newState == kDisappear || newState == kClosed)
        SetModal(false);
}
