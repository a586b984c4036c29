// One clip of a skinned mesh as a track: its key window, the channels that move nodes, and the weight with which
// it fades in, plays and fades out.
#pragma once

#include "framework/cQuaternion.h"
#include "framework/cVector3.h"
#include "framework/cVector4.h"
#include "graphics/mesh/GSceneRecords.h"

#include <string>
#include <vector>

class cSkinAnimator;

class cSkinTrack {
public:
    enum { kFadingIn = 0, kFull = 1, kFadingOut = 2, kFinished = 3 };

    // Channels of the skin whose node is in the owner's tree; finished, weights 1, length 1.
    cSkinTrack(cSkinAnimator* owner, const cGSceneMeshClip& clip);
    virtual ~cSkinTrack();

    // From the start, fading in to the weight; the length comes from the owner's clip lengths (1 second without).
    void Start(int layer, float weight, float fadeIn, float fadeOut);
    void Seek(float time);
    // Advances the fades and the local time.
    void Update(float dt);
    // Starts fading out unless it is already.
    void FadeOut();
    // Adds the pose at the local time, weighted, into the nodes' sums (skin clips always loop).
    void Sample();

    int GetState() const { return state_; }
    int GetLayer() const { return layer_; }
    float GetWeight() const { return weight_; }
    float GetLength() const { return length_; }
    float GetLocalTime() const { return localTime_; }
    // The local time has reached the length since the start (the clip then loops on).
    bool HasRunItsLength() const { return ranLength_; }
    void SetNormalisedWeight(float weight) { blendWeight_ = normalisedWeight_ = weight; }
    const cGSceneMeshClip& GetClip() const { return clip_; }
    const std::string& GetName() const { return name_; }

private:
    struct Channel {
        int node;
        const cVector3* scales; // indexed like the mesh's key values; null for none
        const cVector4* rotations;
        const cVector3* translations;
    };

    float Key(int k) const { return keys_[k]; }

    cSkinAnimator* owner_;
    cGSceneMeshClip clip_;
    std::string name_;
    std::vector<Channel> channels_;
    const float* keys_ = nullptr;
    int keyCount_ = 0;
    int state_ = kFinished;
    int layer_ = 0;
    int firstKey_ = 0;
    int lastKey_ = 0;
    int previousKey_ = 0;
    int nextKey_ = 0;
    float targetWeight_ = 1.0f;
    float blendWeight_ = 1.0f;
    float weight_ = 1.0f;
    float fadeIn_ = 0.0f;
    float fadeOut_ = 0.0f;
    float localTime_ = 0.0f;
    float stateTime_ = 0.0f;
    float length_ = 1.0f;
    float normalisedWeight_ = 1.0f;
    bool ranLength_ = false;
};
