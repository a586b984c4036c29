// A lantern's light that follows the mouse over a location. The pick never hits it, so the objects under the
// light stay clickable.
#pragma once

#include "sources/framework/cLocationObject.h"

class cFlashlight : public cLocationObject {
public:
    cFlashlight(const std::string& name, cGameObject* parent);
    ~cFlashlight() override;

    // Moves to the pick ray in x and y, every frame the input walk reaches it; false.
    bool OnInput() override;
    const char* GetTypeName() override;
    bool HitTestMouse() override;
};
