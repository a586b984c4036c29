// Minigame forms from the factory.
#include "sources/framework/MinigameCreation.h"

#include "sources/minigames/cMinigameFactory.h"

cGameForm* CreateMinigameByName(const std::string& name, cMinigameFactory* factory, cGameObject* parent) {
    return CreateMinigame(factory, parent, name, factory->FindIndex(name));
}

cGameForm* CreateMinigame(cMinigameFactory* factory, cGameObject* parent, const std::string& name, int index) {
    return factory->CreateByIndex(index, name, parent);
}
