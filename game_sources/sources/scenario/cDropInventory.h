// "dropinventory": takes a count of one item out of the inventory.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>

class cDropInventory : public cCommand {
public:
    void Start() override;
    int32_t Update() override;
    // "name": the item, with an optional "#" count; the last item wins.
    void LoadItem(const XmlNode& element) override;
    const char* GetTag() const override;

    std::string itemName;
    // 0 until an item is loaded, so a command without one drops nothing.
    int32_t count = 0;
};
