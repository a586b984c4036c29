// The inventory strip of the in-game panel and the item held on the cursor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cGamePanel;
class cInventorySlot;
struct cInventoryAdd;
class cLocationForm;

class cInventoryPanel {
public:
    explicit cInventoryPanel(cGamePanel* owner);

    // Drops the item on the cursor and empties every slot.
    void Clear();
    // Takes the item's image off the cursor and forgets the selected item.
    void ClearCursorItem();

    cGamePanel* owner;
    // The name of the item on the cursor; empty when none is held.
    std::string selectedItem;
    // Set by a script: the next request to drop the held item is ignored; cleared by the next input pass.
    bool justSelected = false;

    // Takes the held item off the cursor.
    void ClearCursorItem();
    // Takes the count of the item out of the profile and updates its slot.
    void DropItem(const std::string& name, int32_t count);
    // Combines the named items as the player would.
    void Combine(const std::vector<std::string>& names);
    // The first slot showing the item, or null.
    cInventorySlot* FindSlot(const std::string& itemName);
};

// Whether the current profile holds the item with at least that count; false when it has no entry of that name.
bool HasInventoryItem(const std::string& name, int32_t minimum);
// Adds the item to the inventory, flying in from the location\'s last clicked object when there is one.
void FlyItemToInventory(cLocationForm* location, const cInventoryAdd& request);
