// "addinventory": gives items, flying each from an object of the location into the inventory, or showing them
// first in the "add_inventory_form" popup, which hands them over as it closes.
#pragma once

#include "sources/panels/cInventoryAdd.h"
#include "sources/scenario/cCommand.h"

#include <string>
#include <vector>

class cAddInventory : public cCommand {
public:
    struct Item {
        std::string name;
        // The object the item flies from; empty: none.
        std::string source;
        int32_t count = 1;
    };

    // Gives the items, or shows them in the popup.
    void Start() override;
    // 1 at once without the popup; with it, 0 until the popup has closed.
    int32_t Update() override;
    // An item, "style=<word>" or "form".
    void LoadItem(const XmlNode& element) override;
    // Refills the popup of a command restored from a saved game while it waited.
    void OnAttach() override;
    bool IsIdle() override;
    const char* GetTag() const override;
    // A step of kind 6 (no item required) or 0, with the children's steps below it.
    void CollectHintSteps(cHintStep& parentStep) override;

    // Flies every named item into the inventory now.
    void FlyItems();
    // The items as the popup takes them.
    std::vector<cInventoryAdd> Requests() const;

    static constexpr const char* kFormName = "add_inventory_form";

    bool startPending = true;
    std::vector<Item> items;
    bool form = false;
    std::string style;
};
