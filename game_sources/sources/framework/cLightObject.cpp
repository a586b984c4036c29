// The light object's mouse test, the choice of the shining light and its drawing.
#include "sources/framework/cLightObject.h"

cLightObject* currentLight = nullptr;

namespace {

const std::string kLightClip = "light";

float WorldZ(const cGameObject* object) {
    return object->transform.worldMatrix.m[3][2];
}

// Enabled and shown, itself and every ancestor. The input walk skips a light that is not, so the light cannot
// hear that the mouse left it.
bool CanShine(const cGameObject* light) {
    for (const cGameObject* at = light; at; at = at->GetParent())
        if (!at->properties.enabled || !at->properties.active)
            return false;
    return true;
}

// A shining light that can no longer shine lets go.
void DropUnreachableLight() {
    if (currentLight && !CanShine(currentLight))
        SetCurrentLight(nullptr);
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
    // A shining light under a hidden object is neither walked nor updated: whichever light hears input clears it,
    // so it holds back no light behind it.
    DropUnreachableLight();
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

int cLightObject::Update(float dt) {
    // Disabled, the light still updates: it lets go in the frame it was switched off.
    if (currentLight == this)
        DropUnreachableLight();
    return cGameObject::Update(dt);
}

void cLightObject::Draw() {
    if (!properties.visibleInTree)
        return;
    if (currentLight == this || modelAnimation.IsAnyPlaying())
        emitterModel.Draw();
}
