// Birth and update of the first runtime's particles.
#include "particles/cEmitterParticle.h"

#include "framework/MathUtils.h"
#include "framework/cColor.h"
#include "particles/cParticleDesc.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

// A uniform spread in [-1, 1].
float Spread() {
    return 2.0f * RandomUnit() - 1.0f;
}

cVector3 Normalised(cVector3 v) {
    v.Normalize();
    return v;
}

// (x, y, z) x the rotation part of m.
cVector3 Rotate(const cVector3& v, const cMatrix& m) {
    // The vector is treated as a row and multiplied by the upper 3x3 of m; the translation row is
    // ignored.
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

} // namespace

cEmitterParticle::cEmitterParticle(const cParticleDesc& d, const cMatrix& M, const cVector3& m) : desc(&d) {
    // Only the rotation is kept in orientation; the translation is held separately in origin.
    orientation = M;
    orientation.m[3][0] = orientation.m[3][1] = orientation.m[3][2] = 0.0f;
    origin = M.GetTranslation();
    cParticleVertex::SetQuadTexCoords(vertices);
    // For example, baseLifetime 2 with lifetimeSpread 0.25 gives a lifetime between 1.5 and 2.5.
    lifetime = d.baseLifetime * (1.0f + d.lifetimeSpread * Spread());
    // r2 is drawn here to keep the fixed order of draws, although only the offset at the end uses
    // it.
    const float r2 = Spread();
    angle = d.baseAngle * (1.0f + d.angleSpread * Spread());
    const float s = d.spinPeriodScale * static_cast<float>(d.spinPeriod) * (1.0f + d.spinPeriodSpread * Spread());
    // The threshold avoids dividing by a near-zero period. For example, s = 2 gives pi/2 radians
    // per second, which is half a turn in 2 seconds.
    spinSpeed = std::fabs(s) < 0.00001f ? 0.0f : kPi / s;
    const float B = d.polarAngle + d.polarAngleSpread * Spread();
    const float E = d.azimuthAngle + d.azimuthAngleSpread * Spread();
    // B is measured from the y axis and E around it, so the direction has unit length and y =
    // cos(B).
    cVector3 direction{std::sin(B) * std::cos(E), std::cos(B), std::sin(B) * std::sin(E)};
    if (m.x == 0.0f && m.y == 0.0f && m.z == 0.0f)
        direction.y = std::fabs(std::cos(B)); // a resting emitter never throws particles downwards
    else
        direction = Normalised(m) + Normalised(direction);
    size = d.baseSize * (1.0f + d.sizeSpread * Spread());
    speed = d.baseSpeed * 10.0f * (1.0f + d.speedSpread * Spread());
    velocity = direction * speed;
    // Somewhere along the way emitter and particle cover in one interval, forwards or backwards.
    offset = (cVector3{velocity.x, 0.0f, velocity.z} * d.emissionInterval + m) * r2;
}

bool cEmitterParticle::Update(float dt, const cMatrix& view) {
    const cParticleDesc& d = *desc;
    float e = 1.0f;
    // The envelope is taken from the age before dt is added. For example, growTime 0.5 and age
    // 0.25 give e = 0.5; during the last shrinkTime it falls to 0, and it is 0 there when
    // shrinkTime is not positive.
    if (age < d.growTime)
        e = std::clamp(age / d.growTime, 0.0f, 1.0f);
    else if (age > lifetime - d.shrinkTime)
        e = d.shrinkTime > 0.0f ? std::clamp((lifetime - age) / d.shrinkTime, 0.0f, 1.0f) : 0.0f;
    const float h = e * size * 0.5f;
    age += dt;
    // Gravity is scaled by the particle's own speed, so faster particles are pulled harder.
    velocity = velocity + d.gravity * (speed * 10.0f * dt);
    // The velocity is kept in the emitter's local frame and turned into world space only for this
    // step.
    offset = offset + Rotate(velocity * dt, orientation);
    angle += spinSpeed * dt;

    // These are the first three columns of the view matrix's rotation part, used as the camera's
    // right, up and forward axes.
    const cVector3 R{view.m[0][0], view.m[1][0], view.m[2][0]};
    const cVector3 U{view.m[0][1], view.m[1][1], view.m[2][1]};
    const cVector3 F{view.m[0][2], view.m[1][2], view.m[2][2]};
    cMatrix W;
    // The quad rolls about the camera's forward axis by the particle's accumulated angle.
    W.InitRotationAxis(F, angle);
    const cVector3 centre = origin + offset;
    // Going round the quad, the corners are -R-U, -R+U, +R+U and +R-U, each scaled by the
    // half-size h.
    const cVector3 corners[4] = {(R + U) * -h, (R * -1.0f + U) * h, (R + U) * h, (R - U) * h};
    for (int k = 0; k < 4; ++k) {
        const cVector3 p = centre + Rotate(corners[k], W);
        vertices[k].x = p.x;
        vertices[k].y = p.y;
        vertices[k].z = p.z;
    }
    UpdateColour();
    for (cParticleVertex& vertex : vertices)
        vertex.colour = packedColour;
    // The age has already been advanced in this call, so a particle with lifetime 1 updated at age
    // 0.99 with dt 0.02 returns false.
    return lifetime > age;
}

void cEmitterParticle::UpdateColour() {
    const cParticleDesc& d = *desc;
    const auto& stops = d.colourStops;
    // For example, with baseLifetime 2 and lifetimeSpread 0.5, a lifetime of 2.2 gives age / 2.2,
    // while a lifetime of 1.8 gives age / 2.5.
    const float t = d.baseLifetime <= lifetime ? age / lifetime : age / (d.baseLifetime + d.lifetimeSpread);
    // The cursor only moves forward, past every stop earlier than t, with previousStop one step
    // behind. On an empty ramp the loop does not run.
    while (currentStop < stops.size() && stops[currentStop].time < t) {
        previousStop = currentStop;
        ++currentStop;
    }
    if (stops.empty())
        return;
    const cParticleColourStop* colour = nullptr;
    cParticleColourStop blended;
    // Past the last stop, or before the first move (both indices 0), a single stop is used; min
    // keeps the index inside the ramp.
    if (currentStop >= stops.size() || currentStop == previousStop) {
        colour = &stops[std::min(previousStop, stops.size() - 1)];
    } else {
        const cParticleColourStop& previous = stops[previousStop];
        const cParticleColourStop& current = stops[currentStop];
        const float span = current.time - previous.time;
        // Stops at one time (or out of order) take the later stop rather than divide by nothing.
        if (!(span > 0.0f)) {
            colour = &current;
        } else {
            // w runs from 0 at the previous stop's time to 1 at the current one's. For stops at
            // 0.2 and 0.6 and t = 0.5, w = 1 - 0.1/0.4 = 0.75.
            const float w = 1.0f - (current.time - t) / span;
            blended.red = previous.red + w * (current.red - previous.red);
            blended.green = previous.green + w * (current.green - previous.green);
            blended.blue = previous.blue + w * (current.blue - previous.blue);
            blended.alpha = previous.alpha + w * (current.alpha - previous.alpha);
            colour = &blended;
        }
    }
    packedColour = PackColorArgb(colour->alpha, colour->red, colour->green, colour->blue);
}
