// The modal form: the form's show and hide around the modal stack.
#include "scene/forms/cModalForm.h"

cModalForm::cModalForm(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {
}

void cModalForm::Show() {
    cGameForm::Show();
    SetModal(true);
}

void cModalForm::Hide() {
    cGameForm::Hide();
    SetModal(false);
}
