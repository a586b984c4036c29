// The post-effect model: the chain from its text, the capture and the blend.
#include "scene/models/cPostEffectModel.h"

#include "framework/cFrameworkUtils.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXTexture.h"
#include "graphics/posteffect/cPostEffect.h"
#include "scene/core/cGameObject.h"
#include "scene/models/cPostEffectRegistry.h"

cPostEffectModel::cPostEffectModel() : blendPass("textureblender") {
}

cPostEffectModel::~cPostEffectModel() {
    passes.clear();
    passTargets.clear();
}

void cPostEffectModel::AttachToOwner(cGameObject* newOwner) {
    owner = newOwner;
    // From here on each write of "effect" on the owner rebuilds the chain through SetEffects.
    owner->properties.map.AddCallback("effect", this, &cPostEffectModel::SetEffects);
}

// Example: "pe_hblur, pe_vblur" gives two passes and two targets; "pe_hblur, ,pe_vblur" stops at
// the empty second item; an empty text or a trailing comma ends on an empty item.
void cPostEffectModel::SetEffects(const std::string& text) {
    passes.clear();
    passTargets.clear();
    const cPostEffectRegistry* registry = cPostEffectRegistry::Instance();
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        std::string item = text.substr(start, comma - start);
        TrimString(item);
        if (item.empty())
            break;
        // An unknown name adds neither a pass nor a target, so passTargets stays index-aligned
        // with passes.
        if (std::unique_ptr<cPostEffect> pass = registry->Create(item)) {
            passTargets.push_back(pass->CreateTarget());
            passes.push_back(std::move(pass));
        }
        start = comma + 1;
    }
}

bool cPostEffectModel::BeginCapture() {
    // Without a pass nothing would take the captured picture back off the stack.
    if (enabled && !passes.empty() && !capturing) {
        cDirectXGraphics::Instance()->PushRenderTarget();
        capturing = true;
    }
    // The answer is enabled even when no capture starts, for instance with an empty chain.
    return enabled;
}

void cPostEffectModel::Draw() {
    if (!capturing)
        return;
    // The flag is cleared before the pop, so a failed pop is not tried again on the next draw.
    capturing = false;
    cDirectXTexture* source = cDirectXGraphics::Instance()->PopRenderTarget();
    if (!source)
        return;
    // Without an owner the processed picture replaces the original completely.
    const float alpha = owner ? owner->transform.worldColour.a : 1.0f;
    blendPass.SetSecondTexture(source);
    if (!enabled || passes.empty()) {
        // Switched off since the capture began: the picture goes back unprocessed.
        blendPass.SetFactors(0.0f, 1.0f);
        blendPass.Render(source, nullptr);
        return;
    }
    // Pass 0 reads the captured picture; each later pass reads the previous pass's target.
    for (size_t i = 0; i < passes.size(); ++i)
        passes[i]->Render(i == 0 ? source : passTargets[i - 1].get(), passTargets[i].get());
    // The first factor weights the chain's output and the second the captured picture: with alpha
    // 0.25, a quarter processed and three quarters unprocessed.
    blendPass.SetFactors(alpha, 1.0f - alpha);
    blendPass.Render(passTargets.back().get(), nullptr);
}
