// "test_step": a test-only command that adds one hint step of the kind, target and text of its attributes, with its
// children's steps inside; it stands in for the step-making commands of locations, sub-locations, hidden-object
// scenes and items. Run, it finishes at once.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>

namespace scenariotest {

class cTestStep : public cCommand {
public:
    void Start() override {}
    int32_t Update() override { return 1; }
    const char* GetTag() const override { return "test_step"; }
    // "kind", "target" and "text".
    bool Load(const XmlNode& element) override;
    void CollectHintSteps(cHintStep& parentStep) override;

    // Registers the tag with the factory.
    static void Register();

    int32_t kind = -1;
    std::string target;
    std::string text;
};

} // namespace scenariotest
