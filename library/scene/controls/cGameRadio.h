// The "radio" object: a toggle that unchecks the other radio buttons under the same parent when it is checked.
#pragma once

#include "scene/controls/cGameCheckbox.h"

class cGameRadio : public cGameCheckbox {
public:
    cGameRadio(const std::string& name, cGameObject* parent);

    // The check rule: a press counts only while unchecked, the release checks.
    bool OnInput() override;
    const char* GetTypeName() override;

    // Checking sets "radio" to "false" on every sibling; fires "on_click" when the value changes.
    void SetChecked(bool value);
};
