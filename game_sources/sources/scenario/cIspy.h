// "ispy": opens, fills, steers and closes hidden-object scenes on the panel, one action per item.
#pragma once

#include "sources/scenario/cItemListCommand.h"

#include <string>

class cIspy : public cItemListCommand {
public:
    // Every item's action once, in load order ("disable" waits for Update).
    void Start() override;
    // With a "disable" item: 0 while the panel's end effect is in its first 30 per cent, then the scene ends.
    int32_t Update() override;
    // The base reading, then an "enable" item's list view.
    void LoadItem(const XmlNode& element) override;
    // Preloads the list view of an "enable" item.
    void OnAttach() override;
    const char* GetTag() const override;
    // With an "enable" item, one kind-3 step holding the children's steps.
    void CollectHintSteps(cHintStep& parentStep) override;
    size_t ArgumentsNeeded(const std::string& action) const override;

    // How far the end effect plays before the list closes.
    static constexpr float kEndEffectThreshold = 0.3f;

    bool hasEnable = false;
    int32_t status = 1;
    std::string listViewName;
};
