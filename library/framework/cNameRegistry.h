// Names as small integer ids: 1 for the first name ever looked up, 2 for the next, for the life of the process.
#pragma once

#include "framework/cSingletonInstance.h"
#include "platform/CriticalSection.h"

#include <string>
#include <string_view>
#include <unordered_map>

class cNameRegistry : public cSingletonInstance<cNameRegistry> {
public:
    // The name's id, interning it when new (case-sensitive). Safe from any thread.
    int GetId(std::string_view name);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    plat::CriticalSection lock_;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> ids_;
};
