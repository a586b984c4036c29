// The Yes/No box: building, the answers by button, Enter and Escape.
#include "scene/forms/cMessageBoxYesNo.h"

#include "framework/cMemberDelegate.h"
#include "platform/window/KeyCodes.h"
#include "scene/core/cSceneManager.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/objects/cGameCamera.h"

cMessageBoxYesNo::cMessageBoxYesNo() : cModalForm("Message Box (Yes/No )", nullptr) {
    SetEventHandler("on_yes", cSharedPtr<cDelegate>());
    SetEventHandler("on_no", cSharedPtr<cDelegate>());
    BuildMessageBox(this, "mb_yn");
    // Each button is bound by its path under window_profile_small; a missing button leaves only
    // the keys to answer.
    SetEventHandlerByPath("window_profile_small/yes", "on_click", MakeDelegate(this, &cMessageBoxYesNo::OnYesClick));
    SetEventHandlerByPath("window_profile_small/no", "on_click", MakeDelegate(this, &cMessageBoxYesNo::OnNoClick));
    cSceneManager* scene = cSceneManager::Instance();
    scene->AttachLater(this, scene->GetDefaultCamera(), cSharedPtr<cDelegate>());
}

void cMessageBoxYesNo::Answer(bool yes) {
    // Clicks and keys all pass through here, so once Hide has started the disappear phase no
    // second answer fires.
    if (!IsMessageBoxAnswering(this))
        return;
    FireMessageBoxEvent(this, yes ? "on_yes" : "on_no");
    Hide();
}

void cMessageBoxYesNo::OnYesClick(cGameObject*) {
    Answer(true);
}

void cMessageBoxYesNo::OnNoClick(cGameObject*) {
    Answer(false);
}

bool cMessageBoxYesNo::OnInput() {
    // Enter wins when both went down in the same frame.
    if (MessageBoxKeyWentDown(0, true)) {
        // Returning true holds back the children even when Answer ignored the key, so the same
        // Enter never also reaches the box's own controls.
        Answer(true);
        return true;
    }
    // Escape answers no, the same as clicking the no button.
    if (MessageBoxKeyWentDown(plat::kKeyEscape, false)) {
        Answer(false);
        return true;
    }
    return false;
}
