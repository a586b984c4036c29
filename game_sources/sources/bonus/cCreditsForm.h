// The credits form over the main menu. Here: a modal form built from the scene "credits_scene".
#pragma once

#include "scene/forms/cModalForm.h"

class cCreditsForm : public cModalForm {
public:
    // Under the given parent, built from "credits_scene" when it exists.
    explicit cCreditsForm(cGameObject* parent);
};
