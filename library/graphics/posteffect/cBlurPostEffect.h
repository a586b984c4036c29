// One direction of the separable Gaussian blur: five taps of the source weighted by a kernel of sigma 0.8, drawn
// into a target a quarter of the viewport's width and height.
#pragma once

#include "graphics/posteffect/cPostEffect.h"
#include "graphics/shader/cEffectParameter.h"

#include <array>
#include <vector>

class cBlurPostEffect : public cPostEffect {
public:
    static constexpr int kTaps = 5;

    cBlurPostEffect(const std::string& effectName, bool horizontal);

    std::unique_ptr<cDirectXTexture> CreateTarget() override;
    void Render(cDirectXTexture* source, cDirectXTexture* target) override;

    bool IsHorizontal() const { return horizontal_; }
    // The kernel of the last Render: texture-coordinate offsets and weights (the same in all four components).
    const std::vector<std::array<float, 2>>& GetOffsets() const { return offsets_; }
    const std::vector<std::array<float, 4>>& GetWeights() const { return weights_; }

private:
    void BuildKernel(int sourceWidth, int sourceHeight);

    bool horizontal_;
    cEffectParameter verticesOffset_;
    cEffectParameter sampleOffsets_;
    cEffectParameter sampleWeights_;
    std::vector<std::array<float, 2>> offsets_;
    std::vector<std::array<float, 4>> weights_;
};
