// Test stand-in of the game profile: its records and variables, the current-profile pointer and the
// click-enabled test.
#include "sources/framework/cGameProfile.h"

#include "scene/core/cGameObject.h"

cGameProfile* currentGameProfile = nullptr;

cGameProfile::cGameProfile() = default;

cGameProfile::~cGameProfile() {
    if (currentGameProfile == this)
        currentGameProfile = nullptr;
}

std::string& cGameProfile::GetVariable(const std::string& name) {
    const size_t dot = name.find('.');
    // The stand-in has no current location: a plain name belongs to the empty scope.
    if (dot == std::string::npos)
        return records[std::string()].variables[name];
    return records[name.substr(0, dot)].variables[name.substr(dot + 1)];
}

cObjectState* cLocationRecord::FindObjectState(const std::string& name) {
    auto alias = aliases.find(name);
    auto found = objectStates.find(alias != aliases.end() ? alias->second : name);
    return found == objectStates.end() ? nullptr : &found->second;
}

bool IsClickEnabled(cGameObject* object) {
    return object && object->properties.GetProperty("click_enable") == "true";
}
