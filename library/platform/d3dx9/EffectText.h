// Reading the effect text of our own format into techniques, passes and parameter declarations.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/EffectPrograms.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::effect {

struct StateAssignment {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

struct PassDesc {
    std::string name;
    const ProgramInfo* vertex = nullptr;
    const ProgramInfo* pixel = nullptr;
    std::vector<StateAssignment> states;
};

struct TechniqueDesc {
    std::string name;
    std::vector<PassDesc> passes;
};

struct EffectDesc {
    // Every parameter the effect has: those the text declares, then those its programs read that it does not.
    std::vector<ParameterDecl> parameters;
    std::vector<TechniqueDesc> techniques;
};

// Answers an include line with the text of the named file; false when there is none.
using IncludeReader = std::function<bool(const std::string& name, std::string& text)>;

// False with a message of the form "<source>(<line>): error: <what>" for the first fault found.
bool ParseEffect(std::string_view text, const std::string& sourceName, const IncludeReader& include, EffectDesc& out,
                 std::string& error);

} // namespace plat::effect
