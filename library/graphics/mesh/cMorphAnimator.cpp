// Morph animation: a cursor over the mesh's key values, the blend between two keys, and the vertices written from it.
#include "graphics/mesh/cMorphAnimator.h"

#include "framework/MathUtils.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "graphics/mesh/cGSceneData.h"
#include "graphics/mesh/cMeshInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Reads the mesh's key values, then builds one Channel per morph record of the mesh's type. Each
// channel gets its element's byte offset in the shared vertex format and a flag for whether values
// can be written there. mask_ collects the instance channels that Update reports as changed;
// colours add nothing to it.
cMorphAnimator::cMorphAnimator(cMeshInstance* instance) : cMeshAnimator(instance) {
    const cGSceneMesh* mesh = instance->GetMesh();
    const cGSceneData& data = *mesh->owner;
    const cGSceneSections& sections = data.GetSections();
    keyCount_ = int(mesh->keys.Count());
    // When the mesh has no keys this stays null and Play leaves firstKey_ at -1, so Key() is never
    // reached through the cursor.
    keys_ = keyCount_ > 0 ? &sections.keyValues[mesh->keys.first] : nullptr;
    const cDirectXVertexBuffer* buffer = data.GetVertexBuffer(mesh->vertexBuffer);
    // The records for this mesh are the range [first, end) of the morph set picked by the mesh's
    // typeIndex.
    const cGSceneRange& set = sections.morphSets[mesh->typeIndex];
    for (uint32_t c = set.first; c < set.end; ++c) {
        const cGSceneMorphChannel& record = sections.morphChannels[c];
        // Offset and writable are placeholders here and are filled in once the vertex format has
        // been asked.
        Channel channel{&record, 0, false, record.element <= kMorphNormal};
        uint32_t component = 0;
        switch (record.element) {
        case kMorphPosition:
            component = D3DFVF_XYZ;
            mask_ |= cMeshInstance::kChangedPositions;
            break;
        case kMorphNormal:
            component = D3DFVF_NORMAL;
            mask_ |= cMeshInstance::kChangedNormals;
            break;
        case kMorphDiffuse:
            component = D3DFVF_DIFFUSE;
            break;
        default:
            // Texture set k is asked for by the texture count k + 1.
            component = (record.element - kMorphTexCoord0 + 1) << D3DFVF_TEXCOUNT_SHIFT;
            mask_ |= cMeshInstance::kChangedTexCoords;
            break;
        }
        // The FVF bit for the element goes in; for example, texture set 1 asks with 2 <<
        // D3DFVF_TEXCOUNT_SHIFT.
        channel.offset = buffer->GetElementOffset(component);
        // A vertex format without the element gives an offset the values would not fit in.
        const int size = channel.positions ? 12 : 8;
        // With a stride of 32 and an offset of 24, a 2-float coordinate fits (24 + 8 = 32) but a
        // 3-float value does not (24 + 12 > 32).
        channel.writable =
            record.element != kMorphDiffuse && channel.offset >= 0 && channel.offset + size <= buffer->GetStride();
        channels_.push_back(channel);
    }
}

// Returns false without restarting when the same looped clip is already playing; a stopped or
// unlooped clip of the same name starts again from zero. Once FindClip succeeds, the clip's key
// bounds are read from currentClip_.
bool cMorphAnimator::Play(int, const cAnimationRequest& request) {
    if (request.clipName == currentName_ && IsLooped() && playing_)
        return false;
    if (!FindClip(request.clipName))
        return false;
    currentName_ = request.clipName;
    // SetLoop copies the loop flag into currentClip_.flags, which is what IsLooped reads.
    SetLoop(StartLoop(currentName_));

    // The key window: from the first key at or above the clip's first value to the first one from there at or
    // above its last value (else the mesh's last key).
    firstKey_ = -1;
    // Example: with keys {0, 10, 20, 30} and a clip from 12 to 25, the first key at or above 12 is
    // index 2 (20). The search from there finds index 3 (30) as the first key at or above 25.
    for (int k = 0; k < keyCount_ && firstKey_ < 0; ++k)
        if (Key(k) >= currentClip_.firstKey)
            firstKey_ = k;
    // When no key reaches the clip's first value, firstKey_ stays -1. SetTime and Update then
    // leave the cursor alone, and Resume does not restart.
    if (firstKey_ < 0) {
        lastKey_ = keyCount_;
    } else {
        lastKey_ = keyCount_ - 1;
        for (int k = firstKey_; k < keyCount_; ++k)
            if (Key(k) >= currentClip_.lastKey) {
                lastKey_ = k;
                break;
            }
    }
    playing_ = true;
    length_ = StartLength(currentName_);
    currentClip_.length = length_;
    // Places the cursor and forces one update at time zero, so the next Apply writes the clip's
    // first pose.
    SetTime(0.0f);
    return true;
}

// Only moves forward and stops at lastKey_, so callers reset the cursor to firstKey_ before any
// jump back. Example: with keys {0, 10, 20} and a frame value of 15, the cursor ends with previous
// 1 and next 2.
void cMorphAnimator::Advance(float frameValue) {
    while (nextKey_ < lastKey_ && frameValue > Key(nextKey_)) {
        previousKey_ = nextKey_;
        ++nextKey_;
    }
}

// Wraps a time past the length for looped clips and clamps it otherwise. It restarts the cursor
// from firstKey_ because Advance never moves back.
void cMorphAnimator::SetTime(float seconds) {
    time_ = seconds;
    if (firstKey_ >= 0) {
        if (seconds > length_)
            time_ = IsLooped() ? Wrap(seconds, length_) : length_;
        previousKey_ = nextKey_ = firstKey_;
        Advance(FrameValue(length_ > 0.0f ? time_ / length_ : 0.0f));
    }
    // Update does nothing while not playing, so playing_ is forced on for this single zero-length
    // step and then restored. This lets a stopped animator still show the new time.
    const bool playing = playing_;
    playing_ = true;
    Update(0.0f);
    playing_ = playing;
}

void cMorphAnimator::Update(float dt) {
    cDirectXVertexBuffer* own = instance_->GetOwnVertices();
    // Runs while playing, or once after the own vertex copy has lost its contents so that the pose
    // can be rewritten.
    if (!playing_ && !(own && own->IsContentsLost()))
        return;
    // The pose computed here is written back by the next Apply, so one update after a reset is enough.
    if (own)
        own->ClearContentsLost();
    instance_->SetChangedChannels(mask_);

    time_ += dt;
    // Past the end, a looped clip wraps and resets the cursor, since time went back. An unlooped
    // clip clamps to the length and stops playing, but the final pose is still computed in this
    // call.
    if (time_ > length_) {
        playing_ = IsLooped();
        time_ = playing_ ? Wrap(time_, length_) : length_;
        previousKey_ = nextKey_ = firstKey_;
    }
    if (firstKey_ < 0)
        return; // a clip without keys of its own moves nothing
    const float fraction = length_ > 0.0f ? time_ / length_ : 0.0f;
    const float frameValue = ClampToBoundsF(FrameValue(fraction), currentClip_.firstKey, currentClip_.lastKey);
    Advance(frameValue);

    // Example: previous key 10, next key 20, frame value 15 gives 1 - (20 - 15) / 10 = 0.5. When
    // both cursor ends are the same key, or two keys share a value, the blend is 0 and the
    // previous key alone is used.
    blend_ = 0.0f;
    if (previousKey_ != nextKey_) {
        const float span = Key(nextKey_) - Key(previousKey_);
        blend_ = span != 0.0f ? 1.0f - (Key(nextKey_) - frameValue) / span : 0.0f;
    }
    // Step clips snap to a single key: 0.5 rounds to 1, and 0.49 rounds to 0.
    if (currentClip_.flags & kGSceneClipStep)
        blend_ = std::trunc(blend_ + 0.5f);
    // Apply reads these snapshots rather than the cursor. Both are counted from the mesh's first
    // key value and index each channel's key ranges.
    previousIndex_ = previousKey_;
    nextIndex_ = nextKey_;
    dirty_ = true;
}

// The base class keeps the per-clip setting; the active clip's own flag is updated as well, so the
// change takes effect at once.
void cMorphAnimator::SetClipLoop(const std::string& name, bool loop) {
    cMeshAnimator::SetClipLoop(name, loop);
    if (name == currentName_)
        SetLoop(loop);
}

void cMorphAnimator::SetLoop(bool loop) {
    currentClip_.flags = loop ? currentClip_.flags | kGSceneClipLoop : currentClip_.flags & ~kGSceneClipLoop;
}

void cMorphAnimator::Resume(int) {
    if (firstKey_ >= 0)
        playing_ = true;
}

void cMorphAnimator::Stop(int) {
    playing_ = false;
}

void cMorphAnimator::Apply(cDirectXShaderEffect*) {
    if (!dirty_)
        return;
    // Cleared before the checks below, so a missing copy or a failed lock is not retried until the
    // next Update marks the pose again.
    dirty_ = false;
    cDirectXVertexBuffer* own = instance_->GetOwnVertices();
    if (!own || own->GetCount() == 0)
        return;
    uint8_t* bits = own->Lock(0, 0);
    if (!bits)
        return;
    const cGSceneSections& sections = instance_->GetMesh()->owner->GetSections();
    const size_t stride = size_t(own->GetStride());
    for (const Channel& channel : channels_) {
        if (!channel.writable)
            continue;
        // The vertex value ranges of this channel at the previous and next key.
        const cGSceneRange& a = sections.morphKeyRanges[channel.record->firstKeyRange + previousIndex_];
        const cGSceneRange& b = sections.morphKeyRanges[channel.record->firstKeyRange + nextIndex_];
        // Bounded by both key ranges and the vertex count, so reads and writes stay inside all
        // three.
        const uint32_t n = std::min({a.Count(), b.Count(), own->GetCount()});
        // Starts at the element inside the first vertex and moves one stride per vertex.
        uint8_t* out = bits + channel.offset;
        for (uint32_t v = 0; v < n; ++v, out += stride) {
            if (channel.positions) {
                const cVector3& from = sections.vectors3[a.first + v];
                const cVector3& to = sections.vectors3[b.first + v];
                // Linear blend: with from.x = 2, to.x = 6 and a blend of 0.25, the result is 2 +
                // 0.25 * 4 = 3.
                const float value[3] = {from.x + blend_ * (to.x - from.x), from.y + blend_ * (to.y - from.y),
                                        from.z + blend_ * (to.z - from.z)};
                // Copied as bytes because the vertex pointer need not be aligned for floats.
                std::memcpy(out, value, sizeof(value));
            } else {
                const cGSceneVector2& from = sections.vectors2[a.first + v];
                const cGSceneVector2& to = sections.vectors2[b.first + v];
                const float value[2] = {from.u + blend_ * (to.u - from.u), from.v + blend_ * (to.v - from.v)};
                std::memcpy(out, value, sizeof(value));
            }
        }
    }
    own->Unlock();
}

// A fresh animator for the other instance: channels are rebuilt from its mesh, and no clip, time
// or cursor is carried over.
std::unique_ptr<cMeshAnimator> cMorphAnimator::CloneFor(cMeshInstance* instance) const {
    return std::make_unique<cMorphAnimator>(instance);
}
