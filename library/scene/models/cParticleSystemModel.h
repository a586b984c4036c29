// The model of the "psystem" object: a particle emitter of a "particle" resource in the scene tree, whose clips
// scene animations play by name.
#pragma once

#include "resource_man/cResourceHandle.h"
#include "scene/models/cObjectModel.h"
#include "scene/models/cParentMeshShape.h"

#include <memory>
#include <string>

class cParticleEmitter;

class cParticleSystemModel : public cObjectModel {
public:
    cParticleSystemModel();
    void AttachToOwner(cGameObject* newOwner) override;
    ~cParticleSystemModel() override;

    float GetLength() override;
    // The time left of a one-shot clip.
    float GetTime() override;
    // In parent mode the particles start inside the parent's mesh, when the parent's model has one.
    void PlayAnimation(const std::string& name) override;
    void ResumeAnimation() override {}
    // Sets the emitter's looping flag; nothing starts.
    void SetAnimationLoop(const std::string& name, bool loop) override;
    void SetTime(float) override {}
    void SetPosition(float) override {}
    // The current cycle runs out.
    void StopAnimation() override;
    bool IsPlaying() override;
    bool IsPlayingNamed(const std::string&) override { return false; }
    bool IsCurrent(const std::string&) override { return false; }
    std::string GetCurrentName() override { return std::string(); }
    bool IsLooped() override;
    void Draw() override;
    void Update(float dt) override;
    void UpdateBounds() override {}
    // A new idle emitter for the named "particle" resource (none when there is no such resource).
    void SetModelName(const std::string& name) override;
    // The emitter's duration; the name is ignored.
    void SetParameter(const std::string& name, float value) override;
    void SetTextureOffset(float, float) override {}

    cParticleEmitter* GetEmitter() const { return emitter.get(); }

    std::unique_ptr<cParticleEmitter> emitter;
    cResourceHandle particleHandle;
    bool parentMode = false;
    bool skipNextUpdate = true;

private:
    cParentMeshShape parentShape{nullptr};
};
