// A location record's lookup of saved object states.
#include "sources/framework/cLocationRecord.h"

cObjectState* cLocationRecord::FindObjectState(const std::string& nameOrPath) {
    const auto alias = aliases.find(nameOrPath);
    const std::string& path = alias != aliases.end() ? alias->second : nameOrPath;
    const auto found = objectStates.find(path);
    if (found != objectStates.end())
        return &found->second;
    // A game read back from its file has lost the aliases of the locations not open since: a script's name for an
    // object below another (a doll house room under its holder) is then found as the last part of the one stored
    // path that ends in it, else the location's scripts could not see the object until the player went back there.
    if (aliasesKnown || nameOrPath.empty() || nameOrPath.find('.') != std::string::npos)
        return nullptr;
    const std::string tail = "." + nameOrPath;
    cObjectState* only = nullptr;
    for (auto& [stored, state] : objectStates) {
        if (stored.size() <= tail.size() || stored.compare(stored.size() - tail.size(), tail.size(), tail) != 0)
            continue;
        if (only)
            return nullptr;
        only = &state;
    }
    return only;
}
