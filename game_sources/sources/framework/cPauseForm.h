// The "pause_game" form: shown while the window is inactive during play, and modal while it is up.
#pragma once

#include "scene/forms/cGameForm.h"

class cPauseForm : public cGameForm {
public:
    cPauseForm(const std::string& name, cGameObject* parent);

    // On the modal stack while appearing, working or disappearing; off it when idle or closed.
    void SelectState(int32_t newState) override;
};
