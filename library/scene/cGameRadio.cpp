// The "radio" object type.
#include "scene/cGameRadio.h"

#include "framework/cInputManager.h"

// Both "checked" and "radio" share the checkbox getter and this class's setter, so writing either
// property goes through SetChecked.
cGameRadio::cGameRadio(const std::string& name, cGameObject* parent) : cGameCheckbox(name, parent) {
    properties.map.BindBoolCallbacks("checked", this, &cGameCheckbox::IsChecked, &cGameRadio::SetChecked);
    properties.map.BindBoolCallbacks("radio", this, &cGameCheckbox::IsChecked, &cGameRadio::SetChecked);
}

const char* cGameRadio::GetTypeName() {
    return "radio";
}

void cGameRadio::SetChecked(bool value) {
    // Returning early on an unchanged value ends the sibling writes. A sibling that is already
    // unchecked returns here without firing its onClick.
    if (value == checked)
        return;
    checked = value;
    // Only checking touches the siblings. Unchecking leaves them as they are.
    if (value && node.parent) {
        // A sibling's handler may change the children: walk a copy.
        const std::vector<cGameObject*> siblings = node.parent->node.children;
        // Each sibling except this one gets "radio" set to "false" through the property map.
        for (cGameObject* sibling : siblings)
            if (sibling != this)
                sibling->properties.map.SetText("radio", "false");
    }
    // The look is refreshed and onClick fires on both check and uncheck, after the siblings have
    // been updated.
    UpdateLook();
    FireSlot(onClick);
}

bool cGameRadio::OnInput() {
    // When TrackPointer returns true, nothing else is done this frame.
    if (TrackPointer(!checked))
        return false;
    // Checking needs a release while pushed. A release that was not preceded by a press on this
    // radio does nothing.
    if (cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentUp(0) && pushed) {
        // pushed is cleared before SetChecked, so the UpdateLook call inside it sees the released
        // state.
        pushed = false;
        SetChecked(true);
    }
    return false;
}
