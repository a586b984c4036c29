// An effect form: plays its "main" animation, stands still while another modal form takes the input, and closes
// at the animation's end or on a click or Escape once it has been up for 2 seconds.
#pragma once

#include "scene/forms/cModalForm.h"

class cResourceForm : public cModalForm {
public:
    // Built from the scene of its own name when it exists.
    cResourceForm(const std::string& name, cGameObject* parent);

    void PreInput() override;
    bool OnInput() override;
    int Update(float dt) override;
    void Show() override;
    void Hide() override;
    void SelectState(int32_t newState) override;
    bool TickWorking(float dt) override;

    bool keepOpen = false;
    float inputTimer = 0.0f;
    bool gotInput = false;
};
