// The inventory strip of the in-game panel and the item held on the cursor.
#pragma once

#include <string>

class cGamePanel;

class cInventoryPanel {
public:
    explicit cInventoryPanel(cGamePanel* owner);

    cGamePanel* owner;
    // The name of the item on the cursor; empty when none is held.
    std::string selectedItem;
    // Set by a script: the next request to drop the held item is ignored; cleared by the next input pass.
    bool justSelected = false;

    // Takes the held item off the cursor.
    void ClearCursorItem();
};
