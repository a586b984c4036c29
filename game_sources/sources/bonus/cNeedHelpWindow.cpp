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
    if (cGameObject* yes = node.FindByPath("window_profile_small/yes"))
        yes->SetEventHandler("on_click", MakeDelegate(this, &cNeedHelpWindow::OnYes));
    if (cGameObject* no = node.FindByPath("window_profile_small/no"))
        no->SetEventHandler("on_click", MakeDelegate(this, &cNeedHelpWindow::OnNo));
    showSound.AssignSound("window");
    hideSound.AssignSound("close_window");
}

void cNeedHelpWindow::OnYes(cGameObject*) {
    Answer(false);
}

void cNeedHelpWindow::OnNo(cGameObject*) {
    Answer(true);
}

void cNeedHelpWindow::Answer(bool hardMode) {
    if (currentGameProfile) {
        // The profile's spare flag remembers that the question was answered.
        currentGameProfile->reservedFlag = true;
        currentGameProfile->GetVariable("global.show_help") = "true";
        currentGameProfile->noHelp = hardMode;
    }
    Hide();
}
