// "sound_effects": gives the location its ambient sounds, one of which it plays, chosen by weight, at irregular
// intervals.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>
#include <utility>
#include <vector>

class cSoundEffects : public cCommand {
public:
    void Start() override;
    int32_t Update() override;
    // The first item's "name" is the mean interval (180 s without one); every later item a sound ("name") and its
    // weight ("arg", 1.0 without one).
    void LoadItem(const XmlNode& element) override;
    void OnAttach() override;
    const char* GetTag() const override;

    bool firstRead = false;
    float interval = 180.0f;
    std::vector<std::pair<std::string, float>> entries;
};
