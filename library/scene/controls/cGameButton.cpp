// The "button" object type.
#include "scene/controls/cGameButton.h"

#include "framework/cInputManager.h"
#include "scene/core/cSceneManager.h"
#include "sound/cSoundPlayer.h"

// All five event slots are looked up once. The click and select sounds get their defaults, which
// the "click_snd" and "select_snd" properties can later replace.
cGameButton::cGameButton(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent), onClick(GetEventSlot("on_click")), onMouseDown(GetEventSlot("on_mouse_down")),
      onMouseUp(GetEventSlot("on_mouse_up")), onMouseOver(GetEventSlot("on_mouse_over")),
      onMouseOut(GetEventSlot("on_mouse_out")) {
    clickSound.AssignSound("button_click");
    selectSound.AssignSound("button_select");
    model = &meshModel;
    meshModel.AttachToOwner(this);
    properties.map.AddCallback("click_snd", this, &cGameButton::SetClickSound);
    properties.map.AddCallback("select_snd", this, &cGameButton::SetSelectSound);
}

cGameButton::~cGameButton() {
    clickSound.Release();
    selectSound.Release();
    model = nullptr;
    transform.collision.Clear();
}

const char* cGameButton::GetTypeName() {
    return "button";
}

void cGameButton::SetClickSound(const std::string& name) {
    clickSound.AssignSound(name);
}

void cGameButton::SetSelectSound(const std::string& name) {
    selectSound.AssignSound(name);
}

// Each look is a quarter of the texture: normal (0, 0), hover (0.5, 0), pushed (0, 0.5), disabled
// (0.5, 0.5). With no model nothing is set.
void cGameButton::UpdateLook() {
    if (!model)
        return;
    if (!properties.enabled)
        model->SetTextureOffset(0.5f, 0.5f);
    else if (pushed)
        model->SetTextureOffset(0.0f, 0.5f);
    else if (mouseOver)
        model->SetTextureOffset(0.5f, 0.0f);
    else
        model->SetTextureOffset(0.0f, 0.0f);
}

// Only a button that loads disabled gets UpdateLook here.
void cGameButton::OnLoaded() {
    if (!properties.enabled)
        UpdateLook();
}

void cGameButton::OnEnabledChanged() {
    UpdateLook();
}

bool cGameButton::HitTest() {
    return HitTestPickRay();
}

// Same press-and-release logic as in the derived anim_button, plus the hover events and the
// wasOver rule.
bool cGameButton::OnInput() {
    // wasOver is the hover state before this frame's hit test. Example (non-strict): the pointer
    // leaves on the same frame the button is released; mouseOver becomes false, but wasOver is
    // true and armed is set, so the click still fires. With strictRelease, wasOver is false and
    // that click is lost.
    const bool wasOver = strictRelease ? false : mouseOver;
    const bool hit = HitTest();
    if (hit != mouseOver) {
        mouseOver = hit;
        if (hit) {
            cSoundPlayer::Instance()->PlaySound(selectSound, false, 0.0f);
            // The hover events fire only in non-strict mode. The select sound plays in both modes.
            if (!strictRelease)
                FireSlot(onMouseOver);
        } else {
            if (!strictRelease)
                FireSlot(onMouseOut);
            pushed = false;
        }
        if (!pushed)
            UpdateLook();
    }
    cGameObject::OnInput();
    const cButtonStates& mouse = cInputManager::Instance()->GetRecord(cInputManager::kMouse);
    // A press over the button plays the click sound unless it is already pushed, arms it and
    // returns false.
    if (mouseOver && mouse.WentDown(0)) {
        if (!pushed)
            cSoundPlayer::Instance()->PlaySound(clickSound, false, 0.0f);
        FireSlot(onMouseDown);
        pushed = true;
        armed = true;
        UpdateLook();
        return false;
    }
    // Every release clears pushed and refreshes the look, whether or not a click results.
    if (mouse.WentUp(0)) {
        pushed = false;
        UpdateLook();
        bool clicked = false;
        // The click also needs armed, which only a press over the button sets.
        if ((mouseOver || wasOver) && armed) {
            FireSlot(onClick);
            cSceneManager::Instance()->inputConsumed = true;
            clicked = true;
        }
        // Disarming on each release means a new press is needed for the next click.
        armed = false;
        // "on_mouse_up" fires after "on_click" and fires even when no click happened.
        FireSlot(onMouseUp);
        return clicked;
    }
    return false;
}
