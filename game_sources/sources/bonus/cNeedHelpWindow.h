// The early question whether the player wants help: both answers turn the help tips on; "no" also chooses the hard
// mode, in which the hint button does not recharge by itself.
#pragma once

#include "scene/forms/cModalForm.h"

#include <string>

class cNeedHelpWindow : public cModalForm {
public:
    // The question's scene.
    static constexpr const char* kSceneName = "select_level";

    // Built from "select_level" under the parent (the command passes "difficultyMenu" and the location form).
    cNeedHelpWindow(const std::string& name, cGameObject* parent);

    void OnYes(cGameObject* control);
    void OnNo(cGameObject* control);

private:
    void Answer(bool hardMode);
};
