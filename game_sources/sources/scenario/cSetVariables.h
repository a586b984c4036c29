// "set_variables": assigns values (literal or another variable's) to scenario variables.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>
#include <utility>
#include <vector>

class cSetVariables : public cCommand {
public:
    void Start() override;
    int32_t Update() override;
    // "name" the variable (one leading "#" dropped), "arg" the value.
    void LoadItem(const XmlNode& element) override;
    const char* GetTag() const override;
    void Describe(std::string& text) override;

    std::vector<std::pair<std::string, std::string>> assignments;
};
