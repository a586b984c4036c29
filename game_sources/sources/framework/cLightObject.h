// The "light" object: a particle emitter placed over a scene object that shines while the mouse is over that
// object; of several lights under the mouse only the front-most one shines.
#pragma once

#include "scene/core/cGameObject.h"
#include "scene/models/cEmitterModel.h"

#include <string>

class cLightObject : public cGameObject {
public:
    cLightObject(const std::string& name, cGameObject* parent);
    ~cLightObject() override;

    bool OnInput() override;
    const char* GetTypeName() override { return "light"; }
    void Draw() override;
    int Update(float dt) override;

    void SetEmitter(const std::string& name);
    void SetShader(const std::string& name);

    cEmitterModel emitterModel;
};

// The light that shines now; null when none.
extern cLightObject* currentLight;

// Lets the shining light's cycle run out and makes the given one (or none) shine.
void SetCurrentLight(cLightObject* light);
