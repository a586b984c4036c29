// "sublocation": opens a sub-location of the location and waits until it has been hidden again, or, without a
// name, closes the one open.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>

class cLocationForm;

class cSublocation : public cCommand {
public:
    // Opens the named sub-location, or closes the open one.
    void Start() override;
    // 0 while the opened sub-location is visible.
    int32_t Update() override;
    // A sub-location name (with "arg", the sound), "instant_close", "no_fade" or "fullscreen".
    void LoadItem(const XmlNode& element) override;
    // Builds the sub-location while its models only record what they will load.
    void OnAttach() override;
    void OnDetach() override;
    const char* GetTag() const override;
    // In open mode a step of kind 2 naming the sub-location.
    void CollectHintSteps(cHintStep& parentStep) override;

    cLocationForm* form = nullptr;
    bool closeAtOnce = false;
    // Restored as processing from a saved game: the open sub-location is the form awaited.
    bool refreshPending = true;
    bool noFade = false;
    // Empty: close mode.
    std::string sublocationName;
    bool fullscreen = false;
    std::string soundName = "window";
};
