// What the locations ask of the in-game panel and the player's profile, in one place until the panel is complete.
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
// The hidden-object panel: it takes the pick's candidate, may find an item in this frame, may have a scene open.
void IspyHandleInput(cGameObject* candidate);
bool IspyFoundItemThisFrame();
bool IspyHasOpenScene();
// The pick ray is over the inventory strip ("inv_panel").
bool IsPickOverInventoryStrip();
// The item held on the cursor; empty when none.
std::string HeldInventoryItem();
void SelectInventoryItem(const std::string& itemName);
// The diary is appearing, open or disappearing.
bool IsDiaryOpen();
bool IsMinigameRunning();
// The player answered "no" to the need-help question.
bool IsHelpRefused();
// The hint panel's doll ("panel_hint/doll") is shown.
bool IsHintDollShown();
// The in-game options window of the panel, or the window it opened, is active.
bool IsPanelOptionsWindowShown();
// The panel has timed actions pending, effects running or its inventory strip animating.
bool IsGamePanelBusy();
