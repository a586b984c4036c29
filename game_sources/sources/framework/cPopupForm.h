// The generic popup of a location: a form that is modal while it has a close button "form/close".
#pragma once

#include "scene/forms/cGameForm.h"

class cPopupForm : public cGameForm {
public:
    cPopupForm(const std::string& name, cGameObject* parent);
    ~cPopupForm() override;

    void OnLoaded() override;
    int Update(float dt) override;
    void Show() override;
    void SelectState(int32_t newState) override;

    // The object at "form/close", whose click hides the form; null when absent.
    cGameObject* closeButton = nullptr;

private:
    void OnCloseClicked(cGameObject* button);
};

// "ispy_complete" keeps the in-game panel in while it is open.
void KeepPanelShownFor(const cGameForm* form);
