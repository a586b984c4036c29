// Skin tracks: key window, fades and sampling of one clip into the owner's nodes.
#include "graphics/mesh/cSkinTrack.h"

#include "graphics/mesh/cGSceneData.h"
#include "graphics/mesh/cSkinAnimator.h"

#include <algorithm>
#include <cmath>

// Keeps only the skin channels whose node key exists in the owner's tree. Each channel points at
// the start of its value ranges, which are indexed like the key values. The key window then moves
// firstKey_ and lastKey_ to the first keys at or above the clip's bounds, or to the last key.
// Example: keys {0, 10, 20, 30} and a clip from 5 to 25 give 1 and 3.
cSkinTrack::cSkinTrack(cSkinAnimator* owner, const cGSceneMeshClip& clip)
    : owner_(owner), clip_(clip), name_(owner->GetData().GetString(clip.name)), keys_(owner->GetKeys()),
      keyCount_(owner->GetKeyCount()) {
    const cGSceneSections& sections = owner->GetSections();
    const cGSceneSkin& skin = owner->GetSkin();
    for (uint32_t c = skin.channels.first; c < skin.channels.end; ++c) {
        const cGSceneSkinChannel& record = sections.skinChannels[c];
        const int node = owner->FindNode(record.nodeKey);
        if (node < 0)
            continue;
        Channel channel{node, nullptr, nullptr, nullptr};
        if (record.scales.Count() > 0)
            channel.scales = &sections.vectors3[record.scales.first];
        if (record.rotations.Count() > 0)
            channel.rotations = &sections.vectors4[record.rotations.first];
        if (record.translations.Count() > 0)
            channel.translations = &sections.vectors3[record.translations.first];
        channels_.push_back(channel);
    }
    if (keyCount_ > 0) {
        const int last = keyCount_ - 1;
        while (firstKey_ < last && clip_.firstKey > Key(firstKey_))
            ++firstKey_;
        while (lastKey_ < last && Key(lastKey_) < clip_.lastKey)
            ++lastKey_;
    }
    Seek(0.0f);
}

cSkinTrack::~cSkinTrack() = default;

// Restarts at weight 0 in the fading-in state with a fresh length and run flag, so a replayed
// track fades in again.
void cSkinTrack::Start(int layer, float weight, float fadeIn, float fadeOut) {
    layer_ = layer;
    targetWeight_ = weight;
    weight_ = 0.0f;
    fadeIn_ = fadeIn;
    fadeOut_ = fadeOut;
    state_ = kFadingIn;
    stateTime_ = 0.0f;
    length_ = owner_->GetClipLengthOr(name_, 1.0f);
    ranLength_ = false;
    Seek(0.0f);
}

// Moves the cursor from firstKey_ past keys whose value is below the given time.
void cSkinTrack::Seek(float time) {
    localTime_ = time;
    previousKey_ = nextKey_ = firstKey_;
    if (keyCount_ == 0)
        return;
    while (nextKey_ < lastKey_ && Key(nextKey_) < time) {
        previousKey_ = nextKey_;
        ++nextKey_;
    }
}

void cSkinTrack::Update(float dt) {
    stateTime_ += dt;
    localTime_ += dt;
    // Noted before the sample wraps the local time.
    if (localTime_ >= length_)
        ranLength_ = true;
    if (state_ == kFadingIn) {
        // A fade of no length completes at once.
        weight_ = fadeIn_ > 0.0f ? std::min(targetWeight_, weight_ + dt / fadeIn_) : targetWeight_;
        // States switch on the elapsed state time, not on the weight; a full track stays full
        // until FadeOut.
        if (stateTime_ >= fadeIn_)
            state_ = kFull;
    } else if (state_ == kFadingOut) {
        // Falls at the same rate from whatever weight the track had, and finishes fadeOut seconds
        // after FadeOut was called.
        weight_ = fadeOut_ > 0.0f ? std::max(0.0f, weight_ - dt / fadeOut_) : 0.0f;
        if (stateTime_ >= fadeOut_)
            state_ = kFinished;
    }
}

void cSkinTrack::FadeOut() {
    if (state_ == kFadingOut || state_ == kFinished)
        return;
    state_ = kFadingOut;
    stateTime_ = 0.0f;
}

// Wraps the local time and re-seeks, then maps the time's share of the length onto the window's
// key values. Example: with a window from 10 to 30 and half the length elapsed, the frame value is
// 20. Between keys 10 and 20, a frame value of 12.5 gives e = 0.25.
void cSkinTrack::Sample() {
    if (length_ > 0.0f && localTime_ >= length_)
        Seek(std::fmod(localTime_, length_));
    if (keyCount_ == 0)
        return;
    const float first = Key(firstKey_), last = Key(lastKey_);
    const float frameValue = first + (last - first) * (length_ > 0.0f ? localTime_ / length_ : 0.0f);
    while (nextKey_ < lastKey_ && frameValue > Key(nextKey_)) {
        previousKey_ = nextKey_;
        ++nextKey_;
    }
    float e = 0.0f;
    if (previousKey_ != nextKey_) {
        const float span = Key(nextKey_) - Key(previousKey_);
        e = span != 0.0f ? (frameValue - Key(previousKey_)) / span : 0.0f;
    }
    const int p = previousKey_, n = nextKey_;
    for (const Channel& channel : channels_) {
        cSkinAnimator::Node& node = owner_->GetNode(channel.node);
        if (channel.rotations) {
            const cVector4& a = channel.rotations[p];
            const cVector4& b = channel.rotations[n];
            cQuaternion rotation;
            cQuaternion{a.x, a.y, a.z, a.w}.Slerp(rotation, cQuaternion{b.x, b.y, b.z, b.w}, e);
            node.rotationSum.x += rotation.x * blendWeight_;
            node.rotationSum.y += rotation.y * blendWeight_;
            node.rotationSum.z += rotation.z * blendWeight_;
            node.rotationSum.w += rotation.w * blendWeight_;
            // The accumulated weight tells ComputeWorld how much of the bind pose to mix in for
            // the weight no track supplied.
            node.rotationWeight += normalisedWeight_;
        }
        if (channel.scales) {
            const cVector3 scale = channel.scales[p] + (channel.scales[n] - channel.scales[p]) * e;
            node.scaleSum = node.scaleSum + scale * normalisedWeight_;
            node.scaleWeight += normalisedWeight_;
        }
        if (channel.translations) {
            const cVector3 move = channel.translations[p] + (channel.translations[n] - channel.translations[p]) * e;
            node.translationSum = node.translationSum + move * normalisedWeight_;
            node.translationWeight += normalisedWeight_;
        }
        // Marks the node so the owner rebuilds its bone's palette entry this frame.
        node.updated = true;
    }
}
