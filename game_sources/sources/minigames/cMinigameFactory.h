// The minigames by name: creators by index, the names that map to them, and whether an unknown name makes a
// plain minigame of that name.
#pragma once

#include "framework/cCreatorRegistry.h"
#include "framework/cSingletonInstance.h"
#include "sources/minigames/cMinigame.h"

#include <string>

class cMinigameFactory : public cSingletonInstance<cMinigameFactory>,
                         public cCreatorRegistry<cMinigame, const std::string&, cGameObject*> {
public:
    cMinigameFactory() = default;
};
