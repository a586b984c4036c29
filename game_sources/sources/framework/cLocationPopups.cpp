// The location's comic pages, effect forms and minigame forms (GetMinigame is with the minigame creation, so
// that what links the locations alone needs no minigames).
#include "sources/framework/cLocationPopups.h"

#include "sources/framework/LocationLookups.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cPressKeyForm.h"
#include "sources/framework/cResourceForm.h"

namespace {

// Drops every entry whose form is the deleted object, whatever name it was kept under, so no map
// keeps a pointer to a form that is gone.
template <typename Form> void Forget(std::map<std::string, Form*>& forms, const cGameObject* object) {
    std::erase_if(forms, [object](const auto& entry) { return entry.second == object; });
}

} // namespace

cLocationPopups::cLocationPopups(cLocationForm* owner) : owner(owner) {
}

cLocationPopups::~cLocationPopups() = default;

// The deleted object is looked for in all three maps, since a single observer call does not say
// which kind of form it was.
void cLocationPopups::OnObjectDeleted(cGameObject* object) {
    Forget(comics, object);
    Forget(effects, object);
    Forget(minigames, object);
}

void cLocationPopups::AddComic(const std::string& name) {
    // A name already added keeps its first form; a repeated call makes no second one.
    if (!comics.count(name))
        comics[name] = new cPressKeyForm(name, owner);
}

cPressKeyForm* cLocationPopups::ShowComic(const std::string& name) {
    ClearTooltip();
    const auto found = comics.find(name);
    if (found == comics.end())
        return nullptr;
    found->second->Show();
    return found->second;
}

void cLocationPopups::AddEffect(const std::string& name) {
    if (!effects.count(name))
        effects[name] = new cResourceForm(name, owner);
}

cResourceForm* cLocationPopups::PlayEffect(const std::string& name) {
    // The end-of-scene effects skip this step and leave effectsPrepared false, so the first other
    // effect still applies every effect's pending model, and does so only once.
    if (!effectsPrepared && name != "level_complete_sfx" && name != "ispy_complete" && name != "minigame_effect") {
        for (auto& [effectName, form] : effects)
            form->ApplyPendingModel();
        effectsPrepared = true;
    }
    // The tooltip is cleared even for an unknown name, before null is returned.
    ClearTooltip();
    const auto found = effects.find(name);
    if (found == effects.end())
        return nullptr;
    found->second->Show();
    return found->second;
}

void cLocationPopups::HideComics() {
    for (auto& [name, form] : comics)
        form->properties.active = false;
}

bool cLocationPopups::IsMinigameRunning() const {
    // Only appearing and working count, so a minigame that is disappearing, idle or closed no
    // longer reports as running.
    for (const auto& [name, form] : minigames)
        if (form->state == cGameForm::kAppear || form->state == cGameForm::kWorking)
            return true;
    return false;
}

bool cLocationPopups::IsShowing(const cGameForm* form) {
    // A null form is not showing; otherwise every state numbered from kAppear through kDisappear
    // counts, so the order of the state values decides what is included.
    return form && form->state >= cGameForm::kAppear && form->state <= cGameForm::kDisappear;
}
