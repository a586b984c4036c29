// The "scene_light" object: a device light that follows the object's world matrix and is switched on for the
// frames in which the drawing pass reaches the object.
#pragma once

#include "scene/core/cGameObject.h"
#include "scene/objects/SceneLights.h"

class cGameSceneLight : public cGameObject {
public:
    // Adds a record to the scene manager's light list: a white point light at (512, 384, -600), range 1000.
    cGameSceneLight(const std::string& name, cGameObject* parent);
    // Takes the record out of the list; the light gives its device index back.
    ~cGameSceneLight() override;

    // Places the light and flags it used, even when this object itself is hidden.
    void CollectDrawItems(cDrawQueue& queue, cCamera** camera) override;
    const char* GetTypeName() override;

    // The "diffuse" setter: the colour with alpha 1.
    void SetDiffuse(float red, float green, float blue);

    // Its record in the scene manager's list, and the light inside it; not owned.
    cSceneLightRecord* record = nullptr;
    cLight* light = nullptr;
};
