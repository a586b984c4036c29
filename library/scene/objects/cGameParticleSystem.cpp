// The "psystem" object: drawn after lower sort values, configured by its two properties.
#include "scene/objects/cGameParticleSystem.h"

cGameParticleSystem::cGameParticleSystem(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    particleModel.AttachToOwner(this);
    model = &particleModel;
    // A sort of 100 places it after objects with lower sort values.
    sort = 100;
    properties.map.AddCallback("particles", this, &cGameParticleSystem::SetParticles);
    properties.map.AddCallback("mode", this, &cGameParticleSystem::SetMode);
}

cGameParticleSystem::~cGameParticleSystem() {
    // Cleared so the base destructor does not reach the member model after it is destroyed.
    model = nullptr;
}

void cGameParticleSystem::SetParticles(const std::string& name) {
    particleModel.SetModelName(name);
}

void cGameParticleSystem::SetMode(const std::string& mode) {
    // The comparison is exact, so any other text, "Parent" included, turns parent mode off.
    particleModel.parentMode = mode == "parent";
}
