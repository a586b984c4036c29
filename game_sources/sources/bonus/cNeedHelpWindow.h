// The question, early in the game, whether the player wants help: its two answers set the help variable and the
// profile's hard-mode flag.
#pragma once

#include "scene/forms/cModalForm.h"

class cNeedHelpWindow : public cModalForm {
public:
    // Built from the scene "select_level".
    cNeedHelpWindow(const std::string& name, cGameObject* parent);

    static constexpr const char* kSceneName = "select_level";

    void OnYes(cGameObject* button);
    void OnNo(cGameObject* button);

private:
    void Answer(bool hardMode);
};
