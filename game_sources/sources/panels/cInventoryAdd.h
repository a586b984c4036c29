// A request to add a count of an item to the inventory, optionally flying in from a point on the screen.
#pragma once

#include "framework/cMatrix.h"

#include <cstdint>
#include <string>

struct cInventoryAdd {
    cInventoryAdd() = default;
    cInventoryAdd(const std::string& name, int32_t count) : itemName(name), count(count) {}

    std::string itemName;
    // "center": the item pauses, enlarged, at the screen centre on its way.
    std::string style;
    int32_t count = 0;
    // The item leaves its start point at once instead of resting there first.
    bool noPause = false;
    // Its translation is the point the item flies from.
    cMatrix startMatrix;
    // Without a start the item shows in its slot at once.
    bool hasStart = false;
};
