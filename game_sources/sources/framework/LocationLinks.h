// What the locations ask of the in-game panel and the player's profile, in one place until those are complete.
#pragma once

#include <string>
#include <vector>

class cGameCursorManager;
class cGameObject;
struct cInventoryAdd;

// Slides the in-game panel in, when there is one.
void KeepGamePanelIn();
// A window of the in-game panel is open.
bool IsGamePanelWindowOpen();
// The pick ray is over the in-game panel's tree.
bool IsMouseOverGamePanel();
// Hands the request to the inventory strip, when there is one.
void AddToInventory(const cInventoryAdd& request);
// How many morphing objects the player has found.
int FoundMorphingObjects();
// The game cursor manager of the in-game panel, or null.
cGameCursorManager* GameCursorManager();
// The current profile's scenario variable ("scope.name"), created empty when missing; null without a profile.
std::string* ProfileVariable(const std::string& name);
// The current profile's looping sounds that play in every location; null without a profile.
std::vector<std::string>* PersistentSounds();
