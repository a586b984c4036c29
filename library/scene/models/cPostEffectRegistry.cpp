// The pass registry's entries.
#include "scene/models/cPostEffectRegistry.h"

#include "graphics/posteffect/cBlurPostEffect.h"
#include "graphics/posteffect/cOffsetPostEffect.h"
#include "graphics/posteffect/cPlainPostEffect.h"

cPostEffectRegistry::cPostEffectRegistry() {
    // The two blur entries share the "gaussblur" shader and differ only in the flag passed with
    // it.
    creators["pe_downfilter4"] = [] { return std::make_unique<cOffsetPostEffect>("downsample4"); };
    creators["pe_hblur"] = [] { return std::make_unique<cBlurPostEffect>("gaussblur", true); };
    creators["pe_vblur"] = [] { return std::make_unique<cBlurPostEffect>("gaussblur", false); };
    creators["pe_motionblur"] = [] { return std::make_unique<cPlainPostEffect>("pe_motionblur"); };
}

// Lookup is by exact name; each call makes a new pass, so no two chains ever share a pass object.
std::unique_ptr<cPostEffect> cPostEffectRegistry::Create(const std::string& name) const {
    auto found = creators.find(name);
    return found == creators.end() ? nullptr : found->second();
}
