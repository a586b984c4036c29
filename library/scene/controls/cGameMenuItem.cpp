// The "menu_item" object type.
#include "scene/controls/cGameMenuItem.h"

#include "framework/cInputManager.h"
#include "scene/core/GameObjectUtils.h"

cGameMenuItem::cGameMenuItem(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent), onClick(GetEventSlot("on_click")) {
    // model points at the textModel member of this same object, so the destructor resets it to
    // null before that member is destroyed.
    model = &textModel;
    textModel.AttachToOwner(this);
    textModel.BindTextProperties(true);
    // Both property names reach the same getter and setter. SetSelected writes "menu_select" =
    // "false" to the siblings, and that write lands in each sibling's SetSelected(false).
    properties.map.BindBoolCallbacks("checked", this, &cGameMenuItem::IsSelected, &cGameMenuItem::SetSelected);
    properties.map.BindBoolCallbacks("menu_select", this, &cGameMenuItem::IsSelected, &cGameMenuItem::SetSelected);
}

cGameMenuItem::~cGameMenuItem() {
    model = nullptr;
    transform.collision.Clear();
}

const char* cGameMenuItem::GetTypeName() {
    return "menu_item";
}

void cGameMenuItem::SetSelected(bool value) {
    // An unchanged value does nothing, so siblings that are already unselected ignore the group
    // write.
    if (value == checked)
        return;
    checked = value;
    if (value)
        SetPropertyOnSiblings(this, "menu_select", "false");
    // selection stays null until OnLoaded runs; OnLoaded then applies checked to it.
    if (selection)
        selection->properties.active = checked;
}

void cGameMenuItem::OnLoaded() {
    selection = node.FindChild("selection");
    if (selection)
        selection->properties.active = checked;
}

bool cGameMenuItem::OnInput() {
    const bool hit = transform.localBox.IntersectsSegment(GetLocalPickRay());
    if (hit != mouseOver) {
        mouseOver = hit;
        // Leaving the item cancels a press that started on it.
        if (!hit)
            pushed = false;
    }
    const cButtonStates& mouse = cInputManager::Instance()->GetRecord(cInputManager::kMouse);
    if (mouseOver && mouse.WentDown(0)) {
        pushed = true;
        return false;
    }
    // The release is judged by mouseOver alone; pushed is only reset here.
    if (mouse.WentUp(0)) {
        pushed = false;
        if (mouseOver) {
            SetSelected(true);
            FireSlot(onClick);
        }
    }
    return false;
}
