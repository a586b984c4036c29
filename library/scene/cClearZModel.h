// The model of "clear_z": drawing it clears the depth and stencil of the current render target; it has no
// animations and no bounds.
#pragma once

#include "scene/cObjectModel.h"

class cClearZModel : public cObjectModel {
public:
    float GetLength() override { return 0.0f; }
    float GetTime() override { return 0.0f; }
    void PlayAnimation(const std::string&) override {}
    void ResumeAnimation() override {}
    void SetAnimationLoop(const std::string&, bool) override {}
    void SetTime(float) override {}
    void SetPosition(float) override {}
    void StopAnimation() override {}
    bool IsPlaying() override { return false; }
    bool IsPlayingNamed(const std::string&) override { return false; }
    bool IsCurrent(const std::string&) override { return false; }
    std::string GetCurrentName() override { return std::string(); }
    bool IsLooped() override { return false; }
    void Draw() override;
    void Update(float) override {}
    void UpdateBounds() override {}
    void SetModelName(const std::string&) override {}
    void SetParameter(const std::string&, float) override {}
    void SetTextureOffset(float, float) override {}
};
