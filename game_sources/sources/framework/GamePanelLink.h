// What has no other home yet among the calls into the in-game panel: clearing the game cursor's tooltip from the
// places that have no panel of their own in reach.
#pragma once

// Clears the game cursor's tooltip, when there is a panel.
void ClearPanelTooltip();
