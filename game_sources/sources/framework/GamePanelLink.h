// What the location services ask of the in-game panel, the current location and the player's profile, in one
// place.
#pragma once

#include <map>
#include <string>

class cGameObject;
class cGamePanel;

cGameObject* PanelAsParent(cGamePanel* panel);
void StartPanelEffect(cGamePanel* panel, const std::string& effect);
// Drops the item held on the cursor, when there is a panel.
void DropCursorItem();
// Clears the game cursor's tooltip, when there is a panel.
void ClearPanelTooltip();
// This frame's click once more to the panel and to the current top-level location.
void PassClickOn();

// The current player's tutorial switch and the tips dismissed; both null without a current profile.
struct TutorialState {
    bool* showTips = nullptr;
    std::map<std::string, bool>* shownTips = nullptr;
};
TutorialState CurrentTutorialState();
