// A particle of the first runtime: born from an emission transform, moved by its own velocity, gravity and spin,
// coloured along its description's ramp, drawn as a camera-facing quad.
#pragma once

#include "framework/cMatrix.h"
#include "framework/cVector3.h"
#include "particles/cParticleVertex.h"

#include <cstddef>
#include <cstdint>

struct cParticleDesc;

class cEmitterParticle {
public:
    // Born from the emission matrix M and the emitter's movement m since the last emission; draws its eight
    // random spreads in a fixed order.
    cEmitterParticle(const cParticleDesc& desc, const cMatrix& M, const cVector3& m);

    // Moves, spins and colours the particle and rebuilds its quad facing the camera whose view matrix is given.
    // False once it has lived its lifetime.
    bool Update(float dt, const cMatrix& view);

    const cParticleDesc* desc;
    cMatrix orientation;
    cVector3 origin;
    cVector3 offset;
    cVector3 velocity;
    cParticleVertex vertices[4];
    uint32_t packedColour = 0xFFFFFFFFu;
    // Cursor into the colour ramp: indices of the current and previous stops.
    size_t currentStop = 0;
    size_t previousStop = 0;
    float angle = 0.0f;
    float spinSpeed = 0.0f;
    float speed = 0.0f;
    float size = 0.0f;
    float age = 0.0f;
    float lifetime = 0.0f;

private:
    void UpdateColour();
};
