// The "radio" object type.
#include "scene/controls/cGameRadio.h"

#include "framework/cInputManager.h"
#include "scene/core/GameObjectUtils.h"

cGameRadio::cGameRadio(const std::string& name, cGameObject* parent) : cGameCheckbox(name, parent) {
    // The "radio" and "checked" names both go to this SetChecked. The siblings receive "radio" =
    // "false" through it.
    properties.map.BindBoolCallbacks("checked", this, &cGameCheckbox::IsChecked, &cGameRadio::SetChecked);
    properties.map.BindBoolCallbacks("radio", this, &cGameCheckbox::IsChecked, &cGameRadio::SetChecked);
}

const char* cGameRadio::GetTypeName() {
    return "radio";
}

void cGameRadio::SetChecked(bool value) {
    if (value == checked)
        return;
    checked = value;
    if (value)
        SetPropertyOnSiblings(this, "radio", "false");
    UpdateLook();
    // on_click fires on every change, including unchecking through a sibling's write. One click in
    // a group can therefore fire here and on the sibling that was checked.
    FireSlot(onClick);
}

bool cGameRadio::OnInput() {
    if (TrackPointer(!checked))
        return false;
    // A release checks only when a press was recorded (pushed).
    if (cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentUp(0) && pushed) {
        pushed = false;
        SetChecked(true);
    }
    return false;
}
