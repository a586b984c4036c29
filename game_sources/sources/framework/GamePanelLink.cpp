// The in-game panel as the location services reach it; the current location and the profile are not reached yet.
#include "sources/framework/GamePanelLink.h"

#include "sources/framework/cGameCursorManager.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"

cGameObject* PanelAsParent(cGamePanel* panel) {
    return panel;
}

void StartPanelEffect(cGamePanel* panel, const std::string& effect) {
    if (panel)
        panel->StartEffect(effect);
}

void DropCursorItem() {
    if (gamePanel && gamePanel->inventoryPanel)
        gamePanel->inventoryPanel->ClearCursorItem();
}

void ClearPanelTooltip() {
    if (gamePanel && gamePanel->cursorManager)
        gamePanel->cursorManager->ClearTooltip();
}

void PassClickOn() {
}

TutorialState CurrentTutorialState() {
    return {};
}
