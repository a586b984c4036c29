// The blur pass: its kernel and parameters.
#include "graphics/posteffect/cBlurPostEffect.h"

#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXTexture.h"
#include "graphics/shader/cDirectXShaderEffect.h"

#include <cmath>

cBlurPostEffect::cBlurPostEffect(const std::string& effectName, bool horizontal)
    : cPostEffect(effectName), horizontal_(horizontal) {
    if (cDirectXShaderEffect* effect = GetEffect()) {
        verticesOffset_ = effect->GetParameter("g_VerticesOffset");
        sampleOffsets_ = effect->GetParameter("g_SampleOffsets");
        sampleWeights_ = effect->GetParameter("g_SampleWeights");
    }
}

std::unique_ptr<cDirectXTexture> cBlurPostEffect::CreateTarget() {
    return MakeTarget(static_cast<int>(g_deviceViewport.Width >> 2), static_cast<int>(g_deviceViewport.Height >> 2));
}

// Fills offsets_ and weights_ with five taps at -2 to 2 texels along one axis, weighted by
// exp(-i*i/1.28) (1.28 is 2 * 0.8 * 0.8) and then divided by their sum so they add up to 1.
// Because of that division the constant scale factor has no effect on the result. Worked example:
// the raw values 1, 0.458 and 0.044 sum to about 2.004 over the five taps, which gives weights of
// about 0.499 at the centre, 0.228 at ±1 and 0.022 at ±2.
void cBlurPostEffect::BuildKernel(int sourceWidth, int sourceHeight) {
    offsets_.clear();
    weights_.clear();
    const float texelU = 1.0f / static_cast<float>(sourceWidth);
    const float texelV = 1.0f / static_cast<float>(sourceHeight);
    // -2 sigma^2 and 2 pi sigma^2 for sigma 0.8, in single precision.
    const float scale = 1.0f / std::sqrt(4.0212388f);
    float sum = 0.0f;
    // The loop writes kTaps entries, and the uploads in Render read exactly kTaps entries, so the
    // bounds here and kTaps must change together.
    for (int i = -2; i <= 2; ++i) {
        const float tap = static_cast<float>(i);
        // Only one axis gets an offset. For a horizontal pass over a 320-wide source, tap 2 is at
        // (0.00625, 0).
        offsets_.push_back({horizontal_ ? tap * texelU : 0.0f, horizontal_ ? 0.0f : tap * texelV});
        const float weight = std::exp(tap * tap / -1.28f) * scale;
        weights_.push_back({weight, weight, weight, weight});
        sum += weight;
    }
    for (std::array<float, 4>& weight : weights_)
        for (float& component : weight)
            component /= sum;
}

// The kernel is rebuilt from the source's size on every call, so GetOffsets and GetWeights
// describe the last source drawn.
void cBlurPostEffect::Render(cDirectXTexture* source, cDirectXTexture* target) {
    if (!source)
        return;
    BuildKernel(source->GetImageWidth(), source->GetImageHeight());
    int width = 0;
    int height = 0;
    cDirectXGraphics::Instance()->SetRenderTarget(target);
    SetTargetViewport(width, height);
    SetClampedLinear(0);
    // Direct3D 9 puts pixel centres half a pixel from texel centres; the quad moves by that much of the target.
    const float verticesOffset[2] = {width > 0 ? -0.5f / static_cast<float>(width) : 0.0f,
                                     height > 0 ? 0.5f / static_cast<float>(height) : 0.0f};
    // For a 320x180 target these are about (-0.00156, 0.00278). A size of zero leaves the quad
    // unmoved.
    verticesOffset_.SetFloatArray(verticesOffset, 2);
    // Reads ten floats as one run across the vector's contiguous two-float elements.
    sampleOffsets_.SetFloatArray(offsets_[0].data(), kTaps * 2);
    // Each weight entry is read as one four-float vector, kTaps of them.
    sampleWeights_.SetVectorArray(reinterpret_cast<const D3DXVECTOR4*>(weights_[0].data()), kTaps);
    source->Select(0);
    DrawQuad();
    RestoreViewport();
}
