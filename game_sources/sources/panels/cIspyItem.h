// A hidden-object item: an object of a location that the player has to find. Here: the binding the scenario makes.
#pragma once

#include <memory>

class cGameObject;
class cLocationForm;

class cIspyItem {
public:
    // A new item bound to the object of the location.
    static std::unique_ptr<cIspyItem> Bind(cLocationForm* location, cGameObject* object) {
        auto item = std::make_unique<cIspyItem>();
        item->location = location;
        item->object = object;
        return item;
    }

    cLocationForm* location = nullptr;
    cGameObject* object = nullptr;
};
