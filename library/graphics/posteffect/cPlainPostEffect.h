// A pass with no parameters of its own: the source through the effect into a cleared target of the viewport's
// size (the motion blur's effect reads its velocity, which its user sets on the effect).
#pragma once

#include "graphics/posteffect/cPostEffect.h"

class cPlainPostEffect : public cPostEffect {
public:
    explicit cPlainPostEffect(const std::string& effectName);

    std::unique_ptr<cDirectXTexture> CreateTarget() override;
    void Render(cDirectXTexture* source, cDirectXTexture* target) override;
};
