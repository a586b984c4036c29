// The list of a hidden-object scene on the panel. Here: the items the scenario hands it.
#pragma once

#include "sources/panels/cIspyItem.h"

#include <memory>
#include <vector>

class cIspyControl {
public:
    void AddItem(std::unique_ptr<cIspyItem> item) { items.push_back(std::move(item)); }

    std::vector<std::unique_ptr<cIspyItem>> items;
};
