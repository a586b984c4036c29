// One item of a hidden-object scene: the object to find in the location, its shadow and inventory picture beside
// it, and its display text.
#pragma once

#include <string>

class cGameObject;
class cIspyListPanel;
class cLocationForm;

struct cIspyItem {
    // The object's sibling "<name>_sh", or null.
    cGameObject* shadow = nullptr;
    cGameObject* object = nullptr;
    // The object's sibling "<name>_inv", or null.
    cGameObject* inventoryPicture = nullptr;
    std::u16string text;

    // The item of an object of the location; its text is the location's "default" text of the object's name.
    static cIspyItem Bind(cLocationForm* location, cGameObject* object);
    // Shadow and object shown opaque, the inventory picture hidden and clear.
    void ResetVisuals() const;
    // Starts the flight of the found item to its text on the list.
    void FlyToList(cIspyListPanel* list) const;
};

// The object and all its parents are visible and its world alpha is above 0.0001.
bool IsSeen(const cGameObject* object);
// Plays a "sound" resource once, when it exists.
void PlaySoundOnce(const std::string& name);
