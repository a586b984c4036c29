// The blend pass.
#include "graphics/posteffect/cBlendPostEffect.h"

#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXTexture.h"
#include "graphics/shader/cDirectXShaderEffect.h"

cBlendPostEffect::cBlendPostEffect(const std::string& effectName) : cPostEffect(effectName) {
    if (cDirectXShaderEffect* effect = GetEffect()) {
        blendFactor1_ = effect->GetParameter("g_BlendFactor1");
        blendFactor2_ = effect->GetParameter("g_BlendFactor2");
    }
}

std::unique_ptr<cDirectXTexture> cBlendPostEffect::CreateTarget() {
    const cDirectXGraphics::LogicalScreen& screen = cDirectXGraphics::Instance()->GetLogicalScreen();
    return MakeTarget(screen.width, screen.height);
}

void cBlendPostEffect::Render(cDirectXTexture* source, cDirectXTexture* target) {
    if (!source)
        return;
    int width = 0;
    int height = 0;
    cDirectXGraphics::Instance()->SetRenderTarget(target);
    SetTargetViewport(width, height);
    SetClampedLinear(0);
    SetClampedLinear(1);
    blendFactor1_.SetFloat(factor1_);
    blendFactor2_.SetFloat(factor2_);
    source->Select(0);
    if (secondTexture_)
        secondTexture_->Select(1);
    DrawQuad();
    // The second picture is a render target drawn into again later: stage 1 lets go of it, so that no later draw
    // whose effect reads a stage it did not bind samples it.
    if (secondTexture_) {
        if (g_device)
            g_device->SetTexture(1, nullptr);
        g_stageHasTexture[1] = false;
    }
    RestoreViewport();
}
