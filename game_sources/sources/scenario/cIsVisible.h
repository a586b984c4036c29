// "isvisible": "true" when every named object is visible by its own flag, for the filters of its children.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>
#include <vector>

class cIsVisible : public cCommand {
public:
    void Start() override;
    int32_t Update() override;
    // Each item's "name" is an object, empty names included.
    void LoadItem(const XmlNode& element) override;
    const char* GetTag() const override;
    // Only the children the current answer selects add their steps.
    void CollectHintSteps(cHintStep& parentStep) override;
    void Describe(std::string& text) override;
    // The answer Start stores.
    bool Evaluate();

    std::vector<std::string> names;
};
