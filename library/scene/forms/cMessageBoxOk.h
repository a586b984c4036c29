// The Ok box: a modal dialog with a title, a message and an "ok" button; Enter answers as the button does.
#pragma once

#include "scene/forms/cModalForm.h"

class cMessageBoxOk : public cModalForm {
public:
    // Built from the scene "mb_ok" and queued for attachment under the default camera.
    cMessageBoxOk();

    bool OnInput() override;

    // Fires "on_ok", then hides.
    void Answer();

private:
    void OnOkClick(cGameObject* button);
};
