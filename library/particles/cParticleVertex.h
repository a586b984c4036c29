// The vertex of a particle quad, shared by both particle runtimes: position, ARGB colour and texture coordinates
// (the vertex format XYZ, DIFFUSE, TEX1, 24 bytes).
#pragma once

#include "platform/d3d9/d3d9.h"

#include <cstdint>

struct cParticleVertex {
    static constexpr int32_t kFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t colour = 0xFFFFFFFFu;
    float u = 0.0f, v = 0.0f;

    // The texture corners of a quad, fixed at birth: (1, 1), (1, 0), (0, 0), (0, 1).
    static void SetQuadTexCoords(cParticleVertex* quad) {
        static constexpr float kU[4] = {1.0f, 1.0f, 0.0f, 0.0f};
        static constexpr float kV[4] = {1.0f, 0.0f, 0.0f, 1.0f};
        for (int k = 0; k < 4; ++k) {
            quad[k].u = kU[k];
            quad[k].v = kV[k];
        }
    }
};
static_assert(sizeof(cParticleVertex) == 24, "particle vertices are 24 bytes");
