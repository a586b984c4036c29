// The inventory strip of the in-game panel and the item held on the cursor.
#pragma once

#include <string>

class cGamePanel;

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
};
