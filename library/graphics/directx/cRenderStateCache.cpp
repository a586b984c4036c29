// Interning of blend modes and sampler states.
#include "graphics/directx/cRenderStateCache.h"

// Disabled modes reset their blend fields to kUnused, so modes that differ only in those fields
// intern as one object.
const cBlendMode* cRenderStateCache::GetBlendMode(const cBlendMode& mode) {
    cBlendMode key = mode;
    if (!key.enable) {
        key.blendOp = cBlendMode::kUnused;
        key.srcBlend = cBlendMode::kUnused;
        key.destBlend = cBlendMode::kUnused;
    }
    std::lock_guard hold(internLock_);
    // insert returns the element already stored when an equal key exists.
    return &*blendModes_.insert(key).first;
}

const cSamplerState* cRenderStateCache::GetSamplerState(const cSamplerState& state) {
    std::lock_guard hold(internLock_);
    return &*samplerStates_.insert(state).first;
}
