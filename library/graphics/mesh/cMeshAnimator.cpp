// The animator base: clip lookup, per-name loop flags and lengths, and the frame value of a time.
#include "graphics/mesh/cMeshAnimator.h"

#include "graphics/directx/cDirectXVertexBuffer.h"
#include "graphics/mesh/cGSceneData.h"
#include "graphics/mesh/cMeshInstance.h"

#include <cmath>

// Holds the clip state that each concrete animator drives. FindClip copies a clip record of the
// instance's mesh into currentClip_, StartLoop and StartLength pick the loop flag and length the
// clip begins with, and FrameValue maps a played fraction to a key value. The base versions of the
// optional queries report nothing playing, a zero length and a default matrix.
// AdvanceAttachedAnimation is the per-frame entry point that calls Update.
cMeshAnimator::cMeshAnimator(cMeshInstance* instance) : instance_(instance) {
}

cMeshAnimator::~cMeshAnimator() = default;

bool cMeshAnimator::IsPlaying(int) const {
    return false;
}

float cMeshAnimator::GetLength(int) const {
    return 0.0f;
}

cMatrix cMeshAnimator::GetNodeMatrix(const std::string&) const {
    return cMatrix();
}

void cMeshAnimator::SetClipLoop(const std::string& name, bool loop) {
    clipLoops_[name] = loop;
}

void cMeshAnimator::SetLoop(bool) {
}

void cMeshAnimator::SetClipLength(const std::string& name, float seconds) {
    clipLengths_[name] = seconds;
}

bool cMeshAnimator::FindClip(const std::string& name) {
    const cGSceneMesh* mesh = instance_->GetMesh();
    if (!mesh)
        return false;
    const cGSceneData& data = *mesh->owner;
    // A mesh's clips are the range [first, end) of the scene's mesh clip section, and clip names
    // are string-table indices, compared after lookup.
    for (uint32_t c = mesh->clips.first; c < mesh->clips.end; ++c) {
        const cGSceneMeshClip& clip = data.GetSections().meshClips[c];
        if (name == data.GetString(clip.name)) {
            currentClip_ = clip;
            return true;
        }
    }
    return false;
}

float cMeshAnimator::FrameValue(float fraction) const {
    // Example: keys 10 to 30 at fraction 0.25 give 10 + 20 x 0.25 = 15.
    return currentClip_.firstKey + (currentClip_.lastKey - currentClip_.firstKey) * fraction;
}

float cMeshAnimator::Wrap(float time, float length) {
    // fmod keeps the sign of time: 5.5 over 2 gives 1.5, and -0.5 over 2 gives -0.5.
    return length > 0.0f ? std::fmod(time, length) : 0.0f;
}

bool cMeshAnimator::StartLoop(const std::string& name) const {
    auto found = clipLoops_.find(name);
    return found != clipLoops_.end() ? found->second : (currentClip_.flags & kGSceneClipLoop) != 0;
}

float cMeshAnimator::StartLength(const std::string& name) const {
    auto found = clipLengths_.find(name);
    return found != clipLengths_.end() ? found->second : currentClip_.length;
}

void AdvanceAttachedAnimation(cMeshInstance* instance, float dt) {
    cMeshAnimator* animator = instance ? instance->GetAnimator() : nullptr;
    if (!animator)
        return;
    if (animator->GetPlaying()) {
        animator->Update(dt);
        return;
    }
    const cDirectXVertexBuffer* vertices = instance->GetVertexBuffer();
    if (vertices && vertices->IsContentsLost() && !animator->GetCurrentName().empty())
        animator->Update(0.0f);
}
