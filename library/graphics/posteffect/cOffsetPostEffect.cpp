// The down-filter pass.
#include "graphics/posteffect/cOffsetPostEffect.h"

#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXTexture.h"
#include "graphics/shader/cDirectXShaderEffect.h"

// Without an effect the parameter keeps its default state and Render still runs through to the
// no-op DrawQuad.
cOffsetPostEffect::cOffsetPostEffect(const std::string& effectName) : cPostEffect(effectName) {
    if (cDirectXShaderEffect* effect = GetEffect())
        textureOffsets_ = effect->GetParameter("g_TextureOffsets");
}

// A quarter of the viewport on each axis, for example 1280x720 gives 320x180.
std::unique_ptr<cDirectXTexture> cOffsetPostEffect::CreateTarget() {
    return MakeTarget(static_cast<int>(g_deviceViewport.Width >> 2), static_cast<int>(g_deviceViewport.Height >> 2));
}

void cOffsetPostEffect::Render(cDirectXTexture* source, cDirectXTexture* target) {
    if (!source)
        return;
    int width = 0;
    int height = 0;
    cDirectXGraphics::Instance()->SetRenderTarget(target);
    SetTargetViewport(width, height);
    // Two source texels in texture coordinates, for example 2/1280 = 0.0015625 for a 1280-wide
    // source.
    const float u = 2.0f / static_cast<float>(source->GetImageWidth());
    const float v = 2.0f / static_cast<float>(source->GetImageHeight());
    // Four taps at (0,0), (u,0), (0,v) and (u,v). Each bilinear tap averages a 2x2 block, so
    // together they cover the 4x4 block of source texels behind one quarter-size target pixel.
    const float offsets[8] = {0.0f, 0.0f, u, 0.0f, 0.0f, v, u, v};
    textureOffsets_.SetFloatArray(offsets, 8);
    source->Select(0);
    SetClampedLinear(0);
    DrawQuad();
    RestoreViewport();
}
