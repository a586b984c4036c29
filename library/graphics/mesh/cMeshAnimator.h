// The animator of an animated mesh instance: plays the mesh's clips by name, advances them each frame and, just
// before the draw, writes what it computed (vertices, texture offsets or a bone palette).
#pragma once

#include "framework/cMatrix.h"
#include "graphics/mesh/GSceneRecords.h"
#include "graphics/mesh/cAnimationRequest.h"

#include <map>
#include <memory>
#include <string>

class cDirectXShaderEffect;
class cMeshInstance;

class cMeshAnimator {
public:
    explicit cMeshAnimator(cMeshInstance* instance);
    virtual ~cMeshAnimator();
    cMeshAnimator(const cMeshAnimator&) = delete;
    cMeshAnimator& operator=(const cMeshAnimator&) = delete;

    // Whether the animator rewrites vertices, so its instance needs its own copy of them.
    virtual bool WritesVertices() const { return false; }
    virtual bool IsTextureAnimation() const { return false; }
    virtual bool IsLooped() const = 0;
    virtual bool IsPlaying(int layer) const;
    virtual float GetLength(int layer) const;
    virtual cMatrix GetNodeMatrix(const std::string& name) const;
    virtual void SetTime(float seconds) = 0;
    virtual void Update(float dt) = 0;
    // Starts the clip; false when nothing started.
    virtual bool Play(int layer, const cAnimationRequest& request) = 0;
    // Loop flags and lengths by clip name, used when a clip starts.
    virtual void SetClipLoop(const std::string& name, bool loop);
    virtual void SetLoop(bool loop);
    virtual void Resume(int layer) = 0;
    virtual void Stop(int layer) = 0;
    virtual void SetClipLength(const std::string& name, float seconds);
    // Called by the draw just before the instance's vertices are used, with the effect it draws with, or null.
    virtual void Apply(cDirectXShaderEffect* effect) = 0;
    // A new animator of the same kind for another instance of the same mesh.
    virtual std::unique_ptr<cMeshAnimator> CloneFor(cMeshInstance* instance) const = 0;

    // Copies the first clip of the mesh with that name into the current clip; false when there is none.
    bool FindClip(const std::string& name);

    // What the mesh model reads and writes directly.
    const std::string& GetCurrentName() const { return currentName_; }
    bool GetPlaying() const { return playing_; }
    // Whether the current clip still runs for those who wait on it (the model's "playing" report); the animator
    // may go on moving after it.
    virtual bool IsClipRunning() const { return playing_; }
    bool GetForward() const { return forward_; }
    void SetForward(bool forward) { forward_ = forward; }
    float GetTime() const { return time_; }
    float GetCurrentLength() const { return length_; }
    const cGSceneMeshClip& GetCurrentClip() const { return currentClip_; }

protected:
    // The key value reached after the fraction of the current clip: first + (last - first) x fraction.
    float FrameValue(float fraction) const;
    // time modulo length; 0 for a length that is not above 0.
    static float Wrap(float time, float length);
    // The loop flag and length a clip starts with: set by name, else the clip's own.
    bool StartLoop(const std::string& name) const;
    float StartLength(const std::string& name) const;

    cMeshInstance* instance_;
    std::map<std::string, float> clipLengths_;
    std::map<std::string, bool> clipLoops_;
    cGSceneMeshClip currentClip_;
    std::string currentName_;
    bool playing_ = false;
    bool forward_ = true;
    float time_ = 0.0f;
    float length_ = 0.0f;
};

// One frame of an attached mesh's animation: a playing animator advances by dt; a stopped one with a current clip
// writes its pose again when the instance's vertices lost their contents. Nothing without an animator.
void AdvanceAttachedAnimation(cMeshInstance* instance, float dt);
