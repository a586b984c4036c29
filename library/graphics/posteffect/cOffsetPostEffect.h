// The down-filter pass: four bilinear taps two texels apart, a 4x4 box of the source per target pixel, into a
// target a quarter of the viewport's width and height.
#pragma once

#include "graphics/posteffect/cPostEffect.h"
#include "graphics/shader/cEffectParameter.h"

class cOffsetPostEffect : public cPostEffect {
public:
    explicit cOffsetPostEffect(const std::string& effectName);

    std::unique_ptr<cDirectXTexture> CreateTarget() override;
    void Render(cDirectXTexture* source, cDirectXTexture* target) override;

private:
    cEffectParameter textureOffsets_;
};
