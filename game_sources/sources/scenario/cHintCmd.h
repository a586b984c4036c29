// "hint": does nothing when run; marks its subtree for the hint solver as one step of its kind.
#pragma once

#include "sources/scenario/cCommand.h"

class cHintCmd : public cCommand {
public:
    void Start() override;
    int32_t Update() override;
    // "action" 9, "disable_hint" 13, "disable_active" 14; other names leave the kind; a later item wins.
    void LoadItem(const XmlNode& element) override;
    const char* GetTag() const override;
    void CollectHintSteps(cHintStep& parentStep) override;

    int32_t kind = -1;
};
