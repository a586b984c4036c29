// The need-help question.
#include "sources/bonus/cNeedHelpWindow.h"

#include "framework/cMemberDelegate.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"
#include "sources/framework/cGameProfile.h"

cNeedHelpWindow::cNeedHelpWindow(const std::string& name, cGameObject* parent) : cModalForm(name, parent) {
    cResourceHandle scene;
    AssignSceneByName(scene, kSceneName);
    LoadFromSceneRoot(this, scene);
    scene.Release();
    SetEventHandlerByPath("window_profile_small/yes", "on_click", MakeDelegate(this, &cNeedHelpWindow::OnYes));
    SetEventHandlerByPath("window_profile_small/no", "on_click", MakeDelegate(this, &cNeedHelpWindow::OnNo));
    showSound.AssignSound("window");
    hideSound.AssignSound("close_window");
    // Idle until the question is asked: a location loaded past its question builds the window again and must not
    // show it, nor keep it shown in its saves.
    properties.active = false;
}

void cNeedHelpWindow::Answer(bool hardMode) {
    if (cGameProfile* profile = currentGameProfile) {
        // The profile's spare saved flag records that the question was answered.
        profile->reservedFlag = true;
        profile->GetVariable("global.show_help") = "true";
        profile->noHelp = hardMode;
    }
    Hide();
}

void cNeedHelpWindow::OnYes(cGameObject*) {
    Answer(false);
}

void cNeedHelpWindow::OnNo(cGameObject*) {
    Answer(true);
}
