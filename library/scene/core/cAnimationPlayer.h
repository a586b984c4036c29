// Plays the object clips of a "gscene" file on an object's local matrix and colour: clips named in a table of
// settings (first and last key value, length, loop), a key window per clip, and forward or reversed play.
#pragma once

#include "framework/cMatrix.h"
#include "framework/cVector3.h"
#include "framework/cVector4.h"
#include "resource_man/cResourceHandle.h"

#include <map>
#include <span>
#include <string>

class cObjectTransform;
struct cGSceneObjectClip;
struct cSceneClip;

class cAnimationPlayer {
public:
    struct cClipSettings {
        float first = 0.0f;
        float last = 0.0f;
        float length = 0.0f;
        bool loop = false;
    };

    // name: "file.clip", or "file" for the clip "dummy"; empty for none.
    cAnimationPlayer(cObjectTransform* object, const std::string& name);
    virtual ~cAnimationPlayer();
    cAnimationPlayer(const cAnimationPlayer&) = delete;
    cAnimationPlayer& operator=(const cAnimationPlayer&) = delete;

    // Enters the tracks in the clip table; a later track of the same name overwrites.
    void AddClips(std::span<const cSceneClip> tracks);

    // Starts the clip from its beginning, unless it is the current one, loops and plays.
    void Play(const std::string& name);
    void Stop() { playing = false; }
    void Resume();
    void Seek(float seconds);
    void Update(float dt);
    void SetLoop(const std::string& name, bool loop);
    // 0 for a name not in the table.
    float GetClipLength(const std::string& name) const;
    // The time of the named clip when it is current (counted from the end for a reversed clip), else 0.
    float GetTime(const std::string& name) const;
    // The base pose (rotation and translation) and per-axis scale from a local matrix.
    void SetBase(const cMatrix& matrix);

    bool HasObjectClip() const { return objectClip != nullptr; }
    const cClipSettings* GetCurrentSettings() const { return current; }

    std::map<std::string, cClipSettings> clips;
    cResourceHandle scene;
    const cGSceneObjectClip* objectClip = nullptr;
    // Not owned: the player writes its local matrix and colour.
    cObjectTransform* object;
    cMatrix baseMatrix;
    cVector3 baseScale{1.0f, 1.0f, 1.0f};
    cClipSettings* current = nullptr;
    std::string currentName;

    // The object clip's keys.
    int keyCount = 0;
    int translationCount = 0;
    int scaleCount = 0;
    int rotationCount = 0;
    int colourCount = 0;
    const float* keys = nullptr;
    const cVector3* translations = nullptr;
    const cVector3* scales = nullptr;
    const cVector4* rotations = nullptr;
    const cVector4* colours = nullptr;

    // The key window of the current clip: indices relative to the first key.
    int baseIndex = 0;
    int nextIndex = 0;
    int previousIndex = 0;
    int lastIndex = 0;
    const float* windowFirst = nullptr;
    const float* windowLast = nullptr;

    bool playing = false;
    // The direction the owner asks for; true at construction and at every start.
    bool forward = true;
    // The current clip's last key value is below its first.
    bool reversed = false;
    float time = 0.0f;

private:
    void Apply(float frame);
};
