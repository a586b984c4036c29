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

    cLocationForm* location = nullptr;
};
