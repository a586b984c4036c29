// The calls into the in-game panel that have no other home yet.
#include "sources/framework/GamePanelLink.h"

#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"

void ClearPanelTooltip() {
    if (gamePanel && gamePanel->cursorManager)
        gamePanel->cursorManager->ClearTooltip();
}
