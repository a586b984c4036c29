// "isininventory": whether items are held, as the result "true" or "false" for the children.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>
#include <vector>

class cIsInInventory : public cCommand {
public:
    void Start() override;
    int32_t Update() override;
    // Each item's "name" is an entry, with an optional "#" count.
    void LoadItem(const XmlNode& element) override;
    const char* GetTag() const override;
    // Only the children that take the answer add their steps.
    void CollectHintSteps(cHintStep& parentStep) override;
    void Describe(std::string& text) override;

    // Every entry is held in at least its count (no entries: true).
    bool Answer();

    std::vector<std::string> entries;
};
