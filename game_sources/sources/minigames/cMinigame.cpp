// The minigame window: showing, hiding, the end sequence and closing after a win.
#include "sources/minigames/cMinigame.h"

#include "scene/controls/cMouseCursor.h"
#include "scene/core/GameObjectUtils.h"
#include "sound/cSoundPlayer.h"
#include "sources/minigames/MinigameLinks.h"
#include "sources/minigames/MinigameUtils.h"

cMinigame::cMinigame(const std::string& name, cGameObject* parent) : cGameWindow(name, parent) {
    renderToTexture = true;
    cResourceHandle scene;
    AssignSceneByName(scene, name.c_str());
    LoadFromSceneRoot(this, scene);
    scene.Release();
    cMatrix local;
    local.InitScaleTranslation({0.0f, 0.0f, -1000.0f}, {1.0f, 1.0f, 0.001f});
    transform.SetLocalMatrix(local);
    titleTextId = "minigames\\" + name;
}

cMinigame::~cMinigame() {
    // A window destroyed while shown must not stay the current minigame.
    if (current_ == this)
        current_ = nullptr;
    endSound.Release();
}

void cMinigame::Show() {
    current_ = this;
    if (cMouseCursor::Exists())
        cMouseCursor::Instance()->SetCursor("cursor");
    transform.SetLocalColour({1.0f, 1.0f, 1.0f, 1.0f});
    animation.Play("start");
    modelAnimation.Play("start");
    animation.Play("main");
    modelAnimation.Play("main");
    result.clear();
    cGameWindow::Show();
    animation.Play("main");
    modelAnimation.Play("main");
    EnterMinigamePanel(titleTextId);
}

void cMinigame::Hide() {
    cGameWindow::Hide();
    LeaveMinigamePanel();
    if (current_ == this)
        current_ = nullptr;
}

int cMinigame::Update(float dt) {
    if (waitingForDialog_ && !IsDialogBusy()) {
        waitingForDialog_ = false;
        properties.SetEnabled(true);
    }
    // Closing waits for the end clips and a part of the end effect; a window already disappearing is left to it.
    if (result == "win" && (state == kAppear || state == kWorking)) {
        bool ending = false;
        for (const std::string& clip : endAnimations)
            ending = ending || animation.IsPlaying(clip) || modelAnimation.IsPlaying(clip);
        if (!ending && PanelEndEffectAllowsClose())
            Hide();
    }
    return cGameWindow::Update(dt);
}

void cMinigame::SelectState(int32_t newState) {
    if (boundLocation) {
        if (newState == kWorking) {
            ParkLocationForMinigame(boundLocation, this);
        } else if (newState == kDisappear) {
            UnparkLocationAfterMinigame(boundLocation);
            boundLocation = nullptr;
        }
    }
    cGameWindow::SelectState(newState);
}

void cMinigame::StartDialog(const std::string& locationName, const std::string& dialogName) {
    ShowMinigameDialog(locationName, dialogName);
    properties.SetEnabled(false);
    SetModal(false);
    waitingForDialog_ = true;
}

void cMinigame::PlayEndSequence() {
    for (const std::string& clip : endAnimations)
        PlayOnBoth(this, clip);
    if (endSound && cSoundPlayer::Exists())
        cSoundPlayer::Instance()->PlaySound(endSound, false, 0.0f);
}

void cMinigame::Win() {
    result = "win";
    PlayPanelEndEffect();
    PlayEndSequence();
}
