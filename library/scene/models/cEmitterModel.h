// The model of the "emitter" object: one running particle system made from an "emitter" resource, kept at the
// owner's position and drawn in world space or in the space of one of the owner's ancestors.
#pragma once

#include "framework/cMatrix.h"
#include "resource_man/cResourceHandle.h"
#include "scene/models/cObjectModel.h"

#include <memory>
#include <string>

class cParticleSystem;

class cEmitterModel : public cObjectModel {
public:
    cEmitterModel();
    ~cEmitterModel() override;

    // Replaces the instance by a new system of the named "emitter" resource (none when there is no such
    // resource); it takes the set's looping flag and the model's shader.
    void SetEmitter(const std::string& name);
    void SetShader(const std::string& name);
    // Simulate and draw in the space of the ancestor that many levels up (0: the owner).
    void SetAncestorSpace(int levels) {
        ancestorSpace = true;
        ancestorLevels = levels;
    }

    float GetLength() override;
    float GetTime() override;
    void PlayAnimation(const std::string& name) override;
    void ResumeAnimation() override {}
    void SetAnimationLoop(const std::string& name, bool loop) override;
    void SetTime(float) override {}
    void SetPosition(float) override {}
    void StopAnimation() override;
    bool IsPlaying() override;
    bool IsPlayingNamed(const std::string& name) override { return IsPlaying() && IsCurrent(name); }
    bool IsCurrent(const std::string& name) override;
    std::string GetCurrentName() override;
    bool IsLooped() override;
    cParticleSystem* GetEmitterInstance() override { return instance.get(); }
    void Draw() override;
    void Update(float dt) override;
    // The owner keeps its empty box and is never culled.
    void UpdateBounds() override {}
    // The emitter is set through SetEmitter.
    void SetModelName(const std::string&) override {}
    // The time factor that makes the run last value seconds.
    void SetParameter(const std::string& name, float value) override;
    void SetTextureOffset(float, float) override {}

    std::unique_ptr<cParticleSystem> instance;
    cResourceHandle emitterResource;
    bool skipNextUpdate = true;
    cMatrix drawMatrix;
    std::string shaderName = "default_color_attr";
    bool ancestorSpace = false;
    int ancestorLevels = 0;

private:
    cGameObject* Ancestor() const;
};
