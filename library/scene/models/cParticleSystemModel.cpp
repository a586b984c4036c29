// The particle-system model: emitter lifetime, clip requests, the owner's transform and drawing.
#include "scene/models/cParticleSystemModel.h"

#include "graphics/directx/cDirectXGraphics.h"
#include "particles/cParticleEmitter.h"
#include "particles/cResourceParticle.h"
#include "scene/core/cGameObject.h"
#include "scene/models/cParticleClock.h"

cParticleSystemModel::cParticleSystemModel() = default;

cParticleSystemModel::~cParticleSystemModel() {
    particleHandle.Release();
    emitter.reset();
}

float cParticleSystemModel::GetLength() {
    return emitter ? emitter->period : 0.0f;
}

float cParticleSystemModel::GetTime() {
    return emitter ? emitter->remaining : 0.0f;
}

// The shape is rebuilt for the new owner; it holds only the owner and looks up the parent when it
// is used.
void cParticleSystemModel::AttachToOwner(cGameObject* newOwner) {
    cObjectModel::AttachToOwner(newOwner);
    parentShape = cParentMeshShape(newOwner);
}

// The shape is chosen only here, so a parent that gets a mesh after a clip starts is used from the
// next play on.
void cParticleSystemModel::PlayAnimation(const std::string& name) {
    if (!emitter)
        return;
    emitter->SetEmitShape(parentMode && parentShape.GetParentMeshModel() ? &parentShape : nullptr);
    emitter->Play(name);
}

void cParticleSystemModel::SetAnimationLoop(const std::string&, bool loop) {
    if (emitter)
        emitter->looping = loop;
}

void cParticleSystemModel::StopAnimation() {
    if (emitter)
        emitter->StopLooping();
}

bool cParticleSystemModel::IsPlaying() {
    return emitter && emitter->playing;
}

bool cParticleSystemModel::IsLooped() {
    return emitter && emitter->looping;
}

// The clock scope is opened before the emitter test, so a model without an emitter still counts
// its flag check while the clock runs.
void cParticleSystemModel::Draw() {
    const cParticleClock::Scope clock;
    if (!emitter)
        return;
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    const bool depthTest = graphics->IsDepthTestEnabled();
    // Depth testing is off while particles draw, so nothing already drawn hides them, and is then
    // set back to what it was.
    graphics->EnableDepthTest(false);
    emitter->Draw();
    graphics->EnableDepthTest(depthTest);
}

// skipNextUpdate starts true, so the first call after construction only clears it. The owner's
// world matrix is passed before the step, so particles emitted in this step start where the owner
// is now.
void cParticleSystemModel::Update(float dt) {
    const cParticleClock::Scope clock;
    if (!skipNextUpdate && emitter && owner) {
        emitter->SetTransform(owner->transform.worldMatrix);
        emitter->Update(dt);
    }
    skipNextUpdate = false;
}

// The old emitter is dropped first; when the name has no "particle" resource the emitter stays
// null and every other method does nothing. The new emitter reads the resource's description,
// which particleHandle keeps.
void cParticleSystemModel::SetModelName(const std::string& name) {
    particleHandle.AssignParticle(name);
    emitter.reset();
    if (auto* resource = particleHandle.GetAs<cResourceParticle>())
        emitter = std::make_unique<cParticleEmitter>(&resource->GetDesc());
}

void cParticleSystemModel::SetParameter(const std::string&, float value) {
    if (emitter)
        emitter->SetDuration(value);
}
