// The "anim_button" object: a push button whose looks are the animations named after its states; it hit-tests its
// box, fires no hover events and clicks only when released over itself.
#pragma once

#include "scene/controls/cGameButton.h"

class cGameAnimButton : public cGameButton {
public:
    // No select sound unless one is named.
    cGameAnimButton(const std::string& name, cGameObject* parent);

    const char* GetTypeName() override;
    // Plays "disabled", "pushed", "mouse_over" or "normal" unless it is already the current one.
    void UpdateLook() override;
    // The local box against the local pick ray.
    bool HitTest() override;
};
