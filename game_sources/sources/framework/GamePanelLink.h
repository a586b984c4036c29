// What the location services ask of the in-game panel, in one place.
#pragma once

#include <string>

class cGameObject;
class cGamePanel;

cGameObject* PanelAsParent(cGamePanel* panel);
void StartPanelEffect(cGamePanel* panel, const std::string& effect);
// Drops the item held on the cursor, when there is a panel.
void DropCursorItem();
