// Flip-book animation: time to frame, frame to a cell of the grid.
#include "graphics/mesh/cFlipbookAnimator.h"

#include "graphics/mesh/cGSceneData.h"
#include "graphics/mesh/cMeshInstance.h"

#include <algorithm>

// Points grid_ at the data's flip-book record chosen by the mesh's index by type. For flip-book
// meshes the loader checked that index and that the grid has columns.
cFlipbookAnimator::cFlipbookAnimator(cMeshInstance* instance) : cMeshAnimator(instance) {
    const cGSceneMesh* mesh = instance->GetMesh();
    grid_ = &mesh->owner->GetSections().flipbooks[mesh->typeIndex];
}

// An unknown clip name fails before any state changes. SetTime(0) shows the clip's first frame at
// once, before the first Update.
bool cFlipbookAnimator::Play(int, const cAnimationRequest& request) {
    if (!FindClip(request.clipName))
        return false;
    currentName_ = request.clipName;
    playing_ = true;
    forward_ = true;
    SetLoop(StartLoop(currentName_));
    length_ = StartLength(currentName_);
    currentClip_.length = length_;
    SetTime(0.0f);
    return true;
}

// Adding one half rounds non-negative values to the nearest frame: 2.4 gives 2 and 2.6 gives 3.
// Values below zero truncate toward zero, so -0.7 gives 0.
int cFlipbookAnimator::FrameOf(float frameValue) {
    // Limited first: converting a float outside the int range is undefined.
    return int(std::clamp(frameValue + 0.5f, -1.0e6f, 1.0e6f));
}

void cFlipbookAnimator::SetTime(float seconds) {
    // time_ keeps the seconds as given, but the frame is taken from at most the full length. A
    // zero length shows the frame of fraction 0.
    const float fraction = length_ > 0.0f ? std::min(seconds, length_) / length_ : 0.0f;
    time_ = seconds;
    ShowFrame(FrameOf(FrameValue(fraction)));
}

void cFlipbookAnimator::Update(float dt) {
    if (!playing_)
        return;
    // Marks the texture coordinates changed on every playing update, even when the frame stays the
    // same.
    instance_->SetChangedChannels(cMeshInstance::kChangedTexCoords);
    if (forward_) {
        time_ += dt;
        if (time_ > length_) {
            // Past the end, a looped clip wraps and keeps playing, and any other clip stops on its
            // last moment.
            playing_ = IsLooped();
            time_ = playing_ ? Wrap(time_, length_) : length_;
        }
    } else {
        time_ -= dt;
        if (time_ < 0.0f) {
            if (IsLooped()) {
                // Playing backwards, the overshoot below zero is wrapped and then counted back
                // from the end.
                time_ = length_ - Wrap(-time_, length_);
            } else {
                time_ = 0.0f;
                playing_ = false;
            }
        }
    }
    const float fraction = length_ > 0.0f ? time_ / length_ : 0.0f;
    // Caps the frame at the grid's last cell: 8 frames allow 7 at most, and a grid of 0 frames
    // allows 0.
    const int last = std::max(int(grid_->frameCount) - 1, 0);
    ShowFrame(std::min(FrameOf(FrameValue(fraction)), last));
}

void cFlipbookAnimator::ShowFrame(int frame) {
    frame_ = frame;
    const int columns = int(grid_->columns); // the loader refuses grids without columns
    // Cells run row by row. With 4 columns, frame 6 is column 2 of row 1, so the offset is two
    // cell widths across and one cell height down.
    instance_->SetTextureOffset(float(frame % columns) * grid_->cellWidth, float(frame / columns) * grid_->cellHeight);
}

void cFlipbookAnimator::SetLoop(bool loop) {
    currentClip_.flags = loop ? currentClip_.flags | kGSceneClipLoop : currentClip_.flags & ~kGSceneClipLoop;
}

std::unique_ptr<cMeshAnimator> cFlipbookAnimator::CloneFor(cMeshInstance* instance) const {
    // The clone looks up its own grid from the new instance and takes no clip, time or frame from
    // this animator.
    return std::make_unique<cFlipbookAnimator>(instance);
}
