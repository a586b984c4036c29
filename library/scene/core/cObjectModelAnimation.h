// Animation requests for the models of an object's subtree: the owner's model first, then each child.
#pragma once

#include <string>

class cGameObject;

class cObjectModelAnimation {
public:
    cObjectModelAnimation() = default;
    virtual ~cObjectModelAnimation() = default;
    cObjectModelAnimation(const cObjectModelAnimation&) = delete;
    cObjectModelAnimation& operator=(const cObjectModelAnimation&) = delete;

    // Requests over every child's subtree (active or not), except where noted.
    void Play(const std::string& name);
    // The loop flag of a named animation on every model (the models' "played looped" request); with false a running
    // cycle ends by itself.
    void SetClipLoop(const std::string& name, bool loop);
    void PlayLooped(const std::string& name, bool loop) { SetClipLoop(name, loop); }
    void SetParameter(const std::string& name, float value);
    void StopAll();
    void ResumeAll();
    // These act on models whose current animation is the named one.
    void Stop(const std::string& name);
    void Resume(const std::string& name);
    void SetPosition(const std::string& name, float fraction);
    // The owner's model only.
    void SetOwnPosition(const std::string& name, float fraction);
    void SetPositionAll(float fraction);
    void SetForward(const std::string& name, bool forward);
    // Seconds as a fraction of the named animation's length over the subtree; a length of 0 gives the end.
    void SetTime(const std::string& name, float seconds);

    // Queries: the owner's model, else the subtrees of the active children.
    bool IsPlaying(const std::string& name) const;
    bool IsAnyPlaying() const;
    bool IsLooping(const std::string& name) const;
    // The largest value over the owner's model and every child's subtree.
    float GetLength(const std::string& name) const;
    float GetTime(const std::string& name) const;
    float GetPlayingLength() const;
    float GetPlayingTime() const;
    // The owner's model's current animation; empty without a model.
    std::string GetCurrentName() const;

    // Filled in by the owning object after construction.
    cGameObject* owner = nullptr;
};
