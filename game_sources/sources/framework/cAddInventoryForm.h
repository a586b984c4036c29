// The "add_inventory_form": shows up to three received items in its slots; when it goes, every item flies from
// its slot into the inventory.
#pragma once

#include "scene/forms/cGameForm.h"
#include "sources/panels/cInventoryAdd.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class cLocationForm;

class cAddInventoryForm : public cGameForm {
public:
    // An item with its count and the style of its flight.
    using Item = cInventoryAdd;

    cAddInventoryForm(const std::string& name, cGameObject* parent);
    ~cAddInventoryForm() override;

    void OnLoaded() override;
    bool OnInput() override;
    int Update(float dt) override;
    void Show() override;
    void SelectState(int32_t newState) override;

    // Takes the items and fills the slots for their number (1, 2 or 3; any other number shows none).
    void SetItems(cLocationForm* from, const std::vector<Item>& list);

    // The object at "form/close", whose click hides the form; null when absent.
    cGameObject* closeButton = nullptr;
    std::vector<Item> items;
    std::vector<cGameObject*> slots;
    // The location through whose logic the items fly; null when none.
    cLocationForm* location = nullptr;

private:
    void OnCloseClicked(cGameObject* button);
    void FlyItems();
};
