// A model without animations: the animation slots of the model interface answer "nothing plays" and do nothing.
#pragma once

#include "scene/models/cObjectModel.h"

#include <string>

class cStillModel : public cObjectModel {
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
};
