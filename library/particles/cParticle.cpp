// Birth, per-update reset and closed-form update of particles of the second runtime.
#include "particles/cParticle.h"

#include "framework/MathUtils.h"
#include "particles/cBillboardFrame.h"

#include <algorithm>
#include <cmath>

void cParticle::Init(const cVector3& p, int n, float L) {
    positionOffset = velocity = acceleration = cVector3();
    spawnPosition = p;
    // Per-particle contributions start at zero, because Update adds them to the state's values.
    rotation = angularVelocity = size = accelerationScale = 0.0f;
    lifetime = L;
    age = 0.0f;
    // For example, n = 40 draws 32 values and n = -1 draws none; RandomValue clamps slots into
    // this count.
    randomValueCount = std::clamp(n, 0, kMaxRandomValues);
    for (int i = 0; i < randomValueCount; ++i)
        randomValues[i] = RandomUnit();
    for (cParticleVertex& vertex : vertices)
        vertex.colour = 0xFFFFFFFFu;
    cParticleVertex::SetQuadTexCoords(vertices);
    depth = 0.0f;
}

void cParticle::ResetPerUpdate() {
    positionOffset = velocity = acceleration = cVector3();
    rotation = angularVelocity = angularAcceleration = size = accelerationScale = 0.0f;
    colour = cColor{1.0f, 1.0f, 1.0f, 1.0f};
}

bool cParticle::Update(const cParticle& s, const cBillboardFrame& frame, float dt) {
    age += dt;
    const float a = age;
    // u is age squared over 2, the factor of constant acceleration. Motion is evaluated at the age
    // after dt has been added.
    const float u = a * a * 0.5f;
    // Each channel is the smaller of the particle's and the state's, so either side can only
    // darken or fade the other.
    const uint32_t packed = PackColorArgb(std::min(colour.a, s.colour.a), std::min(colour.r, s.colour.r),
                                          std::min(colour.g, s.colour.g), std::min(colour.b, s.colour.b));
    // The half-extent of the quad: state size 100 and particle size 20 give h = 60.
    const float h = (s.size + size) * 0.5f;
    const float angle = (s.angularVelocity + angularVelocity) * a + (s.rotation + rotation) +
                        (s.angularAcceleration + angularAcceleration) * u;
    const float scale = s.accelerationScale + accelerationScale;
    // The position is offset + velocity*age + acceleration*(age²/2)*scale + spawnPosition, each
    // term summing the state's and the particle's values.
    const cVector3 position = (s.positionOffset + positionOffset) + (s.velocity + velocity) * a +
                              (s.acceleration + acceleration) * (u * scale) + spawnPosition;
    // The depth is the signed distance along frame.forward from frame.point.
    depth = frame.forward.Dot(position - frame.point);
    const float cosA = std::cos(angle), sinA = std::sin(angle);
    for (int k = 0; k < 4; ++k) {
        const cVector3 corner = frame.corners[k] * h;
        cParticleVertex& vertex = vertices[k];
        // Each corner is rotated by the angle in the x-y plane, and z is carried over unchanged.
        vertex.x = position.x + (cosA * corner.x - sinA * corner.y);
        vertex.y = position.y + (sinA * corner.x + cosA * corner.y);
        vertex.z = position.z + corner.z;
        vertex.colour = packed;
    }
    return lifetime > age;
}
