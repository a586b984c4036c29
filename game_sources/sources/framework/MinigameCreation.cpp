// Minigame forms from the factory, and a location's cache of them.
#include "sources/framework/MinigameCreation.h"

#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationPopups.h"
#include "sources/minigames/cMinigameFactory.h"

// The name becomes the factory's index, which is then used to build the form. The factory must not
// be null.
cGameForm* CreateMinigameByName(const std::string& name, cMinigameFactory* factory, cGameObject* parent) {
    return CreateMinigame(factory, parent, name, factory->FindIndex(name));
}

cGameForm* CreateMinigame(cMinigameFactory* factory, cGameObject* parent, const std::string& name, int index) {
    return factory->CreateByIndex(index, name, parent);
}

// Forms are built once per name and parented to the popups' owner. A null result is not cached, so
// the next request for that name tries again.
cGameForm* cLocationPopups::GetMinigame(const std::string& name) {
    if (const auto found = minigames.find(name); found != minigames.end())
        return found->second;
    cGameForm* form = CreateMinigameByName(name, cMinigameFactory::Instance(), owner);
    if (form)
        minigames[name] = form;
    return form;
}
