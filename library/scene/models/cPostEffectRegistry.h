// The named post-effect passes a chain can be built from: "pe_downfilter4", "pe_hblur", "pe_vblur" and
// "pe_motionblur", each making a new pass over its shader.
#pragma once

#include "framework/cSingletonInstance.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class cPostEffect;

class cPostEffectRegistry : public cSingletonInstance<cPostEffectRegistry> {
public:
    using Creator = std::function<std::unique_ptr<cPostEffect>()>;

    cPostEffectRegistry();

    // A new pass of that name, or null for a name the registry lacks.
    std::unique_ptr<cPostEffect> Create(const std::string& name) const;
    bool Has(const std::string& name) const { return creators.count(name) != 0; }

    std::map<std::string, Creator> creators;
};
