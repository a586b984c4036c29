// A minigame form. Here: the form built from the scene resource of the minigame's name.
#pragma once

#include "scene/forms/cGameForm.h"

class cMinigame : public cGameForm {
public:
    cMinigame(const std::string& name, cGameObject* parent);
};
