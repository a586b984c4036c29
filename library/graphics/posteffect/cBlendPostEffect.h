// The blend pass: the source (stage 0) times factor 1 plus a second texture (stage 1) times factor 2, into a
// target of the logical screen's size.
#pragma once

#include "graphics/posteffect/cPostEffect.h"
#include "graphics/shader/cEffectParameter.h"

class cBlendPostEffect : public cPostEffect {
public:
    explicit cBlendPostEffect(const std::string& effectName);

    std::unique_ptr<cDirectXTexture> CreateTarget() override;
    void Render(cDirectXTexture* source, cDirectXTexture* target) override;

    // Not owned; the user sets it before rendering, and the pass lets go of stage 1 after drawing with it. Without one
    // stage 1 keeps what it holds.
    void SetSecondTexture(cDirectXTexture* texture) { secondTexture_ = texture; }
    cDirectXTexture* GetSecondTexture() const { return secondTexture_; }
    void SetFactors(float factor1, float factor2) {
        factor1_ = factor1;
        factor2_ = factor2;
    }
    float GetFactor1() const { return factor1_; }
    float GetFactor2() const { return factor2_; }

private:
    cDirectXTexture* secondTexture_ = nullptr;
    cEffectParameter blendFactor1_;
    cEffectParameter blendFactor2_;
    float factor1_ = 0.5f;
    float factor2_ = 0.5f;
};
