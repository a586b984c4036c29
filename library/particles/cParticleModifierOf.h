// The modifier family: one class per (property, value source) pair, generated from the pair. The property fixes
// the key kind and how a value combines with its target; the value source fixes the level (emitter or each
// particle), how the curve is read and what blends a range.
#pragma once

#include "framework/MathUtils.h"
#include "particles/cKeyedParticleModifier.h"
#include "particles/cParticleSystemEmitter.h"

#include <cmath>
#include <type_traits>

// The key kind a property's curve holds: vectors for the three vector properties and the spawn box, colours for
// the colour, scalars for the rest.
template <int P>
using tParticlePropertyKey =
    std::conditional_t<P == ParticleProperty::PositionOffset || P == ParticleProperty::Velocity ||
                           P == ParticleProperty::Acceleration || P == ParticleProperty::SpawnBox,
                       cVectorKey, std::conditional_t<P == ParticleProperty::Colour, cColorKey, cScalarKey>>;

template <int P, int S> class cParticleModifierOf final : public cKeyedParticleModifier<tParticlePropertyKey<P>> {
    static_assert(P >= 0 && P < ParticleProperty::kCount && S >= 0 && S < ValueSource::kCount);
    using Base = cKeyedParticleModifier<tParticlePropertyKey<P>>;
    using Value = typename tParticlePropertyKey<P>::Value;

public:
    explicit cParticleModifierOf(bool isAlternative) : Base(P, S, isAlternative) {}

    void Apply(cParticleSystemEmitter& emitter) const override {
        if constexpr (S <= ValueSource::EmitterPulseRandomRange)
            ApplyToEmitter(emitter);
        else if constexpr (P != ParticleProperty::EmissionRate && P != ParticleProperty::Lifetime &&
                           P != ParticleProperty::SpawnBox)
            ApplyToParticles(emitter);
    }

private:
    void ApplyToEmitter(cParticleSystemEmitter& emitter) const {
        const auto& curve = this->keys;
        float c = 0.0f;
        // Drawn at every update, also when the pulse source then finds no key.
        if constexpr (S == ValueSource::EmitterRandomRange || S == ValueSource::EmitterPulseRandomRange)
            c = RandomUnit();
        Value value;
        if constexpr (S == ValueSource::EmitterCurve) {
            value = curve.Evaluate(emitter.time);
        } else if constexpr (S == ValueSource::EmitterRange) {
            value = curve.EvaluateRange(emitter.time, emitter.state.RandomValue(this->randomSlot));
        } else if constexpr (S == ValueSource::EmitterRandomRange) {
            value = curve.EvaluateRange(emitter.time, c);
        } else if constexpr (S == ValueSource::EmitterPulse) {
            const size_t key = curve.FindPulse(emitter.time, emitter.frameTime);
            if (key == curve.kNone)
                return;
            value = curve.keys[key].value;
        } else {
            if constexpr (S == ValueSource::EmitterPulseRange)
                c = emitter.state.RandomValue(this->randomSlot);
            if (!curve.EvaluatePulseRange(emitter.time, emitter.frameTime, c, value))
                return;
        }
        if constexpr (P == ParticleProperty::EmissionRate) {
            // The continuous sources give a rate per second, the pulses a burst of that many particles.
            emitter.spawnAccumulator += S <= ValueSource::EmitterRandomRange ? value * emitter.frameTime : value;
        } else if constexpr (P == ParticleProperty::SpawnBox) {
            emitter.spawnShape = 1;
            emitter.spawnBoxHalfExtent = {std::fabs(value.x), std::fabs(value.y), std::fabs(value.z)};
        } else if constexpr (P == ParticleProperty::Lifetime) {
            emitter.state.lifetime = value;
        } else {
            Combine(emitter.state, value);
        }
    }

    void ApplyToParticles(cParticleSystemEmitter& emitter) const {
        const auto& curve = this->keys;
        for (cParticle& particle : emitter.particles) {
            if (!(particle.lifetime > 0.0f) || particle.alternativeIndex[P] != this->alternativeIndex)
                continue;
            const float t = particle.age / particle.lifetime;
            if constexpr (S == ValueSource::ParticleCurve)
                Combine(particle, curve.Evaluate(t));
            else if constexpr (S == ValueSource::ParticleRange)
                Combine(particle, curve.EvaluateRange(t, particle.RandomValue(this->randomSlot)));
            else
                Combine(particle, curve.EvaluateRange(t, RandomUnit()));
        }
    }

    // Adds the value to the property's field (the colour is assigned).
    static void Combine(cParticle& target, const Value& value) {
        namespace pp = ParticleProperty;
        if constexpr (P == pp::PositionOffset)
            target.positionOffset = target.positionOffset + value;
        else if constexpr (P == pp::Velocity)
            target.velocity = target.velocity + value;
        else if constexpr (P == pp::Acceleration)
            target.acceleration = target.acceleration + value;
        else if constexpr (P == pp::Rotation)
            target.rotation += value;
        else if constexpr (P == pp::AngularVelocity)
            target.angularVelocity += value;
        else if constexpr (P == pp::AngularAcceleration)
            target.angularAcceleration += value;
        else if constexpr (P == pp::AccelerationScale)
            target.accelerationScale += value;
        else if constexpr (P == pp::Size)
            target.size += value;
        else if constexpr (P == pp::Colour)
            target.colour = value;
        else if constexpr (P >= pp::PositionOffsetX && P <= pp::AccelerationZ)
            Component(target, P - pp::PositionOffsetX) += value;
    }

    // Properties 11 to 19: x, y, z of the position offset, the velocity and the acceleration.
    static float& Component(cParticle& target, int index) {
        cVector3& vector = index < 3 ? target.positionOffset : index < 6 ? target.velocity : target.acceleration;
        const int axis = index % 3;
        return axis == 0 ? vector.x : axis == 1 ? vector.y : vector.z;
    }
};
