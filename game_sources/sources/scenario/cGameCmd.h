// "game": opens a minigame window and finishes with the minigame's result when the window has closed.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>

class cMinigame;

class cGameCmd : public cCommand {
public:
    // Shows the minigame (bound to the location when full screen), with its opening dialogue.
    void Start() override;
    // 0 while the minigame appears or works; then its result, "win" for a minigame the registry does not know.
    int32_t Update() override;
    // "fullscreen", else the minigame name with "arg", the dialogue.
    void LoadItem(const XmlNode& element) override;
    // Attached again while processing: the next Update reopens the minigame.
    void OnAttach() override;
    void OnDetach() override;
    const char* GetTag() const override;
    // A step of kind 4 naming the minigame.
    void CollectHintSteps(cHintStep& parentStep) override;

    std::string minigameName;
    cMinigame* minigame = nullptr;
    std::string argument;
    bool fullscreen = false;
    bool reattached = false;
};
