// The comic page: panels, the prompt's fade-in and the closing click.
#include "sources/framework/cPressKeyForm.h"

#include "framework/cInputManager.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/objects/cGameText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A page lets the presses of its first moment go by: they were meant for what was on the screen before it.
constexpr float kIgnorePresses = 0.5f;

// The world matrix keeps its rotation and scale and takes the depth.
void SetWorldDepth(cGameObject* object, float z) {
    cMatrix world = object->transform.worldMatrix;
    world.m[3][2] = z;
    object->transform.SetWorldMatrix(world);
}

} // namespace

cPressKeyForm::cPressKeyForm(const std::string& name, cGameObject* parent) : cModalForm(name, parent) {
    cResourceHandle scene;
    AssignSceneByName(scene, name.c_str());
    LoadFromSceneRoot(this, scene);
    scene.Release();

    cGameObject* root = node.FindChild("root");
    promptText = new cGameText("press_key", root ? root : this);
    promptText->properties.SetProperty("alignment", "cb");
    promptText->properties.SetProperty("font_id", "22");
    promptText->properties.SetProperty("text_id", "press_any_key");
    cMatrix place;
    place.InitTranslation(cVector3{0.0f, 10.0f, -500.0f});
    promptText->transform.SetWorldMatrix(place);
    // A page of no panels (or a missing count) is one panel.
    const int parts = root ? std::atoi(root->properties.GetProperty("parts").c_str()) : 1;
    panelLength = animation.GetClipLength("show") / static_cast<float>(std::max(parts, 1));
}

void cPressKeyForm::Show() {
    HideOpenMessageBoxes();
    cModalForm::Show();
    promptText->transform.SetLocalColour(cColor{1.0f, 1.0f, 1.0f, 0.0f});
    keepOpen = true;
    startShow = true;
    promptShown = false;
    ignorePressesTimer = kIgnorePresses;
    SetWorldDepth(this, -1100.0f);
}

int cPressKeyForm::Update(float dt) {
    cGameForm::Update(dt);
    if (!keepOpen && state == kWorking)
        Hide();
    if (state == kWorking)
        ignorePressesTimer -= dt;
    if (startShow && state == kWorking) {
        startShow = false;
        animation.Play("show");
        modelAnimation.Play("show");
    } else if (promptShown) {
        promptTimer -= dt;
        const float alpha = 1.0f - std::clamp(promptTimer / 0.8f, 0.0f, 1.0f);
        promptText->transform.SetLocalColour(cColor{1.0f, 1.0f, 1.0f, alpha});
    } else if (!modelAnimation.IsAnyPlaying() && !animation.IsAnyPlaying()) {
        promptShown = true;
        promptTimer = 0.8f;
    }
    return 0;
}

bool cPressKeyForm::OnInput() {
    const cButtonStates& mouse = cInputManager::Instance()->GetRecord(cInputManager::kMouse);
    if (state != kWorking || ignorePressesTimer > 0.0f)
        return false;
    if (mouse.WentDown(0)) {
        // The closing press counts once the prompt has faded in: the player has seen the page end.
        if (promptShown) {
            if (promptTimer <= 0.0f)
                keepOpen = false;
        } else if (panelLength > 0.0f) {
            const float time = animation.GetMaxTime();
            const float next = std::floor(time / panelLength) + 1.0f;
            animation.Seek("show", next * panelLength);
        }
    }
    return false;
}
