// "location": leaves the current location for another one; its children never run.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>

class cLocationCmd : public cCommand {
public:
    // Requests the change and ends the scenario step.
    void Start() override;
    int32_t Update() override;
    // A location name (with "arg", the entry argument) or "exit_to_root".
    void LoadItem(const XmlNode& element) override;
    const char* GetTag() const override;
    // A step of kind 5 naming the location it leads to.
    void CollectHintSteps(cHintStep& parentStep) override;
    // The location name, or the value of the variable it names.
    std::string Destination();

    // The next location; "#" and a variable name reads it from the variable.
    std::string locationName;
    std::string entryArgument;
    bool exitToRoot = false;
};
