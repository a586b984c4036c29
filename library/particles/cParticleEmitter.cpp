// Clips, emission window and interval, particle update and the one draw of the first particle runtime.
#include "particles/cParticleEmitter.h"

#include "framework/cFrameworkUtils.h"
#include "graphics/cCamera.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXTexture.h"
#include "graphics/resource/cResourceITexture.h"
#include "particles/cEmitShape.h"
#include "particles/cParticleDesc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

cParticleEmitter::cParticleEmitter(const cParticleDesc* d) : desc(d) {
    vertexBuffer.SetFormat(cParticleVertex::kFormat, nullptr, 0);
    vertexBuffer.SetDynamic(true);
    // Without a description the emitter keeps no clips and no texture, and Update returns at once.
    if (!desc)
        return;
    // Room for the particles one lifetime of emissions leaves alive; an interval of 0 (or a value beyond any
    // sensible count) starts empty and grows on the first draw.
    const double capacity = (static_cast<double>(desc->baseLifetime) + desc->lifetimeSpread) *
                            desc->particlesPerEmission / desc->emissionInterval;
    // For example, a lifetime of 2 with a spread of 1, 5 particles per emission and an interval of
    // 0.5 gives 3 × 5 / 0.5 = 30 particles, which is 120 vertices. An interval of 0 gives infinity
    // or NaN, and isfinite rejects both.
    if (std::isfinite(capacity) && capacity >= 1.0 && capacity <= 65536.0) {
        const auto c = static_cast<uint32_t>(capacity);
        vertexBuffer.SetCapacity(4 * c);
        particles.reserve(c);
    }
    for (const cParticleClip& clip : desc->clips)
        clips[clip.name] = Clip{clip.duration, clip.loop};
    texture.AssignTexture(desc->textureName);
}

cParticleEmitter::~cParticleEmitter() = default;

void cParticleEmitter::Play(const std::string& name) {
    const auto clip = clips.find(name);
    if (clip == clips.end())
        return;
    playing = true;
    // The emission timer starts at 0, so the first emission waits one full interval unless the
    // interval is 0.
    emissionTimer = 0.0f;
    looping = clip->second.loop;
    period = remaining = clip->second.duration;
    time = 0.0f;
}

void cParticleEmitter::SetDuration(float seconds) {
    period = remaining = seconds;
}

void cParticleEmitter::StopLooping() {
    // The countdown starts again from a full period, so the emitter stops one period after this
    // call.
    if (looping)
        remaining = period;
    looping = false;
}

void cParticleEmitter::SetEmitShape(const cEmitShape* shape) {
    emitShape = shape;
    emitOnOutline = false;
}

bool cParticleEmitter::EmissionDue() const {
    // The negated comparison also answers false when either value is NaN.
    if (!(emissionTimer >= desc->emissionInterval))
        return false;
    // When the clip does not loop, emission stops once less than the base lifetime remains. For
    // example, with 1.5 remaining and a lifetime of 2 nothing is emitted, because the clip clears
    // every particle once remaining drops below 0.
    if (!looping && !(remaining - desc->baseLifetime > 0.0f))
        return false;
    const float windowStart = desc->emitWindowStart, windowEnd = desc->emitWindowStart + desc->emitWindowLength;
    // An emission is due when the window's start or end falls within the span since the last
    // emission, or when the current time lies inside the window. For example, with a window of 1
    // to 2, a time of 2.3 and a timer of 0.5, the span 1.8 to 2.3 contains the end 2. After time
    // wraps, rangeStart can be negative.
    const float rangeStart = time - emissionTimer;
    auto within = [](float v, float low, float high) { return low <= v && v <= high; };
    return within(windowStart, rangeStart, time) || within(windowEnd, rangeStart, time) ||
           within(time, windowStart, windowEnd);
}

cVector3 cParticleEmitter::PointInShape() const {
    const cBoundingBox bounds = emitShape->GetBounds();
    cVector3 size;
    bounds.GetSize(size);
    // A shape that has lost its mesh has no box; its particles start at the centre.
    if (!(size.x >= 0.0f && size.y >= 0.0f))
        return {};
    // Half the diagonal of the box's x and y size gives a circle that encloses the box; a 6 by 8
    // box gives a radius of 5.
    const float radius = 0.5f * std::sqrt(size.x * size.x + size.y * size.y);
    const float dx = RandomBetween(-1.0f, 1.0f);
    const float dy = RandomBetween(-1.0f, 1.0f);
    // A draw of (0, 0) has no direction to cast along.
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.00001f))
        return {};
    const cVector3 d{dx / length, dy / length, 0.0f};
    // From the circle around the box inwards to the centre: the hit is where the outline lies along d.
    const cRay ray{d * radius, d * -radius};
    cVector3 hit;
    if (!emitShape->IntersectRayAt(ray, hit))
        return {};
    float distance = hit.Length();
    // The distance is drawn uniformly along the ray, not over the area, so inside the shape the
    // points are denser near the centre.
    if (!emitOnOutline)
        distance = RandomBetween(0.0f, distance);
    return d * distance;
}

void cParticleEmitter::Emit() {
    emissionTimer = 0.0f;
    if (emitShape) {
        // Each particle starts at its own point of the shape, without the emitter's rotation or movement.
        const cVector3 origin = transform.GetTranslation();
        for (int32_t i = 0; i < desc->particlesPerEmission; ++i) {
            cMatrix place;
            place.InitTranslation(origin + PointInShape());
            particles.push_back(std::make_unique<cEmitterParticle>(*desc, place, cVector3{}));
        }
        return;
    }
    // On the first emission there is no earlier transform, so the movement is zero.
    if (!hasPreviousTransform) {
        previousTransform = transform;
        hasPreviousTransform = true;
    }
    // The translation since the last emission is handed to every particle of this emission.
    const cVector3 movement = transform.GetTranslation() - previousTransform.GetTranslation();
    for (int32_t i = 0; i < desc->particlesPerEmission; ++i)
        particles.push_back(std::make_unique<cEmitterParticle>(*desc, transform, movement));
    previousTransform = transform;
}

void cParticleEmitter::Update(float dt) {
    if (!desc || !playing)
        return;
    // The particles face the current camera; without one there is nothing to face and the update waits.
    const cCamera* camera = cDirectXGraphics::Instance()->GetCurrentCamera();
    // Without a camera and with live particles, the whole update is skipped, so time and the
    // countdown stand still. With no particles left, the timers keep running and the emitter may
    // emit.
    if (!camera && !particles.empty())
        return;
    time += dt;
    if (!looping) {
        remaining -= dt;
        if (remaining < 0.0f) {
            // The rest of this update still runs, but EmissionDue then answers false, because
            // remaining is negative and the clip does not loop, and the empty list returns.
            particles.clear();
            playing = false;
        }
    }
    // Time is wrapped into the period; for example, a period of 3 turns a time of 3.2 into 0.2. A
    // period of 0 or less holds time at 0.
    if (period < time)
        time = period > 0.0f ? std::fmod(time, period) : 0.0f;
    emissionTimer += dt;
    if (EmissionDue())
        Emit();
    if (particles.empty())
        return;
    // The camera is fetched again here because particles may only have been emitted during this
    // update.
    if (!camera)
        camera = cDirectXGraphics::Instance()->GetCurrentCamera();
    if (!camera)
        return;
    const cMatrix& view = camera->GetView();
    // Particles whose Update answers false are removed, and erase destroys them through their
    // unique_ptr.
    auto end = std::remove_if(particles.begin(), particles.end(),
                              [&](const std::unique_ptr<cEmitterParticle>& p) { return !p->Update(dt, view); });
    particles.erase(end, particles.end());
    // The particles are sorted by the z of their first vertex, ascending. Depth testing is off
    // during the draw, so this is the order in which they overlap.
    std::sort(particles.begin(), particles.end(),
              [](const std::unique_ptr<cEmitterParticle>& a, const std::unique_ptr<cEmitterParticle>& b) {
                  return a->vertices[0].z < b->vertices[0].z;
              });
}

void cParticleEmitter::Draw() {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    auto* resource = texture.GetAs<cResourceITexture>();
    cDirectXTexture* surface = resource ? resource->GetTexture() : nullptr;
    if (surface)
        surface->Select(0);
    else
        cDirectXTexture::DisableTextureStage(0);
    graphics->SetTextureStage(0, cTextureStageState::Modulate(D3DTA_DIFFUSE));
    // The other stages are disabled so that textures left selected by earlier draws do not blend
    // into the particles.
    for (int k = 1; k < kTextureStageCount; ++k)
        cDirectXTexture::DisableTextureStage(k);
    // The world transform is the identity, because the particle vertices are used as they are.
    graphics->SetWorldTransform(cMatrix());

    const uint32_t count = static_cast<uint32_t>(particles.size());
    // The count is set even when it is 0, so an empty emitter leaves the buffer empty.
    vertexBuffer.SetCount(4 * count);
    if (count == 0)
        return;
    uint8_t* target = vertexBuffer.Lock(0, 0);
    if (!target)
        return;
    for (const auto& particle : particles) {
        std::memcpy(target, particle->vertices, sizeof(particle->vertices));
        target += sizeof(particle->vertices);
    }
    vertexBuffer.Unlock();
    vertexBuffer.Select();
    graphics->GetQuadIndexBuffer().Select();
    const bool depthTest = graphics->IsDepthTestEnabled();
    graphics->EnableDepthTest(false);
    // Each particle is four vertices and two triangles drawn through the shared quad indices; the
    // depth test is then put back as it was.
    graphics->DrawIndexed(static_cast<int>(4 * count), static_cast<int>(2 * count));
    graphics->EnableDepthTest(depthTest);
}
