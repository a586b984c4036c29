// The Ok box: building, the answer by button or Enter.
#include "scene/forms/cMessageBoxOk.h"

#include "framework/cMemberDelegate.h"
#include "scene/core/cSceneManager.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/objects/cGameCamera.h"

cMessageBoxOk::cMessageBoxOk() : cModalForm("Message Box ( Ok )", nullptr) {
    SetEventHandler("on_ok", cSharedPtr<cDelegate>());
    BuildMessageBox(this, "mb_ok");
    // The button's click and Enter both end in Answer, so the state check there covers both.
    SetEventHandlerByPath("window_profile_small/ok", "on_click", MakeDelegate(this, &cMessageBoxOk::OnOkClick));
    cSceneManager* scene = cSceneManager::Instance();
    scene->AttachLater(this, scene->GetDefaultCamera(), cSharedPtr<cDelegate>());
}

void cMessageBoxOk::Answer() {
    // A second press after Hide finds the box disappearing and fires no second on_ok.
    if (!IsMessageBoxAnswering(this))
        return;
    FireMessageBoxEvent(this, "on_ok");
    Hide();
}

void cMessageBoxOk::OnOkClick(cGameObject*) {
    Answer();
}

bool cMessageBoxOk::OnInput() {
    // Unlike the Yes/No box, this returns false even after Enter, so the children still take this
    // frame's input.
    if (MessageBoxKeyWentDown(0, true))
        Answer();
    return false;
}
