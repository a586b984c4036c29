// One emitter instance of the particle system: its own time, the particles it owes, its state record written by
// the emitter-level modifiers, and its live particles.
#pragma once

#include "framework/cColor.h"
#include "framework/cVector3.h"
#include "particles/cParticle.h"

#include <cstdint>
#include <vector>

class cEmitterDesc;
struct cBillboardFrame;

class cParticleSystemEmitter {
public:
    // The most particles one emitter holds, far beyond any effect; particles owed beyond it are never spawned, so
    // no more than this many are ever owed.
    static constexpr uint32_t kCapacity = 65536;

    explicit cParticleSystemEmitter(const cEmitterDesc* desc);

    // Binds the description: its defaults go into the state record; time and particles stay.
    void SetDesc(const cEmitterDesc* desc);
    // Advances the emitter by dt: loop wrap, spawning, modifiers, particle update. counter grows by the particles
    // left.
    void Update(const cVector3& position, const cBillboardFrame& frame, float dt, uint32_t& counter, bool loop,
                const cColor& colour);
    // Spawns the whole part of the accumulator at p (or in the spawn box around it), as far as the capacity
    // allows.
    void SpawnParticles(const cVector3& p);

    float duration = 0.0f;
    float time = 0.0f;
    float frameTime = 0.0f;
    cParticle state;
    std::vector<cParticle> particles;
    float spawnAccumulator = 0.0f;
    const cEmitterDesc* desc = nullptr;
    uint32_t spawnShape = 0;
    cVector3 spawnBoxHalfExtent;
};
