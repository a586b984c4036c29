// The base of scene objects that take part in a location's pick with their own hit test, hover hook and cursor.
#pragma once

#include "scene/objects/cGameGeometry.h"

#include <string>

class cLocationForm;

class cLocationObject : public cGameGeometry {
public:
    // Registers with the game logic of the nearest location form above it.
    cLocationObject(const std::string& name, cGameObject* parent);
    ~cLocationObject() override;

    // Every frame while the object is the hovered one.
    virtual void OnMouseOver();
    // The cursor over the object; the base leaves the name as it is.
    virtual void GetCursor(std::string& cursor);
    // The pick ray against the object's collision shape.
    virtual bool HitTestMouse();
    // A puzzle that is unsolved and ready to be played: the hint button offers to skip it, as over a minigame.
    virtual bool CanSkip();
    // Shows the puzzle's solution and marks it solved, as the player's own solution would.
    virtual void Skip();

    cLocationForm* location = nullptr;
};
