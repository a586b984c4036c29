// A location record's lookup of saved object states.
#include "sources/framework/cLocationRecord.h"

cObjectState* cLocationRecord::FindObjectState(const std::string& nameOrPath) {
    const auto alias = aliases.find(nameOrPath);
    const std::string& path = alias != aliases.end() ? alias->second : nameOrPath;
    const auto found = objectStates.find(path);
    return found != objectStates.end() ? &found->second : nullptr;
}
