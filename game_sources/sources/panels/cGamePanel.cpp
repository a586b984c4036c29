// The game panel's place as the process-wide panel.
#include "sources/panels/cGamePanel.h"

cGamePanel* gamePanel = nullptr;

cGamePanel::cGamePanel(cGameObject* parent) : cGameForm("gamepanel", parent) {
    gamePanel = this;
}

cGamePanel::~cGamePanel() {
    if (gamePanel == this)
        gamePanel = nullptr;
}
