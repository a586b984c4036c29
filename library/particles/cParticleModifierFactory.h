// The factory of particle modifiers: a creator for every (property, value source) pair, looked up by source and
// then by property.
#pragma once

#include "framework/cSingletonInstance.h"
#include "particles/cParticleModifier.h"

#include <cstdint>
#include <map>
#include <memory>

class cParticleModifierFactory : public cSingletonInstance<cParticleModifierFactory> {
public:
    using Creator = std::unique_ptr<cParticleModifier> (*)(bool isAlternative);

    // Enters the 189 creators; the table never changes afterwards.
    cParticleModifierFactory();
    ~cParticleModifierFactory() override;

    // The creator of the pair, or null when the property or the source is outside the table.
    Creator GetCreator(int32_t property, int32_t source) const;
    // A new modifier of the pair, or null for a pair outside the table.
    std::unique_ptr<cParticleModifier> Create(int32_t property, int32_t source, bool isAlternative) const;

private:
    std::map<int32_t, std::map<int32_t, Creator>> table_;
};
