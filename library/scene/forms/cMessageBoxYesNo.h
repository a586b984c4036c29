// The Yes/No box: a modal dialog that asks a question; Enter answers yes, Escape no.
#pragma once

#include "scene/forms/cModalForm.h"

class cMessageBoxYesNo : public cModalForm {
public:
    // Built from the scene "mb_yn" and queued for attachment under the default camera.
    cMessageBoxYesNo();

    // True (children held back this frame) whenever Enter or Escape went down.
    bool OnInput() override;

    // Fires "on_yes" or "on_no", then hides; only while the box is appearing or working.
    void Answer(bool yes);

private:
    void OnYesClick(cGameObject* button);
    void OnNoClick(cGameObject* button);
};
