// The interned blend modes and sampler states (one shared object per distinct value, so the graphics device
// compares states by pointer) and which of them is current.
#pragma once

#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cBlendMode.h"
#include "graphics/directx/cSamplerState.h"

#include <mutex>
#include <set>

class cRenderStateCache {
public:
    cRenderStateCache() = default;
    virtual ~cRenderStateCache() = default;
    cRenderStateCache(const cRenderStateCache&) = delete;
    cRenderStateCache& operator=(const cRenderStateCache&) = delete;

    // The shared object of this value; all disabled modes are one object. Materials ask on the loader thread too,
    // so interning is locked; the objects live as long as the cache.
    const cBlendMode* GetBlendMode(const cBlendMode& mode);
    const cSamplerState* GetSamplerState(const cSamplerState& state);

    const cBlendMode* GetCurrentBlendMode() const { return currentBlendMode_; }
    const cSamplerState* GetCurrentSamplerState(int stage) const {
        return stage >= 0 && stage < kSamplerCount ? currentSamplers_[stage] : nullptr;
    }

protected:
    // std::set keeps its elements in place, so the handed-out pointers stay valid.
    std::set<cBlendMode> blendModes_;
    std::set<cSamplerState> samplerStates_;
    std::mutex internLock_;
    const cBlendMode* currentBlendMode_ = nullptr;
    const cSamplerState* currentSamplers_[kSamplerCount] = {};
};
