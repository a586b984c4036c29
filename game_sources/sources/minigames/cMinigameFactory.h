// The minigames by name: the registry that turns a name from a scenario or the command line into a new minigame
// window of the class registered under it. Names are matched exactly; an unknown name makes nothing.
#pragma once

#include "framework/cCreatorRegistry.h"
#include "framework/cSingletonInstance.h"
#include "sources/minigames/cMinigame.h"

#include <string>

class cMinigameFactory : public cSingletonInstance<cMinigameFactory>,
                         public cCreatorRegistry<cMinigame, const std::string&, cGameObject*> {
public:
    // Registers the five minigames.
    cMinigameFactory();
};
