// How drawn pixels mix with the target: alpha blending on or off and, when on, the operation and both factors.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <tuple>

struct cBlendMode {
    // What an interned disabled mode holds in its other three fields, so every disabled mode is one object.
    static constexpr int32_t kUnused = 0xfffffff;

    bool enable = false;
    int32_t blendOp = D3DBLENDOP_ADD;
    int32_t srcBlend = D3DBLEND_SRCALPHA;
    int32_t destBlend = D3DBLEND_INVSRCALPHA;

    bool operator==(const cBlendMode&) const = default;
    // Interning order: operation, source, destination (the enable flag only separates the unlikely enabled mode
    // that happens to hold the unused markers).
    bool operator<(const cBlendMode& other) const {
        return std::tie(blendOp, srcBlend, destBlend, enable) <
               std::tie(other.blendOp, other.srcBlend, other.destBlend, other.enable);
    }
};
