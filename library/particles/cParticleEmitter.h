// The first particle runtime: plays one clip of a particle description, emitting particles at a fixed interval
// inside an emission window and drawing them as camera-facing textured quads with one draw call.
#pragma once

#include "framework/cMatrix.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "particles/cEmitterParticle.h"
#include "resource_man/cResourceHandle.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class cEmitShape;
struct cParticleDesc;

class cParticleEmitter {
public:
    struct Clip {
        float duration = 0.0f;
        bool loop = false;
    };

    // An idle emitter for the description, which must outlive it.
    explicit cParticleEmitter(const cParticleDesc* desc);
    virtual ~cParticleEmitter();
    cParticleEmitter(const cParticleEmitter&) = delete;
    cParticleEmitter& operator=(const cParticleEmitter&) = delete;

    void SetTransform(const cMatrix& matrix) { transform = matrix; }
    // Starts the named clip; an unknown name changes nothing. Live particles stay.
    void Play(const std::string& name);
    void SetDuration(float seconds);
    // The current cycle runs out and the emitter stops one period later.
    void StopLooping();
    // Particles start between the shape's centre and its outline; null starts them at the transform again. The
    // shape is not owned and must outlive its use.
    void SetEmitShape(const cEmitShape* shape);
    void Update(float dt);
    void Draw();

    const cParticleDesc* desc;
    std::vector<std::unique_ptr<cEmitterParticle>> particles;
    std::map<std::string, Clip> clips;
    cResourceHandle texture;
    bool playing = false;
    bool looping = false;
    float remaining = 0.0f;
    float time = 0.0f;
    float emissionTimer = 0.0f;
    float period = 0.0f;
    cMatrix transform;
    cMatrix previousTransform;
    bool hasPreviousTransform = false;
    cDirectXVertexBuffer vertexBuffer;
    const cEmitShape* emitShape = nullptr;
    // With a shape: on its outline instead of anywhere inside.
    bool emitOnOutline = false;

private:
    bool EmissionDue() const;
    void Emit();
    // Where in the shape (its space, centre at the origin) the next particle starts.
    cVector3 PointInShape() const;
};
