// "state": switches the scenario to another state for the threads started from then on.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>

class cStateCmd : public cCommand {
public:
    void Start() override;
    // 3: the children never run.
    int32_t Update() override;
    void LoadItem(const XmlNode& element) override;
    const char* GetTag() const override;
    bool Load(const XmlNode& element) override;
    // A step of kind 11 holding the children's steps.
    void CollectHintSteps(cHintStep& parentStep) override;

    std::string stateName;
};
