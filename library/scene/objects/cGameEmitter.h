// The "emitter" scene object: a game object showing an "emitter" resource through its emitter model.
#pragma once

#include "scene/core/cGameObject.h"
#include "scene/models/cEmitterModel.h"

#include <string>

class cGameEmitter : public cGameObject {
public:
    cGameEmitter(const std::string& name, cGameObject* parent);
    ~cGameEmitter() override;

    // "sim_over_parent": the particles live in the space of the ancestor that many levels up.
    void OnLoaded() override;
    const char* GetTypeName() override { return "emitter"; }

    // The "emitter" property; the game also calls it on emitters it makes itself.
    void SetEmitter(const std::string& name);
    void SetShader(const std::string& name);

    cEmitterModel emitterModel;
};
