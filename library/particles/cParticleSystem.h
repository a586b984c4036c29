// The second particle runtime: plays an emitter set with one emitter instance per description, and draws the
// particles of all of them as camera-facing quads from its own vertex buffer with one material.
#pragma once

#include "framework/cColor.h"
#include "framework/cVector3.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "particles/cParticleSystemEmitter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cEmitterSet;
class cMaterial;

class cParticleSystem : public cDirectXVertexBuffer {
public:
    explicit cParticleSystem(cEmitterSet* set);
    ~cParticleSystem() override;

    // Binds the system to a set, reusing the emitters it has; the material takes the set's texture.
    void SetEmitterSet(cEmitterSet* set);
    // The material draws through the "fx" effect of that name (none when there is no such effect).
    void SetShader(const std::string& name);
    // Advances every emitter by dt x timeScale; colour is the owning object's. Nothing without a current camera
    // beyond the time.
    void Update(float dt, const cColor& colour);
    // Draws the particles of the last update, each emitter's sorted far to near; the caller sets the world
    // transform.
    void Draw();

    cMaterial& GetMaterial() { return *material; }

    cVector3 position;
    std::vector<std::unique_ptr<cParticleSystemEmitter>> emitters;
    cEmitterSet* emitterSet = nullptr;
    bool looping = false;
    bool playing = false;
    float time = 0.0f;
    float longestDuration = 0.0f;
    float timeScale = 1.0f;
    uint32_t particleCount = 0;
    std::unique_ptr<cMaterial> material;
};
