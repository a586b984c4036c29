// Reading, numbering and the per-update services of emitter descriptions.
#include "particles/cEmitterDesc.h"

#include "framework/BinaryArchive.h"
#include "framework/cLog.h"
#include "framework/cStream.h"
#include "particles/cKeyedParticleModifier.h"
#include "particles/cParticleModifierFactory.h"
#include "particles/cParticleSystemEmitter.h"
#include "platform/BinaryReader.h"

#include <algorithm>
#include <cmath>

namespace {

// Property, value source, flag byte and an empty key record's count.
constexpr uint32_t kMinModifierBytes = 13;

// Emission rates (per second, or per burst for the pulses) beyond what an emitter can hold are clamped to it; a
// rate that is not a finite number refuses the file.
bool BoundEmissionRates(cParticleModifier& modifier) {
    // Only modifiers with scalar keys are checked. Vector and colour tracks pass unchanged and are
    // accepted.
    auto* keyed = dynamic_cast<cKeyedParticleModifier<cScalarKey>*>(&modifier);
    if (!keyed)
        return true;
    constexpr float kMostRate = static_cast<float>(cParticleSystemEmitter::kCapacity);
    bool clamped = false;
    for (cScalarKey& key : keyed->keys.keys) {
        // NaN and both infinities fail here, so an infinite rate is refused rather than clamped.
        if (!std::isfinite(key.value)) {
            KLOG(kLogError, "emitter data is damaged: an emission rate is not a number");
            return false;
        }
        if (std::fabs(key.value) > kMostRate) {
            // The sign is kept, so a negative rate beyond the limit becomes -kMostRate.
            key.value = std::copysign(kMostRate, key.value);
            clamped = true;
        }
    }
    // One warning is logged per modifier, however many of its keys were clamped.
    if (clamped)
        KLOG(kLogWarning, "emitter data: an emission rate above %.0f is clamped to it", kMostRate);
    return true;
}

} // namespace

cEmitterDesc::cEmitterDesc() = default;
cEmitterDesc::~cEmitterDesc() = default;

bool cEmitterDesc::Read(cStream& stream) {
    return ReadThroughReader(stream, [&](plat::BinaryReader& reader) { return Read(reader); });
}

bool cEmitterDesc::Read(plat::BinaryReader& reader) {
    // Both lists and the property bits are emptied first because ReadModifiers appends to a list
    // and only ever sets bits; without this a second Read would add to the previous description.
    emitterModifiers.clear();
    particleModifiers.clear();
    presentProperties.reset();
    // The emitter list comes before the particle list, as in the file layout. A failure in the
    // first list skips the second, and the duration and numbering are then not computed.
    if (!ReadModifiers(emitterModifiers, reader) || !ReadModifiers(particleModifiers, reader))
        return false;
    // This runs only once both lists are complete, because it numbers random slots and builds the
    // alternative groups over both lists.
    ComputeDuration();
    return true;
}

bool cEmitterDesc::ReadModifiers(ModifierList& list, cStream& stream) {
    return ReadThroughReader(stream, [&](plat::BinaryReader& reader) { return ReadModifiers(list, reader); });
}

bool cEmitterDesc::ReadModifiers(ModifierList& list, plat::BinaryReader& reader) {
    // Count is given the smallest size of one modifier so the reader can judge the count against
    // the bytes left; reserve below relies on Ok() having passed.
    const uint32_t count = reader.Count(kMinModifierBytes);
    if (!reader.Ok()) {
        KLOG(kLogError, "emitter data is damaged: modifier count");
        return false;
    }
    // The list is appended to, so its earlier size is kept in the reservation.
    list.reserve(list.size() + count);
    for (uint32_t i = 0; i < count; ++i) {
        // The header is 4 + 4 + 1 bytes; with the key record's 4-byte count this makes the 13
        // bytes of kMinModifierBytes.
        const uint32_t property = reader.U32();
        const uint32_t source = reader.U32();
        const uint8_t flag = reader.U8();
        if (!reader.Ok()) {
            KLOG(kLogError, "emitter data is damaged: modifier header");
            return false;
        }
        std::unique_ptr<cParticleModifier> modifier;
        // The range check comes before the factory call so that presentProperties.set below never
        // receives a position past the bitset, which would throw std::out_of_range.
        if (property < cParticle::kPropertyCount)
            modifier = cParticleModifierFactory::Instance()->Create(static_cast<int32_t>(property),
                                                                    static_cast<int32_t>(source), flag != 0);
        // A null modifier means either that the property was out of range or that the factory has
        // nothing for this property and value source pair.
        if (!modifier) {
            KLOG(kLogError, "emitter data is damaged: no particle modifier for property %u and value source %u",
                 property, source);
            return false;
        }
        // The bit is set before the key record is read, so it stays set even if that read fails.
        presentProperties.set(property);
        list.push_back(std::move(modifier));
        if (!list.back()->Read(reader))
            return false;
        // Emission rates are bounded only after the keys are read, and only for the emission-rate
        // property.
        if (property == ParticleProperty::EmissionRate && !BoundEmissionRates(*list.back()))
            return false;
    }
    return true;
}

void cEmitterDesc::ComputeDuration() {
    // The duration is rebuilt from zero and takes only emitter-level curves into account. A list
    // of curves ending at 2 and 5 gives 5.
    duration = 0.0f;
    // Emitter range and pulse-range modifiers get slots 0, 1, 2 and so on in list order; for
    // example [plain, EmitterRange, EmitterPulseRange] numbers the last two 0 and 1.
    int32_t slot = 0;
    for (const auto& modifier : emitterModifiers) {
        duration = std::max(duration, modifier->GetDuration());
        if (modifier->source == ValueSource::EmitterRange || modifier->source == ValueSource::EmitterPulseRange)
            modifier->randomSlot = slot++;
    }
    // The groups are cleared so that calling this again does not list a modifier twice.
    for (auto& group : alternatives)
        group.clear();
    // Particle slots are numbered from zero again, independently of the emitter slots.
    slot = 0;
    for (const auto& modifier : particleModifiers) {
        if (modifier->isAlternative) {
            // Each property's group is indexed by property; ReadModifiers has already kept
            // property below kPropertyCount. The first alternative of a property gets index 0.
            auto& group = alternatives[static_cast<size_t>(modifier->property)];
            modifier->alternativeIndex = static_cast<int32_t>(group.size());
            // These raw pointers point at objects owned by particleModifiers and stay valid only
            // while that list keeps them.
            group.push_back(modifier.get());
        }
        if (modifier->source == ValueSource::ParticleRange)
            modifier->randomSlot = slot++;
    }
    duration = std::max(duration, 0.0f);
}

// The layout is the one Read expects: for each list a count, then each modifier's property,
// source, flag byte and key record.
void cEmitterDesc::Write(cStream& stream) const {
    for (const ModifierList* list : {&emitterModifiers, &particleModifiers}) {
        stream.WriteUInt32(static_cast<uint32_t>(list->size()));
        for (const auto& modifier : *list) {
            stream.WriteUInt32(static_cast<uint32_t>(modifier->property));
            stream.WriteUInt32(static_cast<uint32_t>(modifier->source));
            // Any nonzero flag that was read is written back as 1, because the modifier keeps it
            // only as isAlternative.
            const uint8_t flag = modifier->isAlternative ? 1 : 0;
            stream.Write(&flag, 1);
            modifier->Write(stream);
        }
    }
}

void cEmitterDesc::InitState(cParticle& state) const {
    namespace pp = ParticleProperty;
    // Only properties that no track drives get a default here: scale 1, size 100, lifetime 1,
    // white colour, and zero elsewhere. Driven fields are left for the modifiers.
    if (!Drives(pp::AccelerationScale))
        state.accelerationScale = 1.0f;
    if (!Drives(pp::Size))
        state.size = 100.0f;
    if (!Drives(pp::Lifetime))
        state.lifetime = 1.0f;
    // A component keeps its default only while neither its own track nor the whole vector's drives it.
    struct VectorDefaults {
        int whole;
        int first;
        cVector3 cParticle::*field;
    };
    // Component ids are taken as first, first + 1 and first + 2. For example, if only VelocityY is
    // driven, velocity.x and velocity.z become 0 and y is kept.
    for (const VectorDefaults& v : {VectorDefaults{pp::PositionOffset, pp::PositionOffsetX, &cParticle::positionOffset},
                                    VectorDefaults{pp::Velocity, pp::VelocityX, &cParticle::velocity},
                                    VectorDefaults{pp::Acceleration, pp::AccelerationX, &cParticle::acceleration}}) {
        if (Drives(v.whole))
            continue;
        cVector3& vector = state.*v.field;
        if (!Drives(v.first))
            vector.x = 0.0f;
        if (!Drives(v.first + 1))
            vector.y = 0.0f;
        if (!Drives(v.first + 2))
            vector.z = 0.0f;
    }
    if (!Drives(pp::Rotation))
        state.rotation = 0.0f;
    if (!Drives(pp::AngularVelocity))
        state.angularVelocity = 0.0f;
    if (!Drives(pp::AngularAcceleration))
        state.angularAcceleration = 0.0f;
    if (!Drives(pp::Colour))
        state.colour = cColor{1.0f, 1.0f, 1.0f, 1.0f};
}

void cEmitterDesc::BeginFrame(cParticle& state, float& spawnAccumulator, float frameTime, const cColor& colour) const {
    namespace pp = ParticleProperty;
    // A vector counts as driven when its whole track or any one of its three component tracks is
    // present.
    auto any = [this](int whole, int first) {
        return Drives(whole) || Drives(first) || Drives(first + 1) || Drives(first + 2);
    };
    // The whole vector is zeroed even when only one component is driven. With just VelocityX
    // present, y and z are also reset every frame.
    if (any(pp::PositionOffset, pp::PositionOffsetX))
        state.positionOffset = cVector3();
    if (any(pp::Velocity, pp::VelocityX))
        state.velocity = cVector3();
    if (any(pp::Acceleration, pp::AccelerationX))
        state.acceleration = cVector3();
    if (Drives(pp::Rotation))
        state.rotation = 0.0f;
    if (Drives(pp::AngularVelocity))
        state.angularVelocity = 0.0f;
    if (Drives(pp::AngularAcceleration))
        state.angularAcceleration = 0.0f;
    // Driven scalars, the acceleration scale included, restart at 0 rather than at InitState's
    // defaults, so the modifiers supply the full value.
    if (Drives(pp::AccelerationScale))
        state.accelerationScale = 0.0f;
    if (Drives(pp::Size))
        state.size = 0.0f;
    if (Drives(pp::Lifetime))
        state.lifetime = 0.0f;
    // For example, a frame of 0.016 s adds 1.6 to the accumulator.
    if (!Drives(pp::EmissionRate))
        spawnAccumulator += frameTime * 100.0f;
    // The colour is overwritten whatever the modifiers drove.
    state.colour = colour;
}
