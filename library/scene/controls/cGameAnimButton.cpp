// The "anim_button" object type.
#include "scene/controls/cGameAnimButton.h"

// The base constructor assigned "button_select", so it is released here. strictRelease makes
// cGameButton's input skip the hover events and require the pointer over the button at release.
cGameAnimButton::cGameAnimButton(const std::string& name, cGameObject* parent) : cGameButton(name, parent) {
    selectSound.Release();
    strictRelease = true;
}

const char* cGameAnimButton::GetTypeName() {
    return "anim_button";
}

// The local box against the local pick ray replaces the base's pick-ray test.
bool cGameAnimButton::HitTest() {
    return transform.localBox.IntersectsSegment(GetLocalPickRay());
}

// Looks are shown by playing animations instead of the base's texture offsets.
void cGameAnimButton::UpdateLook() {
    const char* look = !properties.enabled ? "disabled" : pushed ? "pushed" : mouseOver ? "mouse_over" : "normal";
    if (modelAnimation.GetCurrentName() != look)
        modelAnimation.Play(look);
    if (animation.GetCurrentAnimationName() != look)
        animation.Play(look);
}
