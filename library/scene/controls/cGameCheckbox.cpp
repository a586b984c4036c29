// The "checkbox" object type.
#include "scene/controls/cGameCheckbox.h"

#include "framework/cInputManager.h"

cGameCheckbox::cGameCheckbox(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent), onClick(GetEventSlot("on_click")) {
    model = &meshModel;
    meshModel.AttachToOwner(this);
    properties.map.BindBoolCallbacks("checked", this, &cGameCheckbox::IsChecked, &cGameCheckbox::SetChecked);
}

cGameCheckbox::~cGameCheckbox() {
    model = nullptr;
    transform.collision.Clear();
}

const char* cGameCheckbox::GetTypeName() {
    return "checkbox";
}

void cGameCheckbox::UpdateLook() {
    if (!model)
        return;
    // Columns of a quarter, rows of a half: unchecked cells first, then checked ones.
    struct Cell {
        float u, v;
    };
    static const Cell kCells[4][2] = {{{0.5f, 0.5f}, {0.75f, 0.5f}},  // disabled
                                      {{0.5f, 0.0f}, {0.25f, 0.5f}},  // pushed
                                      {{0.25f, 0.0f}, {0.0f, 0.5f}},  // mouse over
                                      {{0.0f, 0.0f}, {0.75f, 0.0f}}}; // normal
    // Disabled wins over pushed, and pushed over hover; an enabled, checked box under the mouse
    // and not pressed is state 2, column 1, offset (0.0, 0.5).
    const int state = !properties.enabled ? 0 : pushed ? 1 : mouseOver ? 2 : 3;
    const Cell& cell = kCells[state][checked ? 1 : 0];
    model->SetTextureOffset(cell.u, cell.v);
}

void cGameCheckbox::OnLoaded() {
    if (!properties.enabled)
        UpdateLook();
}

void cGameCheckbox::OnEnabledChanged() {
    UpdateLook();
}

void cGameCheckbox::SetChecked(bool value) {
    // Setting the value it already has does nothing and fires nothing; a real change fires
    // "on_click" just as a click would.
    if (value == checked)
        return;
    checked = value;
    UpdateLook();
    FireSlot(onClick);
}

bool cGameCheckbox::TrackPointer(bool pressAllowed) {
    const bool hit = transform.localBox.IntersectsSegment(GetLocalPickRay());
    if (hit != mouseOver) {
        mouseOver = hit;
        // Leaving the box cancels a press, so a release outside does not toggle.
        if (!hit)
            pushed = false;
        // While pressed, the pushed cell is shown whatever the hover, so no new look is needed.
        if (!pushed)
            UpdateLook();
    }
    const cButtonStates& mouse = cInputManager::Instance()->GetRecord(cInputManager::kMouse);
    if (pressAllowed && mouseOver && mouse.WentDown(0)) {
        pushed = true;
        UpdateLook();
        // Ends the frame on the press, so OnInput does not also test a release in the same frame.
        return true;
    }
    return false;
}

bool cGameCheckbox::OnInput() {
    if (TrackPointer(true))
        return false;
    // Toggles only when the press began on the box and the pointer has not left it since.
    if (cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentUp(0) && pushed) {
        pushed = false;
        checked = !checked;
        UpdateLook();
        FireSlot(onClick);
    }
    return false;
}
