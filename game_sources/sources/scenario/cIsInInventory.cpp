// The "isininventory" command.
#include "sources/scenario/cIsInInventory.h"

#include "framework/XmlNode.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/scenario/ScriptValues.h"

#include <cstdlib>

// For example, "key#2" needs two keys and "key" passes with any record (count 0). "a#b#3" splits
// at the last hash into the name "a#b" and the count 3, while a non-numeric count reads as 0.
bool cIsInInventory::Answer() {
    for (const std::string& entry : entries) {
        std::string value;
        ResolveArgument(entry, value, this);
        // Split at the last "#": without one any record of the item will do.
        const size_t hash = value.rfind('#');
        const std::string name = value.substr(0, hash);
        const int32_t count = hash == std::string::npos ? 0 : std::atoi(value.c_str() + hash + 1);
        if (!HasInventoryItem(name, count))
            return false;
    }
    return true;
}

void cIsInInventory::Start() {
    result = Answer() ? "true" : "false";
}

int32_t cIsInInventory::Update() {
    return 1;
}

void cIsInInventory::LoadItem(const XmlNode& element) {
    entries.push_back(GetXmlAttribute(&element, "name", std::string()));
}

const char* cIsInInventory::GetTag() const {
    return "isininventory";
}

// The answer is recomputed here; hintVisited is true only while the matching children add their
// steps.
void cIsInInventory::CollectHintSteps(cHintStep& parentStep) {
    const std::string answer = Answer() ? "true" : "false";
    hintVisited = true;
    for (cCommand* child : children)
        if (child->MatchesResult(answer))
            child->CollectHintSteps(parentStep);
    hintVisited = false;
}

// Lists the raw entries, before resolution, each followed by a comma.
void cIsInInventory::Describe(std::string& text) {
    cCommand::Describe(text);
    text += "(";
    for (const std::string& entry : entries)
        text += entry + ",";
    text += ")";
}
