// The emitter instance of the particle system: loop wrap, spawning, modifiers and the particles' update.
#include "particles/cParticleSystemEmitter.h"

#include "framework/MathUtils.h"
#include "particles/cBillboardFrame.h"
#include "particles/cEmitterDesc.h"

#include <algorithm>
#include <cmath>

// SetDesc runs after these defaults, so anything the description's InitState writes to the state
// record replaces them; with no description they stay.
cParticleSystemEmitter::cParticleSystemEmitter(const cEmitterDesc* desc) {
    state.lifetime = 3.0f;
    state.randomValueCount = cParticle::kMaxRandomValues;
    for (int i = 0; i < cParticle::kMaxRandomValues; ++i)
        state.randomValues[i] = RandomUnit();
    cParticleVertex::SetQuadTexCoords(state.vertices);
    // The first 1000 particles spawn without reallocating.
    particles.reserve(1000);
    SetDesc(desc);
}

void cParticleSystemEmitter::SetDesc(const cEmitterDesc* newDesc) {
    desc = newDesc;
    if (desc) {
        desc->InitState(state);
        // A negative duration counts as 0, and with looping on a zero duration wraps on every
        // update.
        duration = std::max(desc->duration, 0.0f);
    }
    spawnShape = 0;
}

void cParticleSystemEmitter::SpawnParticles(const cVector3& p) {
    // Whole particles owed; a huge or broken accumulator is not a particle count.
    if (!(spawnAccumulator >= 1.0f))
        return;
    // Example: 2.7 owed spawns 2 and carries 0.7; 1e9 owed is cut to 65536 here, and the remainder
    // is clamped at the end of Update.
    const float whole = std::trunc(std::min(spawnAccumulator, static_cast<float>(kCapacity)));
    spawnAccumulator -= whole;
    // With 65530 live and 10 owed, 6 spawn and the other 4 are lost, since the whole part has
    // already left the accumulator.
    const size_t room = particles.size() < kCapacity ? kCapacity - particles.size() : 0;
    const size_t n = std::min(static_cast<size_t>(whole), room);
    if (n == 0)
        return;
    const size_t first = particles.size();
    particles.resize(first + n);
    const int modifiers = desc ? static_cast<int>(desc->emitterModifiers.size() + desc->particleModifiers.size()) : 0;
    const int k = std::min(cParticle::kMaxRandomValues, modifiers);
    const cVector3 lo = p - spawnBoxHalfExtent, hi = p + spawnBoxHalfExtent;
    for (size_t i = first; i < particles.size(); ++i) {
        cParticle& particle = particles[i];
        cVector3 start = p;
        if (spawnShape == 1) {
            // Axes are drawn z, y, x; an empty or inverted range gives its low end without a
            // random draw.
            auto axis = [](float low, float high) { return low < high ? low + RandomUnit() * (high - low) : low; };
            start.z = axis(lo.z, hi.z);
            start.y = axis(lo.y, hi.y);
            start.x = axis(lo.x, hi.x);
        }
        particle.Init(start, k, state.lifetime);
        for (int property = 0; property < cParticle::kPropertyCount; ++property) {
            const size_t group = desc ? desc->alternatives[static_cast<size_t>(property)].size() : 0;
            particle.alternativeIndex[property] =
                group ? static_cast<int32_t>(static_cast<unsigned>(Random()) % group) : -1;
        }
    }
}

void cParticleSystemEmitter::Update(const cVector3& position, const cBillboardFrame& frame, float dt, uint32_t& counter,
                                    bool loop, const cColor& colour) {
    frameTime = dt;
    time += dt;
    const float lifetime = state.lifetime;
    bool wrapped = false;
    // Example with duration 2: time 2.3 wraps to 0.3, a stall to time 5 (a full duration past the
    // end) restarts at dt, and a zero duration always restarts at dt.
    if (loop && time >= duration) {
        if (std::fabs(duration) < 0.00001f || time - duration >= duration)
            time = dt;
        else
            time = time - duration;
        frameTime = time;
        wrapped = true;
    }
    // A non-looping emitter past its duration stops owing particles while the live ones keep
    // updating.
    if (time < duration || wrapped)
        SpawnParticles(position);
    else
        spawnAccumulator = 0.0f;
    if (desc)
        desc->BeginFrame(state, spawnAccumulator, frameTime, colour);
    for (cParticle& particle : particles)
        particle.ResetPerUpdate();
    if (desc) {
        for (const auto& modifier : desc->emitterModifiers)
            modifier->Apply(*this);
        for (const auto& modifier : desc->particleModifiers)
            modifier->Apply(*this);
    }
    // A dead particle is replaced by the last one, so order is not kept; i stays put so the moved
    // particle is still updated in this pass.
    for (size_t i = 0; i < particles.size();) {
        if (particles[i].Update(state, frame, dt)) {
            ++i;
            continue;
        }
        particles[i] = particles.back();
        particles.pop_back();
    }
    counter += static_cast<uint32_t>(particles.size());
    // A lifetime changed during this update does not carry into the next update's spawns.
    state.lifetime = lifetime;
    // What is owed stays within what the emitter can hold; a rate that is not a number owes nothing.
    constexpr float kMostOwed = static_cast<float>(kCapacity);
    spawnAccumulator = std::isnan(spawnAccumulator) ? 0.0f : std::clamp(spawnAccumulator, -kMostOwed, kMostOwed);
}
