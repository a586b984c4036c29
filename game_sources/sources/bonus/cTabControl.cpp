// Tabs over the owner's buttons and pages.
#include "sources/bonus/cTabControl.h"

#include "framework/cInputManager.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/forms/cGameForm.h"
#include "sound/cSoundPlayer.h"

// Construction only forwards to cGameGeometry; the tab list starts empty and activeIndex starts at
// -1.
cTabControl::cTabControl(const std::string& name, cGameObject* parent) : cGameGeometry(name, parent) {
}

cTabControl::~cTabControl() = default;

void cTabControl::AddTab(cGameObject* button, cGameForm* page) {
    if (button && page)
        tabs.emplace_back(button, page);
}

cGameObject* cTabControl::GetButton(int32_t index) const {
    return index >= 0 && index < TabCount() ? tabs[index].first : nullptr;
}

cGameForm* cTabControl::GetPage(int32_t index) const {
    return index >= 0 && index < TabCount() ? tabs[index].second : nullptr;
}

void cTabControl::SetActiveTab(int32_t index, bool activate, bool animated) {
    // An index out of range is treated as none: the owners pass fixed indices that a missing pair may shift.
    if (index < 0 || index >= TabCount())
        return;
    // The pair holds two plain pointers, so unpacking it copies only the pointers.
    auto [button, page] = tabs[index];
    const char* clip = activate ? "activate" : "deactivate";
    if (activate)
        page->Show();
    else
        page->Hide();
    // The same clip name is played on both the object animation and the model animation of the
    // button.
    button->animation.Play(clip);
    button->modelAnimation.Play(clip);
    // With animated true, the page is left to the transition that its Show or Hide started. With
    // animated false, the page is forced into its final state and the button clip is jumped to its
    // end.
    if (!animated) {
        page->SelectState(activate ? cGameForm::kWorking : cGameForm::kIdle);
        SetAnimationToEnd(button, clip);
    }
}

void cTabControl::SelectTab(int32_t index) {
    // The old tab is turned off before the new one is turned on. On the first call activeIndex is
    // -1, so only the new tab is touched. Selecting the tab that is already active hides its page
    // and then shows it again.
    SetActiveTab(activeIndex, false, false);
    SetActiveTab(index, true, false);
    activeIndex = index;
}

bool cTabControl::OnInput() {
    if (cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentDown(0)) {
        int32_t taken = -1;
        // The loop stops at the first hit. The active tab is skipped, so a click on the tab that
        // is already shown changes nothing.
        for (int32_t i = 0; i < TabCount() && taken < 0; ++i) {
            cGameObject* button = tabs[i].first;
            if (i != activeIndex && button->IsEnabled() &&
                button->transform.collision.IntersectRay(button->GetLocalPickRay()))
                taken = i;
        }
        if (taken >= 0) {
            cResourceHandle sound;
            sound.AssignSound(clickSound);
            if (sound)
                cSoundPlayer::Instance()->PlaySound(sound, false, 0.0f);
            // The handle is released right after the play call, on both paths.
            sound.Release();
            // This is the same old-off, new-on order as SelectTab, but with animations, followed
            // by the sound and the callback.
            SetActiveTab(activeIndex, false, true);
            SetActiveTab(taken, true, true);
            activeIndex = taken;
            if (onChange)
                onChange->Invoke(cDelegateArgument(taken));
        }
    }
    // The children's input is not restricted.
    cGameObject::OnInput();
    return false;
}
