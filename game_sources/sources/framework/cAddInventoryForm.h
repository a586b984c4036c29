// The "add_inventory_form" popup: shows the items a script gives and flies them into the inventory as it
// disappears.
#pragma once

#include "sources/framework/cLocationForm.h"
#include "sources/panels/cInventoryAdd.h"

#include <vector>

class cAddInventoryForm : public cLocationForm {
public:
    cAddInventoryForm(const std::string& name, cLocationForm* parent);

    // The items to show, for the location the popup belongs to.
    void SetItems(cLocationForm* location, const std::vector<cInventoryAdd>& items);
};
