// "disable": makes objects of the location unclickable.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>
#include <vector>

class cDisable : public cCommand {
public:
    void Start() override;
    int32_t Update() override;
    // Each item's "name" is an object, empty names included.
    void LoadItem(const XmlNode& element) override;
    const char* GetTag() const override;

    std::vector<std::string> names;
};
