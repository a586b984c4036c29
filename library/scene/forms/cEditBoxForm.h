// The edit box: a modal dialog that asks for a line of text (the player's name); "ok" stays disabled while the
// text, without blanks at its ends, is empty.
#pragma once

#include "scene/forms/cModalForm.h"

#include <string>

class cEditBoxForm : public cModalForm {
public:
    // Built from the scene "edit_box"; CreateMessageBoxForms queues it for attachment.
    cEditBoxForm();

    bool OnInput() override;

    // The edit control's text without the characters of code 32 or less at its ends (UTF-8).
    void GetText(std::string& out) const;
    // Fires "on_accept" (or "on_cancel"), then hides.
    void Answer(bool accept);
    // The edit control changed: re-checks the text, enables "ok" accordingly, fires "on_edit".
    void OnTextChanged(cGameObject* editControl);

    // The trimmed text is not empty.
    bool acceptEnabled = false;

private:
    void OnOkClick(cGameObject* button);
    void OnCancelClick(cGameObject* button);
};
