// The light object's mouse test, the choice of the shining light and its drawing.
#include "sources/framework/cLightObject.h"

cLightObject* currentLight = nullptr;

namespace {

const std::string kLightClip = "light";

float WorldZ(const cGameObject* object) {
    return object->transform.worldMatrix.m[3][2];
}

} // namespace

void SetCurrentLight(cLightObject* light) {
    if (currentLight)
        currentLight->modelAnimation.PlayLooped(kLightClip, false);
    currentLight = light;
    if (!light)
        return;
    light->modelAnimation.PlayLooped(kLightClip, true);
    if (!light->modelAnimation.IsAnyPlaying())
        light->modelAnimation.Play(kLightClip);
}

cLightObject::cLightObject(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    emitterModel.AttachToOwner(this);
    model = &emitterModel;
    properties.map.AddCallback("emitter", this, &cLightObject::SetEmitter);
    properties.map.AddCallback("shader", this, &cLightObject::SetShader);
}

cLightObject::~cLightObject() {
    // A deleted light must not stay the shining one.
    if (currentLight == this)
        currentLight = nullptr;
    model = nullptr;
}

void cLightObject::SetEmitter(const std::string& name) {
    emitterModel.SetEmitter(name);
}

void cLightObject::SetShader(const std::string& name) {
    emitterModel.SetShader(name);
}

bool cLightObject::OnInput() {
    cGameObject* parent = GetParent();
    const bool hit = parent && properties.enabled && parent->properties.enabled && parent->HitTestPickRay();
    if (hit) {
        if (currentLight && !(WorldZ(this) < WorldZ(currentLight)))
            return false;
        if (currentLight != this)
            SetCurrentLight(this);
    } else if (currentLight == this) {
        SetCurrentLight(nullptr);
    }
    return false;
}

void cLightObject::Draw() {
    if (!properties.visibleInTree)
        return;
    if (currentLight == this || modelAnimation.IsAnyPlaying())
        emitterModel.Draw();
}
