// The blend pass.
#include "graphics/posteffect/cBlendPostEffect.h"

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
    // The texture this pass put on stage 1 goes with it: the default effect's program multiplies in the alpha of
    // stage 1, so every sprite drawn after the pass would read the captured picture (and miss the fast loops).
    if (secondTexture_)
        cDirectXTexture::DisableTextureStage(1);
    RestoreViewport();
}
