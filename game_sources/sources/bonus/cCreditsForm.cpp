// The credits form.
#include "sources/bonus/cCreditsForm.h"

#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cSceneManager.h"
#include "scene/objects/cGameCamera.h"
#include "sound/cSoundPlayer.h"
#include "sources/bonus/BonusUtils.h"

namespace {

constexpr float kCreditsMusicFade = 1.0f;

} // namespace

cCreditsForm::cCreditsForm(cGameObject* behind)
    : cModalForm("credits_scene", cSceneManager::Instance()->GetDefaultCamera()), windowBehind(behind) {
    cResourceHandle scene;
    AssignSceneByName(scene, "credits_scene");
    LoadFromSceneRoot(this, scene);
    scene.Release();
}

void cCreditsForm::Show() {
    SetModal(true);
    cSoundPlayer::Instance()->SuspendMusic(kCreditsMusicFade);
    animation.Play("movie_credits");
    modelAnimation.Play("movie_credits");
    cModalForm::Show();
}

void cCreditsForm::SelectState(int32_t newState) {
    cGameForm::SelectState(newState);
    if (newState == kWorking && windowBehind)
        windowBehind->properties.active = false;
    if (newState == kDisappear) {
        if (windowBehind)
            windowBehind->properties.active = true;
        cSoundPlayer::Instance()->ResumeCurrentMusic(kCreditsMusicFade);
    }
    if (newState == kClosed)
        DeleteLater();
}

bool cCreditsForm::OnInput() {
    // Only a running credits scroll ends by a click: a click while it leaves would replay the hide sound, resume
    // the music again and restart the disappear phase.
    if (bonus::LeftWentDown() && (state == kAppear || state == kWorking)) {
        Hide();
        return false;
    }
    if (state == kWorking && !animation.IsPlaying("movie_credits") && !modelAnimation.IsPlaying("movie_credits"))
        Hide();
    return false;
}
