// Making a minigame form through the minigame factory, by name or by the factory's index.
#pragma once

#include <string>

class cGameForm;
class cGameObject;
class cMinigameFactory;

// The form of the registered name; for a name the factory does not know, a plain minigame when the factory
// makes defaults; otherwise null.
cGameForm* CreateMinigameByName(const std::string& name, cMinigameFactory* factory, cGameObject* parent);
cGameForm* CreateMinigame(cMinigameFactory* factory, cGameObject* parent, const std::string& name, int index);
