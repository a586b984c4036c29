// The game panel's place as the process-wide panel, with its inventory strip.
#include "sources/panels/cGamePanel.h"

#include "sources/framework/cLocationForm.h"
#include "sources/panels/cInventoryPanel.h"

#include <map>

cGamePanel::cGamePanel(cGameObject* parent) : cGameForm("game_panel", parent) {
    inventoryPanel = std::make_unique<cInventoryPanel>(this);
    gamePanel = this;
}

cGamePanel::~cGamePanel() {
    if (gamePanel == this)
        gamePanel = nullptr;
}
