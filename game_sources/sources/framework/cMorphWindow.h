// The morph counter window: how many morphing objects the player has found; it closes itself after 4 s of
// working or at the first click.
#pragma once

#include "scene/forms/cGameForm.h"

class cMorphWindow : public cGameForm {
public:
    cMorphWindow(const std::string& name, cGameObject* parent);
    ~cMorphWindow() override;

    void OnLoaded() override;
    bool OnInput() override;
    int Update(float dt) override;
    void Show() override;
    void SelectState(int32_t newState) override;

    // Seconds in the working state.
    float openTime = 0.0f;
    // The object at "window/text", or null.
    cGameObject* textObject = nullptr;
};
