// The credits over the main menu: a modal form that plays "movie_credits", switches the menu behind it off while it
// works, and closes on a click or at the clip's end, deleting itself.
#pragma once

#include "scene/forms/cModalForm.h"

class cCreditsForm : public cModalForm {
public:
    // Under the default camera, built from "credits_scene" when it exists; the window behind is not owned.
    explicit cCreditsForm(cGameObject* windowBehind);

    bool OnInput() override;
    void Show() override;
    void SelectState(int32_t newState) override;

    cGameObject* windowBehind = nullptr;
};
