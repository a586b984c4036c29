// The effect form: its clock runs only while it has the input.
#include "sources/framework/cResourceForm.h"

#include "framework/cInputManager.h"
#include "resource_man/cResourceHandle.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/forms/MessageBoxFunctions.h"

namespace {

// Keyboard code that OnInput tests together with mouse button 0.
constexpr int kKeyEscape = 1;

} // namespace

cResourceForm::cResourceForm(const std::string& name, cGameObject* parent) : cModalForm(name, parent) {
    cResourceHandle scene;
    // The scene handle serves only while the children are loaded, and it is released right after.
    AssignSceneByName(scene, name.c_str());
    LoadFromSceneRoot(this, scene);
    scene.Release();
}

void cResourceForm::PreInput() {
    // Cleared before input every frame. OnInput sets it again only when this form gets the input,
    // and Update reads it.
    gotInput = false;
}

bool cResourceForm::OnInput() {
    gotInput = true;
    // inputTimer starts at 2 in Show and falls only by the clock that Update actually runs. A
    // press therefore closes the form only after 2 seconds of running time, and only while it is
    // working.
    if (inputTimer < 0.0f && state == kWorking) {
        cInputManager* input = cInputManager::Instance();
        if (input->GetRecord(cInputManager::kKeyboard).WentDown(kKeyEscape) ||
            input->GetRecord(cInputManager::kMouse).WentDown(0))
            keepOpen = false;
    }
    return false;
}

int cResourceForm::Update(float dt) {
    // While another modal form has the input, the form and its animations stand still.
    const float step = state == kDisappear || state == kClosed || gotInput ? dt : 0.0f;
    cGameForm::Update(step);
    inputTimer -= step;
    if (!keepOpen && state == kWorking)
        Hide();
    return 0;
}

void cResourceForm::Show() {
    cMouseCursor::Instance()->SetCursor("cursor");
    HideOpenMessageBoxes();
    cModalForm::Show();
    keepOpen = true;
    cMatrix world = transform.worldMatrix;
    world.m[3][2] = -1200.0f;
    transform.SetWorldMatrix(world);
    inputTimer = 2.0f;
}

void cResourceForm::Hide() {
    cModalForm::Hide();
    keepOpen = false;
}

void cResourceForm::SelectState(int32_t newState) {
    cGameForm::SelectState(newState);
    if (newState == kDisappear || newState == kClosed) {
        keepOpen = false;
        SetModal(false);
    } else if (newState == kWorking) {
        // Both clips restart on entering the working state, and TickWorking waits until neither of
        // them plays.
        modelAnimation.Play("main");
        animation.Play("main");
    }
}

bool cResourceForm::TickWorking(float) {
    if (state == kWorking)
        return !modelAnimation.IsPlaying("main") && !animation.IsPlaying("main");
    return state == kDisappear;
}
