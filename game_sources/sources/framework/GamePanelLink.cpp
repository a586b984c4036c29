// The location services' calls into the in-game panel, the current location and the current game profile.
#include "sources/framework/GamePanelLink.h"

#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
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
    if (gamePanel)
        gamePanel->DispatchInput(false);
    if (currentLocationForm)
        currentLocationForm->DispatchInput(false);
}

TutorialState CurrentTutorialState() {
    cGameProfile* profile = currentGameProfile;
    if (!profile)
        return {};
    return {&profile->showTips, &profile->shownTips};
}
