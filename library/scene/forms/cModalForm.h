// A form that takes the whole scene's input while it is shown: it sits on top of the modal stack from Show until
// Hide.
#pragma once

#include "scene/forms/cGameForm.h"

class cModalForm : public cGameForm {
public:
    cModalForm(const std::string& name, cGameObject* parent);

    void Show() override;
    // Leaves the modal stack at once, so the objects below take input during the disappear phase.
    void Hide() override;
};
