// The plain pass.
#include "graphics/posteffect/cPlainPostEffect.h"

#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXTexture.h"

cPlainPostEffect::cPlainPostEffect(const std::string& effectName) : cPostEffect(effectName) {
}

// Full viewport size, with no downscaling, unlike the blur and down-filter passes.
std::unique_ptr<cDirectXTexture> cPlainPostEffect::CreateTarget() {
    return MakeTarget(static_cast<int>(g_deviceViewport.Width), static_cast<int>(g_deviceViewport.Height));
}

void cPlainPostEffect::Render(cDirectXTexture* source, cDirectXTexture* target) {
    if (!source)
        return;
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    graphics->SetRenderTarget(target);
    // Of the passes shown here, only this one clears its target before drawing. It clears after
    // the target is made current so that the clear lands on the new target.
    graphics->ClearTarget(0);
    int width = 0;
    int height = 0;
    SetTargetViewport(width, height);
    SetClampedLinear(0);
    source->Select(0);
    DrawQuad();
    RestoreViewport();
}
