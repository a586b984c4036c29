// The "motionblur" object: a post-effect model over the "pe_motionblur" pass, fed with the smoothed velocity of
// the object's own movement and capturing only while it moves.
#pragma once

#include "framework/cVector3.h"
#include "graphics/shader/cEffectParameter.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cGameObject.h"
#include "scene/models/cPostEffectModel.h"

class cGameMotionBlur : public cGameObject {
public:
    // Seconds between two velocity samples.
    static constexpr float kSampleInterval = 0.03f;

    cGameMotionBlur(const std::string& name, cGameObject* parent);
    ~cGameMotionBlur() override;

    // Passes the velocity to the effect, starts the capture, then collects with the default camera.
    void CollectDrawItems(cDrawQueue& queue, cCamera** camera) override;
    // Samples the velocity.
    int Update(float dt) override;
    const char* GetTypeName() override;

    cVector3 previousPosition;
    cResourceHandle effect;
    cEffectParameter velocityParameter;
    bool moving = false;
    cVector3 smoothedVelocity;
    cVector3 velocity;
    float sampleTimer = 0.0f;
    cPostEffectModel postEffectModel;
};
