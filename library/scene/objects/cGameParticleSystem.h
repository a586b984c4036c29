// The "psystem" scene object: a game object playing a "particle" resource through its particle-system model.
#pragma once

#include "scene/core/cGameObject.h"
#include "scene/models/cParticleSystemModel.h"

#include <string>

class cGameParticleSystem : public cGameObject {
public:
    cGameParticleSystem(const std::string& name, cGameObject* parent);
    ~cGameParticleSystem() override;

    const char* GetTypeName() override { return "psystem"; }

    // "particles": the particle effect of that name.
    void SetParticles(const std::string& name);
    // "mode": parent mode exactly for "parent".
    void SetMode(const std::string& mode);

    cParticleSystemModel particleModel;
};
