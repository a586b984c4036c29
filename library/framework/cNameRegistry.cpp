// Interning of names under a lock, since the loader thread builds objects while the main thread runs.
#include "framework/cNameRegistry.h"

#include <mutex>

int cNameRegistry::GetId(std::string_view name) {
    std::lock_guard lock(lock_);
    auto found = ids_.find(name);
    if (found != ids_.end())
        return found->second;
    int id = static_cast<int>(ids_.size()) + 1;
    ids_.emplace(std::string(name), id);
    return id;
}
