// An object's own animation player and the requests that fan out from an object over its subtree's players.
#pragma once

#include <memory>
#include <string>

class cAnimationPlayer;
class cGameObject;

class cObjectAnimation {
public:
    explicit cObjectAnimation(cGameObject* owner);
    ~cObjectAnimation();
    cObjectAnimation(const cObjectAnimation&) = delete;
    cObjectAnimation& operator=(const cObjectAnimation&) = delete;

    // A new player for the "file.clip" animation replaces the old one.
    void SetAnimationSet(const std::string& name);

    // Requests: the own player first, then every child's subtree (active or not), except where noted.
    void Play(const std::string& name);
    void Stop(const std::string& name);
    void StopAll();
    void Resume(const std::string& name);
    void ResumeAll();
    void Seek(const std::string& name, float seconds);
    // The own player only.
    void SeekOwn(const std::string& name, float seconds);
    // Seek to a fraction of the clip's length over the subtree.
    void SeekFraction(const std::string& name, float fraction);
    void SetLoop(const std::string& name, bool loop);
    void SetForward(bool forward);
    void SetClipForward(const std::string& name, bool forward);
    // The own player's base from the owner's local matrix; the children's too when recursive.
    void SetBase(bool recursive);
    // After its owner placed an object anew: the player continues from the new local matrix.
    void ApplyPose(bool withDescendants) { SetBase(withDescendants); }

    // Queries: the own player, else the subtrees of the active children (first hit ends the search).
    bool IsPlaying(const std::string& name) const;
    bool IsAnyPlaying() const;
    bool IsLooping(const std::string& name) const;
    // The current clip, playing or not, of the own player or of any child's subtree (active or not).
    bool HasCurrentClip(const std::string& name) const;

    // The largest value over the player and every child's subtree.
    float GetClipLength(const std::string& name) const;
    float GetCurrentLength() const;
    float GetCurrentClipLength() const { return GetCurrentLength(); }
    float GetTime(const std::string& name) const;
    float GetMaxTime() const;
    // The own player's time of its current clip (counted from the end for a reversed clip); 0 without one.
    float GetOwnTime() const;
    // The own player's current clip name; empty without a player.
    std::string GetCurrentAnimationName() const;

    cAnimationPlayer* GetPlayer() const { return player.get(); }

    cGameObject* owner;
    std::unique_ptr<cAnimationPlayer> player;
};
