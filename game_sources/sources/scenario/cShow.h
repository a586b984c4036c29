// "show": shows objects of the location, at once or with a fade in.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>
#include <vector>

class cShow : public cCommand {
public:
    void Start() override;
    int32_t Update() override;
    // The first item may be "fade" (its "arg" the seconds); every other name is an object.
    void LoadItem(const XmlNode& element) override;
    bool IsIdle() override;
    const char* GetTag() const override;
    void CollectHintSteps(cHintStep& parentStep) override;
    void Describe(std::string& text) override;

    // 0 no item read, 1 no fade, 2 the fader's default duration, 3 the fade duration.
    int32_t fadeMode = 0;
    float fadeDuration = 0.0f;
    std::vector<std::string> names;
};
