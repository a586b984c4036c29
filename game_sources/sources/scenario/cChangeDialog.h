// "changedialog": later clouds meant for the first window name show in the last one's window.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>
#include <vector>

class cChangeDialog : public cCommand {
public:
    void Start() override;
    int32_t Update() override;
    // Each item's "name" is appended.
    void LoadItem(const XmlNode& element) override;
    const char* GetTag() const override;

    std::vector<std::string> names;
};
