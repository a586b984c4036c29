// "compare_variable": "true" when every condition of its items holds, for the filters of its children.
#pragma once

#include "sources/scenario/cCommand.h"

#include <string>
#include <vector>

class cCompareVariable : public cCommand {
public:
    // Operand kinds.
    enum { kVariable = 0, kNumber = 1, kText = 2 };
    // Operators; kInvalid stands for an operator text that is none of the six, which never holds.
    enum { kEqual = 0, kNotEqual, kLess, kLessEqual, kGreater, kGreaterEqual, kInvalid = -1 };

    struct Condition {
        std::string left;
        int32_t leftKind = kText;
        std::string right;
        int32_t rightKind = kText;
        int32_t op = kInvalid;
    };

    void Start() override;
    int32_t Update() override;
    // "name": left operand, operator, right operand, e.g. "#door_state>=2".
    void LoadItem(const XmlNode& element) override;
    const char* GetTag() const override;
    void CollectHintSteps(cHintStep& parentStep) override;
    void Describe(std::string& text) override;

    // Variable ("#" removed), number (digits and dots, one digit at least) or text.
    static int32_t ClassifyOperand(std::string& text);
    bool Evaluate();

    std::vector<Condition> conditions;
};
