// A comic page: its "show" animation is cut into panels, each click jumps to the next panel, then the prompt
// "press_any_key" fades in and the next click once it is shown closes the page. Presses in the page's first moment
// are let go.
#pragma once

#include "scene/forms/cModalForm.h"

class cGameText;

class cPressKeyForm : public cModalForm {
public:
    // Built from the scene of its own name; the prompt hangs under the child "root" (under the form without one).
    cPressKeyForm(const std::string& name, cGameObject* parent);

    bool OnInput() override;
    int Update(float dt) override;
    void Show() override;

    bool keepOpen = false;
    // Not owned: part of the tree.
    cGameText* promptText = nullptr;
    float panelLength = 0.0f;
    float promptTimer = 0.0f;
    bool promptShown = false;
    bool startShow = false;
    // Counts down the first moment of the working page, in which presses are let go.
    float ignorePressesTimer = 0.0f;
};
