// The "emitter" object: its model, its two properties and the ancestor space it reads when loaded.
#include "scene/objects/cGameEmitter.h"

#include <cstdlib>

cGameEmitter::cGameEmitter(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    emitterModel.AttachToOwner(this);
    model = &emitterModel;
    // Both properties hand their names straight to the emitter model.
    properties.map.AddCallback("emitter", this, &cGameEmitter::SetEmitter);
    properties.map.AddCallback("shader", this, &cGameEmitter::SetShader);
}

cGameEmitter::~cGameEmitter() {
    // Cleared so the base destructor does not reach the member model after it is destroyed.
    model = nullptr;
}

void cGameEmitter::OnLoaded() {
    cGameObject::OnLoaded();
    std::string levels;
    // The text is read as an integer with atoi: "2" gives 2 and non-numeric text gives 0; absent
    // or empty text leaves the model's ancestor space unchanged.
    properties.map.GetText("sim_over_parent", levels);
    if (!levels.empty())
        emitterModel.SetAncestorSpace(std::atoi(levels.c_str()));
}

void cGameEmitter::SetEmitter(const std::string& name) {
    emitterModel.SetEmitter(name);
}

void cGameEmitter::SetShader(const std::string& name) {
    emitterModel.SetShader(name);
}
