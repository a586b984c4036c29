// The "flash" object: a mesh that shows for a short time and hides for a random time, or shows only on request.
#pragma once

#include "scene/core/cGameObject.h"
#include "scene/models/cMeshModel.h"

class cGameFlash : public cGameObject {
public:
    cGameFlash(const std::string& name, cGameObject* parent);
    ~cGameFlash() override;

    // The blink timer, then the base update.
    int Update(float dt) override;
    const char* GetTypeName() override;

    // The "show_model" setter: a visible phase starts at once, whatever the value.
    void ShowModel(bool);

    cMeshModel meshModel;
    // Seconds left in the current phase.
    float timer = 0.0f;
    float visibleTime = 0.3f;
    float randomMin = 5.0f;
    float randomMax = 10.0f;
    bool shown = true;
    // Every ending phase starts a hidden one: the flash shows only after "show_model".
    bool manual = false;

private:
    void SetShownColour();
};
