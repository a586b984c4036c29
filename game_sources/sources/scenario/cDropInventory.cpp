// The "dropinventory" command.
#include "sources/scenario/cDropInventory.h"

#include "framework/XmlNode.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"

#include <cstdlib>

void cDropInventory::Start() {
    if (gamePanel && !itemName.empty() && count != 0) {
        // The log tells what the player lost: an item not held is not taken (a zoom click with another item held
        // runs the branch of the item the click would want).
        if (HasInventoryItem(itemName, 1))
            LogInventoryChange(itemName, count, "taken", "dropinventory");
        gamePanel->inventoryPanel->DropItem(itemName, count);
    }
}

int32_t cDropInventory::Update() {
    return 1;
}

void cDropInventory::LoadItem(const XmlNode& element) {
    const std::string name = GetXmlAttribute(&element, "name", std::string());
    const size_t hash = name.find('#');
    itemName = name.substr(0, hash);
    count = hash == std::string::npos ? 1 : std::atoi(name.c_str() + hash + 1);
}

const char* cDropInventory::GetTag() const {
    return "dropinventory";
}
