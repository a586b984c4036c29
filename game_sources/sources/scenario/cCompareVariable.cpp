// The "compare_variable" command.
#include "sources/scenario/cCompareVariable.h"

#include "framework/XmlNode.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cLog.h"
#include "platform/CLocaleNumbers.h"
#include "sources/scenario/ObjectCommandSupport.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/ScriptValues.h"
#include "sources/scenario/cCommandFactory.h"

namespace {

// The index into this array is the operator's enum value, from kEqual = 0 to kGreaterEqual = 5.
// LoadItem stores the index of the matching text, and Describe reads the text back through it, so
// the order must follow the enum.
const char* const kOperatorTexts[] = {"==", "!=", "<", "<=", ">", ">="};

// An operator is the first run of these four characters. Any operand text that contains one of
// them is split at that point.
bool IsOperatorChar(char c) {
    return c == '!' || c == '<' || c == '=' || c == '>';
}

// The same switch is used for float and std::string operands. Any op outside 0..5, including
// kInvalid, makes the comparison false.
template <class T> bool Compare(const T& a, const T& b, int32_t op) {
    switch (op) {
    case cCompareVariable::kEqual:
        return a == b;
    case cCompareVariable::kNotEqual:
        return a != b;
    case cCompareVariable::kLess:
        return a < b;
    case cCompareVariable::kLessEqual:
        return a <= b;
    case cCompareVariable::kGreater:
        return a > b;
    case cCompareVariable::kGreaterEqual:
        return a >= b;
    default:
        return false;
    }
}

} // namespace

// The text is changed in place: "#door_state" becomes "door_state" and returns kVariable. "2.5"
// gives kNumber, while "..." gives kText because it has no digit. "-3" also gives kText, since '-'
// is neither a digit nor a dot. Empty text gives kText.
int32_t cCompareVariable::ClassifyOperand(std::string& text) {
    if (text.empty())
        return kText;
    if (text[0] == '#') {
        text.erase(0, 1);
        return kVariable;
    }
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.')
            return kText;
    }
    return digit ? kNumber : kText;
}

void cCompareVariable::Start() {
    // The command stores its answer as the text "true" or "false". Update then finishes at once.
    result = Evaluate() ? "true" : "false";
}

int32_t cCompareVariable::Update() {
    return 1;
}

// Take "#door_state>=2". The scan for start stops at the '>' at index 11, and end runs past ">="
// to 13. So left is "#door_state", the operator text is ">=", and right is "2". If the text has no
// operator character, the operator text is empty and the condition is logged as invalid.
void cCompareVariable::LoadItem(const XmlNode& element) {
    const std::string text = GetXmlAttribute(&element, "name", std::string());
    size_t start = 0;
    while (start < text.size() && !IsOperatorChar(text[start]))
        ++start;
    size_t end = start;
    while (end < text.size() && IsOperatorChar(text[end]))
        ++end;
    Condition condition;
    condition.left = text.substr(0, start);
    const std::string opText = text.substr(start, end - start);
    condition.right = text.substr(end);
    TrimString(condition.left);
    TrimString(condition.right);
    condition.leftKind = ClassifyOperand(condition.left);
    condition.rightKind = ClassifyOperand(condition.right);
    // The six texts are all different, so at most one can match. Mixed runs such as "=<" match
    // none and keep kInvalid.
    for (int32_t i = 0; i < 6; ++i)
        if (opText == kOperatorTexts[i])
            condition.op = i;
    if (condition.op == kInvalid)
        KLOG(kLogError, "Scenario '%s': compare_variable '%s' has no valid operator; it is false",
             cCommandFactory::Instance()->loadingScenario.c_str(), text.c_str());
    // Every item adds one more condition, and Evaluate requires all of them to hold.
    conditions.push_back(std::move(condition));
}

// Variables are read again on every call, so the answer follows the current values. With no
// conditions the loop is skipped and the result is true.
bool cCompareVariable::Evaluate() {
    for (const Condition& condition : conditions) {
        std::string left = condition.left;
        std::string right = condition.right;
        if (condition.leftKind == kVariable) {
            left.clear();
            ReadVariable(this, condition.left, left);
        }
        if (condition.rightKind == kVariable) {
            right.clear();
            ReadVariable(this, condition.right, right);
        }
        // The operands are classified on copies because ClassifyOperand strips a leading '#' in
        // place. A variable holding "3" is reclassified as a number, so comparing it with "10" is
        // numeric. If either side is a number, both sides are parsed and compared as floats;
        // otherwise the strings are compared as text.
        std::string leftCopy = left;
        std::string rightCopy = right;
        const int32_t a = condition.leftKind == kNumber ? kNumber : ClassifyOperand(leftCopy);
        const int32_t b = condition.rightKind == kNumber ? kNumber : ClassifyOperand(rightCopy);
        bool holds;
        if (a == kNumber || b == kNumber)
            holds = Compare(static_cast<float>(plat::ParseDoubleC(left.c_str())),
                            static_cast<float>(plat::ParseDoubleC(right.c_str())), condition.op);
        else
            holds = Compare(left, right, condition.op);
        if (!holds)
            return false;
    }
    return true;
}

const char* cCompareVariable::GetTag() const {
    return "compare_variable";
}

// The children chosen for hints are the ones that match the answer evaluated at this moment.
void cCompareVariable::CollectHintSteps(cHintStep& parentStep) {
    CollectChildrenByAnswer(this, Evaluate() ? "true" : "false", parentStep);
}

// Each condition is written with a trailing comma, and "?" replaces an invalid operator. Variable
// names appear without their '#', as in "(door_state>=2,)".
void cCompareVariable::Describe(std::string& text) {
    cCommand::Describe(text);
    text += "(";
    for (const Condition& condition : conditions)
        text +=
            condition.left + (condition.op == kInvalid ? "?" : kOperatorTexts[condition.op]) + condition.right + ",";
    text += ")";
}
