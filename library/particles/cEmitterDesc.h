// One emitter description of the second runtime: the modifiers that drive the emitter as a whole and those that
// drive its particles, which properties they touch, and the groups of alternative particle modifiers.
#pragma once

#include "framework/cColor.h"
#include "particles/cParticle.h"
#include "particles/cParticleModifier.h"

#include <array>
#include <bitset>
#include <memory>
#include <vector>

class cStream;
namespace plat {
class BinaryReader;
}

class cEmitterDesc {
public:
    using ModifierList = std::vector<std::unique_ptr<cParticleModifier>>;

    cEmitterDesc();
    ~cEmitterDesc();
    cEmitterDesc(const cEmitterDesc&) = delete;
    cEmitterDesc& operator=(const cEmitterDesc&) = delete;

    // Both modifier lists, then the duration and numbering. False (with a log line) on a damaged record.
    bool Read(cStream& stream);
    bool Read(plat::BinaryReader& reader);
    // Count, then each modifier's header and key record.
    bool ReadModifiers(ModifierList& list, cStream& stream);
    bool ReadModifiers(ModifierList& list, plat::BinaryReader& reader);
    // The longest emitter-level curve; random slots and the groups of alternatives.
    void ComputeDuration();
    void Write(cStream& stream) const;

    // The defaults of the properties the description does not drive.
    void InitState(cParticle& state) const;
    // Clears the driven fields so the modifiers build them anew; without an emission-rate track the emitter owes
    // 100 particles per second; the state's colour becomes the object's.
    void BeginFrame(cParticle& state, float& spawnAccumulator, float frameTime, const cColor& colour) const;

    bool Drives(int property) const { return presentProperties.test(static_cast<size_t>(property)); }

    float duration = 0.0f;
    ModifierList emitterModifiers;
    ModifierList particleModifiers;
    std::bitset<cParticle::kPropertyCount> presentProperties;
    std::array<std::vector<cParticleModifier*>, cParticle::kPropertyCount> alternatives;
};
