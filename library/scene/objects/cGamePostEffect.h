// The "posteffect" object: a post-effect model that captures what is drawn before the object in draw order and
// replays it through its chain of passes.
#pragma once

#include "scene/core/cGameObject.h"
#include "scene/models/cPostEffectModel.h"

class cGamePostEffect : public cGameObject {
public:
    cGamePostEffect(const std::string& name, cGameObject* parent);
    ~cGamePostEffect() override;

    // Starts the capture while the object shows, then collects with the default camera.
    void CollectDrawItems(cDrawQueue& queue, cCamera** camera) override;
    const char* GetTypeName() override;

    cPostEffectModel postEffectModel;
};
