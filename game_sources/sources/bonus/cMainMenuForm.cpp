// The game's main menu.
#include "sources/bonus/cMainMenuForm.h"

cMainMenuForm::cMainMenuForm(const std::string& name, cGameObject*) {
    if (!name.empty())
        this->name = name;
    showSound.AssignSound("window");
    hideSound.AssignSound("close_window");
    instance = this;
}

cMainMenuForm::~cMainMenuForm() {
    if (instance == this)
        instance = nullptr;
}

void cMainMenuForm::UpdateState(bool unlocked) {
    if (cGameObject* start = node.FindDescendant("start"))
        start->properties.active = !unlocked;
    if (cGameObject* startBonus = node.FindDescendant("start_ce"))
        startBonus->properties.active = unlocked;
    if (cGameObject* extra = node.FindDescendant("extra_content"))
        extra->properties.SetEnabled(unlocked);
}
