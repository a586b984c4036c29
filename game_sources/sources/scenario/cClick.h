// "click": finishes with the clicked object's name in the frame of a click, so the children naming it run; may
// require an inventory item to be held.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>

class cClick : public cCommand {
public:
    // Clears the result.
    void Start() override;
    // 2 without a click or with the wrong item held; else 1 with the clicked name as the result.
    int32_t Update() override;
    // The click was taken by the scenario.
    void OnBeforeChild() override;
    // Never blocked: further clicks are seen while an earlier branch runs.
    void SetBlocked(bool value) override;
    const char* GetTag() const override;
    // "name": the required item, hint-silent when written with a leading "*".
    bool Load(const XmlNode& element) override;
    void CollectHintSteps(cHintStep& parentStep) override;
    void Describe(std::string& text) override;

    std::string requiredItem;
    bool hintSilent = false;
};
