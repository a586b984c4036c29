// A particle of the second runtime, also used as an emitter's state record: the values its modifiers write, its
// random values and alternative choices, and the quad it is drawn with. Motion is closed-form in its age.
#pragma once

#include "framework/cColor.h"
#include "framework/cVector3.h"
#include "particles/cParticleVertex.h"

#include <cstdint>

struct cBillboardFrame;

struct cParticle {
    static constexpr int kRandomValueCapacity = 58;
    // A record draws at most this many random values.
    static constexpr int kMaxRandomValues = 32;
    static constexpr int kPropertyCount = 21;

    cVector3 positionOffset;
    cVector3 velocity;
    cVector3 acceleration;
    cVector3 spawnPosition;
    float rotation = 0.0f;
    float angularVelocity = 0.0f;
    float angularAcceleration = 0.0f;
    float size = 0.0f;
    float accelerationScale = 0.0f;
    float lifetime = 0.0f;
    float age = 0.0f;
    cColor colour{1.0f, 1.0f, 1.0f, 1.0f};
    float randomValues[kRandomValueCapacity] = {};
    // How many of randomValues were drawn: range modifiers read only those.
    int32_t randomValueCount = 0;
    int32_t alternativeIndex[kPropertyCount] = {};
    cParticleVertex vertices[4];
    float depth = 0.0f;

    // A new particle at p with n random values (at most kMaxRandomValues) and the lifetime L.
    void Init(const cVector3& p, int n, float L);
    // Clears the fields the modifiers build anew in each update.
    void ResetPerUpdate();
    // Ages the particle by dt and builds its quad from its own values added to the state's (colour: the smaller of
    // the two per channel). False once the particle has reached its lifetime.
    bool Update(const cParticle& state, const cBillboardFrame& frame, float dt);
    // The random value of a range modifier's slot, clamped into the values drawn (0 when none were).
    float RandomValue(int slot) const {
        if (randomValueCount <= 0)
            return 0.0f;
        if (slot < 0)
            slot = 0;
        return randomValues[slot < randomValueCount ? slot : randomValueCount - 1];
    }
};
