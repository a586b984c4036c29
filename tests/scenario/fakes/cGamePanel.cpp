// Test stand-in of the in-game panel and its inventory strip: only the item held on the cursor.
#include "sources/panels/cGamePanel.h"

#include "sources/framework/cLocationForm.h"
#include "sources/panels/cInventoryPanel.h"

cGamePanel::cGamePanel(cGameObject* parent) : cGameForm("game_panel", parent) {
    inventoryPanel = std::make_unique<cInventoryPanel>(this);
    gamePanel = this;
}

cGamePanel::~cGamePanel() {
    if (gamePanel == this)
        gamePanel = nullptr;
}

cInventoryPanel::cInventoryPanel(cGamePanel* owner) : owner(owner) {
}

void cInventoryPanel::ClearCursorItem() {
    selectedItem.clear();
}
