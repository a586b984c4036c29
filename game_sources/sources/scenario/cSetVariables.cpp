// The "set_variables" command.
#include "sources/scenario/cSetVariables.h"

#include "framework/XmlNode.h"
#include "sources/scenario/ScriptValues.h"

void cSetVariables::Start() {
    // Assignments run in load order, and each value is resolved just before its own write, so a
    // later assignment can read a variable an earlier one set.
    for (const auto& [name, argument] : assignments) {
        std::string value;
        ResolveArgument(argument, value, this);
        WriteVariable(this, name, value);
    }
}

int32_t cSetVariables::Update() {
    return 1;
}

void cSetVariables::LoadItem(const XmlNode& element) {
    std::string name = GetXmlAttribute(&element, "name", std::string());
    // Only one leading "#" is dropped; "##x" names the variable "#x".
    if (!name.empty() && name[0] == '#')
        name.erase(0, 1);
    // A missing "arg" assigns the empty default given here.
    assignments.emplace_back(std::move(name), GetXmlAttribute(&element, "arg", std::string()));
}

const char* cSetVariables::GetTag() const {
    return "set_variables";
}

// The assignments are appended after the base text. Example: a=1 and b=#c give "(a=1,b=#c,)",
// trailing comma included.
void cSetVariables::Describe(std::string& text) {
    cCommand::Describe(text);
    text += "(";
    for (const auto& [name, argument] : assignments)
        text += name + "=" + argument + ",";
    text += ")";
}
