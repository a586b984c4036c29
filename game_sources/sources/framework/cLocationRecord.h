// What the profile keeps of one location or variable scope: object and animation states, scenario variables and
// threads, and where the player left it.
#pragma once

#include "framework/cMemoryStream.h"
#include "sources/framework/cAnimationState.h"
#include "sources/framework/cObjectState.h"

#include <map>
#include <string>

class cLocationRecord {
public:
    // The state of an object by its name (through the aliases of scriptable objects) or by its dotted path.
    cObjectState* FindObjectState(const std::string& nameOrPath);

    std::map<std::string, cObjectState> objectStates;
    // Names of scriptable objects to their paths; rebuilt whenever the location is stored, never saved.
    std::map<std::string, std::string> aliases;
    // False for a record read back from a file until its location is stored again: its aliases are not known then.
    bool aliasesKnown = true;
    std::map<std::string, cAnimationState> objectAnimations;
    std::map<std::string, cAnimationState> modelAnimations;
    std::map<std::string, std::string> variables;
    bool gamePanelShown = false;
    std::string openSublocation;
    std::string parentLocation;
    float time = 0.0f;
    cMemoryStream threadData;
    cMemoryStream stateData;
    bool stored = false;
};
