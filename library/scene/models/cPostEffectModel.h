// The model of "posteffect" and "motionblur": what is drawn while its object captures goes into a texture, runs
// through a chain of named full-screen passes, and is blended with the unprocessed picture by the object's alpha.
#pragma once

#include "graphics/posteffect/cBlendPostEffect.h"
#include "scene/models/cStillModel.h"

#include <memory>
#include <string>
#include <vector>

class cDirectXTexture;
class cPostEffect;

class cPostEffectModel : public cStillModel {
public:
    cPostEffectModel();
    ~cPostEffectModel() override;

    // Registers the setter-only "effect" on the owner.
    void AttachToOwner(cGameObject* newOwner) override;
    // Ends the capture and runs the chain.
    void Draw() override;
    void Update(float) override {}
    void UpdateBounds() override {}
    void SetModelName(const std::string&) override {}
    void SetParameter(const std::string&, float) override {}
    void SetTextureOffset(float, float) override {}

    // Rebuilds the chain from a comma-separated list of pass names; an empty item ends the list, unknown names
    // are skipped.
    void SetEffects(const std::string& text);
    // Pushes a render target that catches what is drawn next, when enabled and the chain has a pass; answers
    // enabled.
    bool BeginCapture();

    std::vector<std::unique_ptr<cPostEffect>> passes;
    // passTargets[i] receives the output of passes[i].
    std::vector<std::unique_ptr<cDirectXTexture>> passTargets;
    cBlendPostEffect blendPass;
    bool enabled = true;
    // A target pushed by BeginCapture waits for Draw.
    bool capturing = false;
};
