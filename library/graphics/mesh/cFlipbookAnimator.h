// The animator of flip-book meshes: steps through the cells of a texture grid by moving the texture offset,
// forwards or backwards.
#pragma once

#include "graphics/mesh/cMeshAnimator.h"

class cFlipbookAnimator : public cMeshAnimator {
public:
    explicit cFlipbookAnimator(cMeshInstance* instance);

    bool IsTextureAnimation() const override { return true; }
    bool IsLooped() const override { return (currentClip_.flags & kGSceneClipLoop) != 0; }
    void SetTime(float seconds) override;
    void Update(float dt) override;
    // Starts the clip from its beginning, forwards, even when it is playing already.
    bool Play(int layer, const cAnimationRequest& request) override;
    void SetLoop(bool loop) override;
    void Resume(int) override { playing_ = true; }
    void Stop(int) override { playing_ = false; }
    void Apply(cDirectXShaderEffect*) override {}
    std::unique_ptr<cMeshAnimator> CloneFor(cMeshInstance* instance) const override;

    int GetFrame() const { return frame_; }

private:
    // The frame of a frame value: its integer part after adding one half.
    static int FrameOf(float frameValue);
    void ShowFrame(int frame);

    const cGSceneFlipbook* grid_ = nullptr;
    int frame_ = 0;
};
