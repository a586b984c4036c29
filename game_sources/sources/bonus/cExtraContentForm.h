// The bonus-content window. Here: a form built from the scene of its name, made by its launcher.
#pragma once

#include "scene/forms/cGameForm.h"

class cExtraContentForm : public cGameForm {
public:
    cExtraContentForm(const std::string& name, cGameObject* parent);
};
