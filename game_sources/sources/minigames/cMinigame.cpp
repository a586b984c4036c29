// The minigame window: showing, hiding, the end sequence and closing after a win.
#include "sources/minigames/cMinigame.h"

#include "scene/controls/cMouseCursor.h"
#include "scene/core/GameObjectUtils.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/GamePanelLink.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/minigames/MinigameUtils.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cHintPanel.h"

namespace {

// The panel's hint doll is hidden while a minigame shows.
void ShowHintDoll(bool show) {
    if (gamePanel && gamePanel->hintPanel && gamePanel->hintPanel->doll)
        gamePanel->hintPanel->doll->properties.active = show;
}

} // namespace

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
    // Taken down with its location while it works (the panel's Exit, the main menu): nothing hid it, so the panel
    // leaves its minigame mode here, or the player keeps no diary, house or hint doll in the next location. The
    // location puts its own parked objects back before its children go.
    if (current_ == this) {
        ReleasePanel();
        current_ = nullptr;
    }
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
    // A minigame opened from the command line has no panel: those steps are skipped.
    if (gamePanel) {
        gamePanel->SwitchPage(cGamePanel::kMinigamePage, 0.5f, 0.0f);
        gamePanel->SetMinigameTitle(titleTextId);
    }
    // The hint button, which skips the minigame, waits for a whole recharge first.
    if (gamePanel && gamePanel->hintPanel)
        gamePanel->hintPanel->SetCharge(0.0f);
    else if (currentGameProfile)
        currentGameProfile->hintProgress = 0.0f;
    ShowHintDoll(false);
    if (gamePanel)
        gamePanel->ShowDiaryButtons(false);
}

void cMinigame::Hide() {
    cGameWindow::Hide();
    ReleasePanel();
    if (current_ == this)
        current_ = nullptr;
}

void cMinigame::ReleasePanel() {
    if (gamePanel) {
        if (gamePanel->houseButton)
            SetClickEnabled(gamePanel->houseButton, true);
        gamePanel->SwitchPage(cGamePanel::kInventoryPage, 0.5f, 0.0f);
    }
    ShowHintDoll(true);
    if (gamePanel)
        gamePanel->ShowDiaryButtons(true);
}

int cMinigame::Update(float dt) {
    if (waitingForDialog_ && !(dialogManager && dialogManager->IsBusy())) {
        waitingForDialog_ = false;
        properties.SetEnabled(true);
    }
    // Closing waits for the end clips and a part of the end effect; a window already disappearing is left to it.
    if (result == "win" && (state == kAppear || state == kWorking)) {
        bool ending = false;
        for (const std::string& clip : endAnimations)
            ending = ending || animation.IsPlaying(clip) || modelAnimation.IsPlaying(clip);
        const bool effectHolds =
            gamePanel && gamePanel->IsEndEffectPlaying() && gamePanel->GetEndEffectProgress() < 0.3f;
        if (!ending && !effectHolds)
            Hide();
    }
    return cGameWindow::Update(dt);
}

void cMinigame::SelectState(int32_t newState) {
    if (boundLocation) {
        if (newState == kWorking) {
            ParkObjectsExcept(boundLocation, true, {this});
        } else if (newState == kDisappear) {
            ParkLocationObjects(boundLocation, false);
            boundLocation = nullptr;
        }
    }
    cGameWindow::SelectState(newState);
}

void ShowMinigameDialog(const std::string& locationName, const std::string& dialogName) {
    if (!dialogManager)
        return;
    if (dialogManager->dialogLength == 1)
        dialogManager->Clear();
    if (dialogManager->IsBusy())
        return;
    ClearPanelTooltip();
    dialogManager->ShowDialog(locationName, dialogName);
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
    if (gamePanel)
        gamePanel->PlayEndEffect();
    PlayEndSequence();
}
