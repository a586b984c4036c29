// "animation_rnd": hands the location's game logic a period and weighted idle animations, of which it plays one
// now and then.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>
#include <utility>
#include <vector>

class cAnimationRnd : public cCommand {
public:
    void Start() override;
    int32_t Update() override;
    // The first item's "name" is the period (180 s without one); every later item an animation ("name") and its
    // weight ("arg", 1.0 without one).
    void LoadItem(const XmlNode& element) override;
    void OnAttach() override;
    const char* GetTag() const override;
    void CollectHintSteps(cHintStep& parentStep) override;

    bool periodRead = false;
    float period = 180.0f;
    std::vector<std::pair<std::string, float>> entries;
};

// The items of "animation_rnd" and "sound_effects": a period first, then weighted names.
void ReadWeightedItem(const XmlNode& element, bool& firstRead, float& period,
                      std::vector<std::pair<std::string, float>>& entries);
