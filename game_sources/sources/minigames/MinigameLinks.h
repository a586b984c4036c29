// What the minigames ask of the in-game panel, the current profile, the location and the dialogue manager, in one
// place. Each step whose object is missing (no panel, no profile, no location, as a minigame opened from the
// command line has) does nothing.
#pragma once

#include <string>

class cGameObject;
class cLocationForm;

// The panel's minigame page with the minigame's title, the hint charge emptied, the hint doll and the diary
// buttons hidden.
void EnterMinigamePanel(const std::string& titleTextId);
// The panel back on its inventory page, the hint doll and the diary buttons shown, the house clickable again.
void LeaveMinigamePanel();
// The panel's end effect.
void PlayPanelEndEffect();
// Whether the panel's end effect lets a won minigame close: it does not play, or has run 0.3 of its length.
bool PanelEndEffectAllowsClose();
// Parks every object of the location but the minigame, or brings them back.
void ParkLocationForMinigame(cLocationForm* location, cGameObject* minigame);
void UnparkLocationAfterMinigame(cLocationForm* location);
// Opening a dialogue over a minigame: cleared when its cloud counter is 1, nothing while busy, else the tooltip
// cleared and the dialogue shown.
void ShowMinigameDialog(const std::string& locationName, const std::string& dialogName);
// Whether the dialogue manager still shows or queues clouds.
bool IsDialogBusy();
// The held item's mesh (a copy of the object's mesh, when its model has one) at the mouse through the game
// cursor manager, at offset 0 and scale 1.
void AttachMeshToCursor(cGameObject* object);
// The cursor manager's mesh dropped and the inventory's placement back: offset (30, -40, 0), scale 0.8.
void DetachMeshFromCursor();
