// What has no other home yet among the calls into the in-game panel: showing it from the scenario, and clearing the
// game cursor's tooltip from the places that have no panel of their own in reach.
#pragma once

// Shows the in-game panel, or hides it.
void ShowGamePanel(bool show);
// Clears the game cursor's tooltip, when there is a panel.
void ClearPanelTooltip();
