// The strategy-guide window. Here: a form built from the scene of its name, made by its launcher.
#pragma once

#include "scene/forms/cGameForm.h"

class cStrategyGuideForm : public cGameForm {
public:
    cStrategyGuideForm(const std::string& name, cGameObject* parent);
};
