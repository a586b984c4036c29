// Test stand-in of the in-game panel and its inventory strip: the item held on the cursor, and the items held, as
// a map the tests fill.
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

cInventoryPanel::cInventoryPanel(cGamePanel* owner) : owner(owner) {
}

void cInventoryPanel::ClearCursorItem() {
    selectedItem.clear();
}

namespace scenariotest {

std::map<std::string, int32_t>& FakeInventory() {
    static std::map<std::string, int32_t> items;
    return items;
}

} // namespace scenariotest

bool HasInventoryItem(const std::string& name, int32_t minimum) {
    auto& items = scenariotest::FakeInventory();
    auto found = items.find(name);
    return found != items.end() && found->second >= minimum;
}
