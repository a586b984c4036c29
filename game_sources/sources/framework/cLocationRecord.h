// One record of the game profile: a location's (or a variable scope's) scenario variables, saved object states,
// saved scenario threads and scenario states.
#pragma once

#include "framework/cMemoryStream.h"
#include "sources/framework/cObjectState.h"

#include <map>
#include <string>

class cLocationRecord {
public:
    // The saved state of the object of that name (through its alias) or path, or null.
    cObjectState* FindObjectState(const std::string& name);

    // Saved object states by dotted path.
    std::map<std::string, cObjectState> objectStates;
    // The "scriptable" objects' names mapped to their paths (not saved).
    std::map<std::string, std::string> aliases;
    // The scenario variables of this scope.
    std::map<std::string, std::string> variables;
    // The location that contained this one when it was last stored; empty for a top-level location.
    std::string parentLocation;
    // The location's scenario threads and its scenario's states, as the scenario writes them.
    cMemoryStream threadData;
    cMemoryStream stateData;
    // The record holds a stored location.
    bool stored = false;
};
