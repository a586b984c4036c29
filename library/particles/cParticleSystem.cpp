// The particle system: emitters side by side with the set's descriptions, the update over all of them, and one
// draw of every particle through the shared quad indices.
#include "particles/cParticleSystem.h"

#include "graphics/cCamera.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/mesh/cMaterial.h"
#include "graphics/shader/cDirectXShaderEffect.h"
#include "particles/cBillboardFrame.h"
#include "particles/cEmitterSet.h"
#include "resource_man/cResourceHandle.h"

#include <algorithm>
#include <cstring>

namespace {

// A particle and its depth, side by side: the sort compares depths without reaching into each particle.
struct DepthEntry {
    float depth;
    const cParticle* particle;
};

// Reused by every system while it draws: the draw order of one emitter's particles.
std::vector<DepthEntry>& SortList() {
    static std::vector<DepthEntry> list = [] {
        std::vector<DepthEntry> l;
        l.reserve(1000);
        return l;
    }();
    return list;
}

} // namespace

cParticleSystem::cParticleSystem(cEmitterSet* set)
    : cDirectXVertexBuffer(cParticleVertex::kFormat, nullptr, 0), material(std::make_unique<cMaterial>()) {
    SortList();
    SetEmitterSet(set);
}

cParticleSystem::~cParticleSystem() {
    emitters.clear();
    material.reset();
}

void cParticleSystem::SetEmitterSet(cEmitterSet* set) {
    emitterSet = set;
    // One texture layer modulated by the vertex colour, for colour and alpha.
    material->GetLayers().resize(1);
    material->GetLayers()[0].SetTextureResource(set ? set->texture.Get() : nullptr);
    material->GetStageStates().assign(1, cTextureStageState::Modulate(D3DTA_DIFFUSE));

    longestDuration = 0.0f;
    const size_t count = set ? set->descs.size() : 0;
    for (size_t i = 0; i < count; ++i) {
        const cEmitterDesc* desc = set->descs[i].get();
        if (i < emitters.size())
            emitters[i]->SetDesc(desc);
        else
            emitters.push_back(std::make_unique<cParticleSystemEmitter>(desc));
        longestDuration = std::max(longestDuration, desc->duration);
    }
    emitters.resize(count);
}

void cParticleSystem::SetShader(const std::string& name) {
    cResourceHandle shader;
    shader.AssignEffect(name);
    material->SetShader(shader.Get());
}

void cParticleSystem::Update(float dt, const cColor& colour) {
    if (!playing)
        return;
    const float step = dt * timeScale;
    time += step;
    cCamera* camera = cDirectXGraphics::Instance()->GetCurrentCamera();
    if (!camera)
        return;
    const cBillboardFrame frame(camera->GetView());
    particleCount = 0;
    bool allDone = true, anyLeft = false;
    for (auto& emitter : emitters) {
        emitter->Update(position, frame, step, particleCount, looping, colour);
        allDone = allDone && emitter->duration <= time;
        anyLeft = anyLeft || !emitter->particles.empty();
    }
    if (allDone && (looping || !anyLeft)) {
        for (auto& emitter : emitters)
            emitter->time = 0.0f;
        time = 0.0f;
        if (!looping)
            playing = false;
    }
}

void cParticleSystem::Draw() {
    const uint32_t vertexCount = 4 * particleCount;
    SetCount(vertexCount);
    if (vertexCount == 0)
        return;
    uint8_t* target = Lock(0, 0);
    if (!target)
        return;
    uint8_t* const end = target + static_cast<size_t>(vertexCount) * sizeof(cParticleVertex);
    std::vector<DepthEntry>& order = SortList();
    for (const auto& emitter : emitters) {
        order.clear();
        for (const cParticle& particle : emitter->particles)
            order.push_back({particle.depth, &particle});
        // The same comparisons on the same sequence as sorting the particles themselves: the same order, ties too.
        std::sort(order.begin(), order.end(),
                  [](const DepthEntry& a, const DepthEntry& b) { return a.depth < b.depth; });
        for (const DepthEntry& entry : order) {
            const cParticle* particle = entry.particle;
            // The count is the last update's: emitters changed since then draw no more than it announced.
            if (target + sizeof(particle->vertices) > end)
                break;
            std::memcpy(target, particle->vertices, sizeof(particle->vertices));
            target += sizeof(particle->vertices);
        }
    }
    Unlock();
    Select();
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    graphics->GetQuadIndexBuffer().Select();
    const bool depthTest = graphics->IsDepthTestEnabled();
    if (cDirectXShaderEffect* effect = material->GetShaderEffect())
        effect->SetColour(cColor{1.0f, 1.0f, 1.0f, 1.0f});
    graphics->EnableDepthTest(false);
    material->Apply();
    graphics->DrawIndexed(static_cast<int>(vertexCount), static_cast<int>(vertexCount / 2));
    material->Finish();
    graphics->EnableDepthTest(depthTest);
}
