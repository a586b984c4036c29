// The common steps of the post-effect passes.
#include "graphics/posteffect/cPostEffect.h"

#include "framework/cLog.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXTexture.h"
#include "graphics/posteffect/cFullScreenQuad.h"
#include "graphics/resource/cResourceFx.h"

// A missing effect is reported once, here. After that, each DrawQuad returns without drawing, but
// the passes still switch render targets and viewports.
cPostEffect::cPostEffect(const std::string& effectName) {
    effect_.AssignEffect(effectName);
    if (!GetEffect())
        KLOG(kLogWarning, "post effect: no shader effect \"%s\", the pass draws nothing", effectName.c_str());
}

cPostEffect::~cPostEffect() = default;

cDirectXShaderEffect* cPostEffect::GetEffect() const {
    // Null whenever the handle holds something other than a cResourceFx, such as the placeholder
    // "fx" type, or when the effect is not loaded.
    return GetShaderEffect(effect_);
}

// End runs only after a successful Begin, so the effect is never left begun when this returns.
void cPostEffect::DrawQuad() {
    cDirectXShaderEffect* effect = GetEffect();
    if (!effect)
        return;
    // A failed Begin has left the effect idle already.
    if (!effect->Begin())
        return;
    cFullScreenQuad::Instance()->Draw();
    effect->End();
}

// The size comes from the current render-target texture if there is one, otherwise from the back
// buffer's description, otherwise it stays 0x0. The blur pass uses the width and height that come
// back for its half-pixel shift.
void cPostEffect::SetTargetViewport(int& width, int& height) {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    width = 0;
    height = 0;
    if (const cDirectXTexture* current = graphics->GetCurrentRenderTarget()) {
        width = current->GetImageWidth();
        height = current->GetImageHeight();
    } else if (IDirect3DSurface9* backBuffer = graphics->GetBackBuffer()) {
        D3DSURFACE_DESC desc{};
        // A failed GetDesc leaves both at 0, which the blur pass treats as no shift.
        if (SUCCEEDED(backBuffer->GetDesc(&desc))) {
            width = static_cast<int>(desc.Width);
            height = static_cast<int>(desc.Height);
        }
    }
    // Only the width and height are set; the other fields keep cViewport's defaults.
    cViewport viewport;
    viewport.width = width;
    viewport.height = height;
    graphics->SetViewport(viewport);
}

// Uses the device viewport's size, not the target's, so after drawing into a quarter-size target
// the viewport is full-size again for whatever draws next.
void cPostEffect::RestoreViewport() {
    cViewport viewport;
    viewport.width = static_cast<int32_t>(g_deviceViewport.Width);
    viewport.height = static_cast<int32_t>(g_deviceViewport.Height);
    cDirectXGraphics::Instance()->SetViewport(viewport);
}

// Clamping keeps taps that reach past the edge (the blur's ±2 texels, the down-filter's +2) from
// wrapping around to the opposite side of the source.
void cPostEffect::SetClampedLinear(int stage) {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    cSamplerState state;
    state.addressU = D3DTADDRESS_CLAMP;
    state.addressV = D3DTADDRESS_CLAMP;
    state.filter = cSamplerState::kFilterLinear;
    graphics->SetSamplerState(stage, graphics->GetSamplerState(state));
}

// A32-bit target in Direct3D's default pool, which does not survive a device reset, so targets
// made here need making again after one.
std::unique_ptr<cDirectXTexture> cPostEffect::MakeTarget(int width, int height) {
    auto texture = std::make_unique<cDirectXTexture>();
    texture->Create(width, height, cDirectXTexture::kFormatA8R8G8B8, D3DPOOL_DEFAULT, true);
    return texture;
}
