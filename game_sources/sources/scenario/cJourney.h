// "journey": the player's progress outside the location: goals on the panel, diary pages and goal texts.
#pragma once

#include "sources/scenario/cItemListCommand.h"

class cJourney : public cItemListCommand {
public:
    // Each item's action, in load order.
    void Start() override;
    int32_t Update() override;
    const char* GetTag() const override;
    size_t ArgumentsNeeded(const std::string& action) const override;
};
