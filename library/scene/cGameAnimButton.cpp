// The "anim_button" object type.
#include "scene/cGameAnimButton.h"

#include "framework/cInputManager.h"
#include "scene/cSceneManager.h"
#include "sound/cSoundPlayer.h"

// The three event slots are looked up once and kept as pointers. The click sound defaults to
// "button_click", while selectSound stays unassigned until the "select_snd" property names one.
cGameAnimButton::cGameAnimButton(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent), onClick(GetEventSlot("on_click")), onMouseDown(GetEventSlot("on_mouse_down")),
      onMouseUp(GetEventSlot("on_mouse_up")) {
    clickSound.AssignSound("button_click");
    // The base model pointer is aimed at the member meshModel. The destructor nulls it again.
    model = &meshModel;
    meshModel.AttachToOwner(this);
    // Setting the "click_snd" or "select_snd" text property reassigns the matching sound through
    // these setters.
    properties.map.AddCallback("click_snd", this, &cGameAnimButton::SetClickSound);
    properties.map.AddCallback("select_snd", this, &cGameAnimButton::SetSelectSound);
}

// The sound handles are released before the members themselves are destroyed.
cGameAnimButton::~cGameAnimButton() {
    clickSound.Release();
    selectSound.Release();
    // model points at the member meshModel, so it is nulled here, before the members are destroyed
    // and before the base destructor runs.
    model = nullptr;
    transform.collision.Clear();
}

const char* cGameAnimButton::GetTypeName() {
    return "anim_button";
}

void cGameAnimButton::SetClickSound(const std::string& name) {
    clickSound.AssignSound(name);
}

void cGameAnimButton::SetSelectSound(const std::string& name) {
    selectSound.AssignSound(name);
}

// The order of the checks sets the priority: disabled, then pushed, then mouse_over, then normal.
// For example, an enabled button that is pushed while the pointer is over it shows "pushed".
void cGameAnimButton::UpdateLook() {
    const char* look = !properties.enabled ? "disabled" : pushed ? "pushed" : mouseOver ? "mouse_over" : "normal";
    if (modelAnimation.GetCurrentName() != look)
        modelAnimation.Play(look);
    if (animation.GetCurrentAnimationName() != look)
        animation.Play(look);
}

void cGameAnimButton::OnEnabledChanged() {
    UpdateLook();
}

bool cGameAnimButton::OnInput() {
    // Hover is decided by testing the local box against the local pick ray. The select sound and
    // the look change only on the frame the hover state flips.
    const bool hit = transform.localBox.IntersectsSegment(GetLocalPickRay());
    if (hit != mouseOver) {
        mouseOver = hit;
        // Entering plays the select sound. Leaving clears pushed but keeps armed, so a press can
        // still turn into a click if the pointer comes back before release.
        if (hit)
            cSoundPlayer::Instance()->PlaySound(selectSound, false, 0.0f);
        else
            pushed = false;
        // After leaving, pushed is always false, so the look refreshes. On entering, the look
        // refreshes only while the button is not pushed.
        if (!pushed)
            UpdateLook();
    }
    // The base input is handled after the hover update and before the button checks. Its result is
    // ignored.
    cGameObject::OnInput();
    const cButtonStates& mouse = cInputManager::Instance()->GetRecord(cInputManager::kMouse);
    // A press counts only while the pointer is over the button. It arms the click and returns
    // false, so a press never reports a click.
    if (mouseOver && mouse.WentDown(0)) {
        // The click sound is skipped when the button is already pushed.
        if (!pushed)
            cSoundPlayer::Instance()->PlaySound(clickSound, false, 0.0f);
        FireSlot(onMouseDown);
        pushed = true;
        armed = true;
        UpdateLook();
        return false;
    }
    // Any release ends the press, wherever the pointer is, and "on_mouse_up" fires even when no
    // click happens.
    if (mouse.WentUp(0)) {
        pushed = false;
        UpdateLook();
        bool clicked = false;
        // Example: press over the button (armed), move off (pushed cleared), move back, release.
        // The click fires because armed survived the detour.
        if (mouseOver && armed) {
            FireSlot(onClick);
            cSceneManager::Instance()->inputConsumed = true;
            clicked = true;
        }
        // Disarming on every release means a later release over the button needs a new press over
        // it to click.
        armed = false;
        FireSlot(onMouseUp);
        return clicked;
    }
    return false;
}
