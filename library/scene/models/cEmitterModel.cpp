// The emitter model: its particle system's lifetime, animation requests, position and drawing space.
#include "scene/models/cEmitterModel.h"

#include "graphics/directx/cDirectXGraphics.h"
#include "particles/cEmitterSet.h"
#include "particles/cParticleSystem.h"
#include "particles/cResourceEmitter.h"
#include "scene/core/cGameObject.h"
#include "scene/models/cParticleClock.h"

cEmitterModel::cEmitterModel() = default;
cEmitterModel::~cEmitterModel() = default;

// The old instance is dropped before the lookup, so a name with no resource or no emitter set
// leaves the model without a system; a new system takes the set's looping flag and the shader
// stored by SetShader, even one stored before any emitter.
void cEmitterModel::SetEmitter(const std::string& name) {
    emitterResource.AssignEmitter(name);
    instance.reset();
    auto* resource = emitterResource.GetAs<cResourceEmitter>();
    if (!resource || !resource->GetEmitterSet())
        return;
    instance = std::make_unique<cParticleSystem>(resource->GetEmitterSet());
    instance->looping = resource->GetEmitterSet()->looping;
    instance->SetShader(shaderName);
}

// The name is kept even without an instance, so the next SetEmitter hands it to the new system.
void cEmitterModel::SetShader(const std::string& name) {
    shaderName = name;
    if (instance)
        instance->SetShader(name);
}

float cEmitterModel::GetLength() {
    // SetParameter sets timeScale to value / longestDuration, so the length reads back as that
    // value: a longest duration of 4 and a parameter of 8 give a scale of 2 and a length of 2 × 4
    // = 8.
    return instance ? instance->timeScale * instance->longestDuration : 0.0f;
}

float cEmitterModel::GetTime() {
    return instance ? instance->time : 0.0f;
}

void cEmitterModel::PlayAnimation(const std::string& name) {
    if (!instance || !IsCurrent(name))
        return;
    instance->playing = true;
    // Only the emitters' own times restart; the system's time is left as it is.
    for (auto& emitter : instance->emitters)
        emitter->time = 0.0f;
}

void cEmitterModel::SetAnimationLoop(const std::string& name, bool loop) {
    if (instance && IsCurrent(name))
        instance->looping = loop;
}

void cEmitterModel::StopAnimation() {
    if (instance)
        instance->playing = false;
}

bool cEmitterModel::IsPlaying() {
    return instance && instance->playing;
}

bool cEmitterModel::IsCurrent(const std::string& name) {
    if (!instance || !emitterResource)
        return false;
    // The set's animation name ("light" of the lamps' "lamp_glow") or the resource's own name.
    const cEmitterSet* set = instance->emitterSet;
    return name == emitterResource.Get()->GetName() ||
           (set && !set->animationName.empty() && name == set->animationName);
}

std::string cEmitterModel::GetCurrentName() {
    return instance && emitterResource ? emitterResource.Get()->GetName() : std::string();
}

bool cEmitterModel::IsLooped() {
    return instance && instance->looping;
}

void cEmitterModel::SetParameter(const std::string& name, float value) {
    // A set without a duration has no time factor that gives a length.
    if (instance && IsCurrent(name) && instance->longestDuration > 0.0f)
        instance->timeScale = value / instance->longestDuration;
}

cGameObject* cEmitterModel::Ancestor() const {
    cGameObject* ancestor = owner;
    // Climbs at most ancestorLevels parents and stops at the root, so a count larger than the
    // chain gives the topmost object and 0 gives the owner.
    for (int i = 0; i < ancestorLevels && ancestor && ancestor->GetParent(); ++i)
        ancestor = ancestor->GetParent();
    return ancestor;
}

void cEmitterModel::Update(float dt) {
    const cParticleClock::Scope clock;
    // skipNextUpdate starts true, so the first Update after construction neither moves nor
    // simulates the system; the flag is cleared either way.
    if (!skipNextUpdate && instance && owner) {
        if (ancestorSpace) {
            cMatrix local;
            // The owner's world matrix times the ancestor's inverse world matrix gives the owner's
            // place within the ancestor; Draw then draws with the ancestor's world matrix, which
            // carries that place back into the world.
            owner->transform.worldMatrix.Multiply(local, Ancestor()->transform.GetInverseWorldMatrix());
            instance->position = local.GetTranslation();
        } else {
            instance->position = owner->transform.worldMatrix.GetTranslation();
        }
        instance->Update(dt, owner->transform.worldColour);
    }
    skipNextUpdate = false;
}

void cEmitterModel::Draw() {
    const cParticleClock::Scope clock;
    if (!instance || !instance->playing)
        return;
    // Outside ancestor space, drawMatrix keeps whatever value it already holds.
    if (ancestorSpace && owner)
        drawMatrix = Ancestor()->transform.worldMatrix;
    cDirectXGraphics::Instance()->SetWorldTransform(drawMatrix);
    instance->Draw();
}
