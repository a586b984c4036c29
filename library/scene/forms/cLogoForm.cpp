// The logo form: building, the chain to the next form, and the skip by click.
#include "scene/forms/cLogoForm.h"

#include "framework/cInputManager.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/objects/cGameCamera.h"

#include <algorithm>

cLogoForm::cLogoForm(const std::string& name, cGameForm* next) : cGameForm(name, nullptr), nextForm(next) {
    cResourceHandle scene;
    AssignSceneByName(scene, name.c_str());
    if (scene)
        if (const cSceneNode* root = scene.GetAs<cSceneResource>()->GetRoot())
            LoadFromNode(*root);
    scene.Release();
    if (nextForm)
        nextForm->properties.map.SetText("logo_end", "false");
    transform.localMatrix.InitTranslation({0.0f, 0.0f, -1000.0f});
    transform.localMatrixChanged = true;
    skipDelay = 0.3f;
    cSceneManager* sceneManager = cSceneManager::Instance();
    sceneManager->AttachLater(this, sceneManager->GetDefaultCamera(), cSharedPtr<cDelegate>());
}

int cLogoForm::Update(float dt) {
    cGameForm::Update(dt);
    skipDelay -= dt;
    return 0;
}

void cLogoForm::SelectState(int32_t newState) {
    cGameForm::SelectState(newState);
    shownForLoader.store(properties.active);
    if (newState == kWorking) {
        // A logo whose scene was missing has nothing to show; the chain goes on.
        if (node.children.empty())
            Hide();
    } else if (newState == kDisappear) {
        if (nextForm)
            nextForm->Show();
    } else if (newState == kClosed) {
        if (nextForm)
            nextForm->properties.map.SetText("logo_end", "true");
        HideOpenMessageBoxes();
    }
}

bool cLogoForm::OnInput() {
    if (skipDelay >= 0.0f)
        return false;
    if (!cInputManager::Exists())
        return false;
    const cButtonStates& mouse = cInputManager::Instance()->GetRecord(cInputManager::kMouse);
    // The mouse record holds 1 for a pressed button.
    const bool down = mouse.current[0] != 0;
    if (!down || mouse.current[0] == mouse.previous[0])
        return false;
    if (state == kDisappear || state == kClosed)
        return false;
    const float elapsed = std::max(modelAnimation.GetPlayingTime(), animation.GetMaxTime());
    const float length = std::max(modelAnimation.GetPlayingLength(), animation.GetCurrentClipLength());
    Hide();
    // The disappear phase starts from the point that mirrors how far the logo had come, so a logo skipped early
    // disappears quickly; with nothing playing there is nothing to mirror and the phase plays whole.
    const float mirrored = length > 0.0f ? std::clamp(1.0f - elapsed / length, 0.0f, 1.0f) : 0.0f;
    modelAnimation.SetPositionAll(mirrored);
    animation.Seek("disappear",
                   mirrored * std::max(modelAnimation.GetPlayingLength(), animation.GetCurrentClipLength()));
    return false;
}
