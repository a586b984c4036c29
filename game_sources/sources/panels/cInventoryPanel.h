// The inventory strip of the in-game panel and the item held on the cursor.
#pragma once

#include <cstdint>
#include <string>

class cGamePanel;

class cInventoryPanel {
public:
    explicit cInventoryPanel(cGamePanel* owner);

    cGamePanel* owner;
    // The name of the item on the cursor; empty when none is held.
    std::string selectedItem;
};

// Whether the current profile holds the item with at least that count; false when it has no entry of that name.
bool HasInventoryItem(const std::string& name, int32_t minimum);
