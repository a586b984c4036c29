// One particle description of the first runtime, as a "psys" file holds it: emission and motion parameters, a
// texture name, a colour ramp and named clips; read and written field by field, knowing nothing of resources.
#pragma once

#include "framework/cVector3.h"

#include <cstdint>
#include <string>
#include <vector>

class cStream;
namespace plat {
class BinaryReader;
}

// One stop of the colour ramp over a particle's normalised age (20 bytes in the file).
struct cParticleColourStop {
    float time = 0.0f;
    float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
};

// A named way to play the description.
struct cParticleClip {
    std::string name;
    float duration = 0.0f;
    bool loop = false;
};

struct cParticleDesc {
    // Bytes of the fixed block at the start of the file.
    static constexpr uint32_t kFixedSize = 144;

    int32_t particlesPerEmission = 0;
    uint32_t reserved0 = 0;
    float emissionInterval = 0.0f;
    float spinPeriodScale = 0.0f;
    float emitWindowStart = 0.0f;
    float emitWindowLength = 0.0f;
    float baseLifetime = 0.0f;
    float lifetimeSpread = 0.0f;
    float baseSpeed = 0.0f;
    float speedSpread = 0.0f;
    float baseSize = 0.0f;
    float sizeSpread = 0.0f;
    int32_t spinPeriod = 0;
    float spinPeriodSpread = 0.0f;
    float baseAngle = 0.0f;
    float angleSpread = 0.0f;
    uint32_t directionMode = 0;
    uint32_t reserved1[6] = {};
    float polarAngle = 0.0f;
    float polarAngleSpread = 0.0f;
    float azimuthAngle = 0.0f;
    float azimuthAngleSpread = 0.0f;
    cVector3 direction;
    cVector3 gravity;
    float coneSpread = 0.0f;
    float growTime = 0.0f;
    float shrinkTime = 0.0f;
    std::string textureName;
    std::vector<cParticleColourStop> colourStops;
    std::vector<cParticleClip> clips;

    // Reads one description in the file layout. Every count and length is checked against the bytes left; on a
    // short or damaged stream it logs, leaves an empty description and answers false.
    bool Read(cStream& stream);
    bool Read(plat::BinaryReader& reader);
    // Writes the file layout; each 4-byte value byte-reversed while g_bigEndian is set.
    void Write(cStream& stream) const;
};
