// The base of every particle modifier: a keyframe curve driving one particle property from one value source.
// Concrete modifiers exist for every (property, value source) pair; the factory builds them.
#pragma once

#include <cstdint>

class cParticleSystemEmitter;
class cStream;
namespace plat {
class BinaryReader;
}

// The particle properties a modifier can drive, numbered as the "emitter" file stores them.
namespace ParticleProperty {
enum : int32_t {
    PositionOffset = 0,
    Velocity = 1,
    Acceleration = 2,
    Rotation = 3,
    AngularVelocity = 4,
    AngularAcceleration = 5,
    AccelerationScale = 6,
    Size = 7,
    Colour = 8,
    EmissionRate = 9,
    Lifetime = 10,
    PositionOffsetX = 11,
    PositionOffsetY = 12,
    PositionOffsetZ = 13,
    VelocityX = 14,
    VelocityY = 15,
    VelocityZ = 16,
    AccelerationX = 17,
    AccelerationY = 18,
    AccelerationZ = 19,
    SpawnBox = 20,
    kCount = 21
};
} // namespace ParticleProperty

// Where a modifier reads its value: the emitter as a whole (0 to 5) or every live particle (6 to 8).
namespace ValueSource {
enum : int32_t {
    EmitterCurve = 0,
    EmitterRange = 1,
    EmitterRandomRange = 2,
    EmitterPulse = 3,
    EmitterPulseRange = 4,
    EmitterPulseRandomRange = 5,
    ParticleCurve = 6,
    ParticleRange = 7,
    ParticleRandomRange = 8,
    kCount = 9
};
} // namespace ValueSource

class cParticleModifier {
public:
    cParticleModifier(int32_t property, int32_t source, bool isAlternative)
        : property(property), source(source), isAlternative(isAlternative) {}
    virtual ~cParticleModifier() = default;
    cParticleModifier(const cParticleModifier&) = delete;
    cParticleModifier& operator=(const cParticleModifier&) = delete;

    // Evaluates the curve as the value source says and writes the property into the emitter or its particles.
    virtual void Apply(cParticleSystemEmitter& emitter) const = 0;
    // Replaces the keys by the key record at the stream's position. The count is checked against the bytes left;
    // false (with a log line and no keys) when the record does not fit.
    virtual bool Read(cStream& stream) = 0;
    // The same from bytes in memory.
    virtual bool Read(plat::BinaryReader& reader) = 0;
    // Writes the key record; every 4-byte value byte-reversed while g_bigEndian is set.
    virtual void Write(cStream& stream) const = 0;
    // Replaces the keys by a record of the older key layout (degrees, packed colours, per-component vectors).
    virtual bool MergeKeys(cStream& stream) = 0;
    // The largest key time; 0 without keys.
    virtual float GetDuration() const = 0;

    // Which random value blends a range curve (numbered when the description is read).
    int32_t randomSlot = 0;
    // The position within the property's group of alternatives, -1 outside any group.
    int32_t alternativeIndex = -1;
    const int32_t property;
    const int32_t source;
    const bool isAlternative;
};
