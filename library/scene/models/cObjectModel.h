// The interface through which a game object draws itself: drawing, update, bounds, the content shown, numeric
// parameters and the common animation requests, so that components and scripts drive any kind of model alike.
#pragma once

#include "framework/cBoundingBox.h"
#include "framework/cMatrix.h"

#include <string>

class cDeviceMeshInstance;
class cGameObject;
class cParticleSystem;
class cTextMesh;

class cObjectModel {
public:
    cObjectModel() = default;
    cObjectModel(const cObjectModel&) = delete;
    cObjectModel& operator=(const cObjectModel&) = delete;

    // Length in seconds of the current animation, and its current time.
    virtual float GetLength() = 0;
    virtual float GetTime() = 0;
    virtual void PlayAnimation(const std::string& name) = 0;
    virtual void ResumeAnimation() = 0;
    // Loop flag of a named animation.
    virtual void SetAnimationLoop(const std::string& name, bool loop) = 0;
    // Play direction of the current animation.
    virtual void SetForward(bool forward);
    virtual void SetTime(float seconds) = 0;
    // A fraction of the current animation's length.
    virtual void SetPosition(float fraction) = 0;
    virtual void StopAnimation() = 0;
    // Any animation plays.
    virtual bool IsPlaying() = 0;
    virtual bool IsPlayingNamed(const std::string& name) = 0;
    // The named animation is the current one, playing or not.
    virtual bool IsCurrent(const std::string& name) = 0;
    virtual void AttachToOwner(cGameObject* newOwner);
    virtual bool IsLoadPending();
    virtual std::string GetCurrentName() = 0;
    // The current animation loops.
    virtual bool IsLooped() = 0;
    virtual bool IsForward();

    // The concrete model's main part, for callers that do not know its class; null (or a shared identity matrix
    // and empty box) where the model has none.
    virtual cDeviceMeshInstance* GetMeshInstance();
    virtual cDeviceMeshInstance* GetDeviceMeshInstance();
    virtual cParticleSystem* GetParticleSystem();
    virtual cTextMesh* GetTextMesh();
    virtual const cMatrix& GetTextMatrix();
    virtual const cBoundingBox& GetTextBounds();
    virtual cParticleSystem* GetEmitterInstance();

    virtual ~cObjectModel() = default;

    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
    // Writes the model's box into the owner's local box.
    virtual void UpdateBounds() = 0;
    // The content to show.
    virtual void SetModelName(const std::string& name) = 0;
    virtual void SetParameter(const std::string& name, float value) = 0;
    virtual void SetTextureOffset(float u, float v) = 0;
    // Carries out a load deferred while the scene manager was not loading models at once.
    virtual void ApplyPendingLoad();

    cGameObject* GetOwner() const { return owner; }

    // Not owned.
    cGameObject* owner = nullptr;
};
