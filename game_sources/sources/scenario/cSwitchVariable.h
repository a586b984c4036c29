// "switch_variable": its result is a variable's value, so the children whose filter names that value run.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>

class cSwitchVariable : public cCommand {
public:
    void Start() override;
    int32_t Update() override;
    // The last item's "name" is the variable, as written.
    void LoadItem(const XmlNode& element) override;
    const char* GetTag() const override;
    void CollectHintSteps(cHintStep& parentStep) override;
    void Describe(std::string& text) override;

    std::string variableName;
};
