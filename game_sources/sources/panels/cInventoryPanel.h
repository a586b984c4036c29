// The panel's inventory strip. Here: emptying it.
#pragma once

#include "scene/core/cGameObject.h"

class cInventoryPanel : public cGameObject {
public:
    cInventoryPanel(const std::string& name, cGameObject* parent);

    // Drops the item on the cursor and empties every slot.
    void Clear();
};
