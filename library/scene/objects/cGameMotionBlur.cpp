// The motion-blur object.
#include "scene/objects/cGameMotionBlur.h"

#include "graphics/resource/cResourceFx.h"
#include "graphics/shader/cDirectXShaderEffect.h"
#include "scene/core/cAnimationPlayer.h"
#include "scene/core/cSceneManager.h"
#include "scene/objects/cGameCamera.h"

#include <cmath>

cGameMotionBlur::cGameMotionBlur(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    AssignEffectByName(effect, "pe_motionblur");
    // The velocity parameter is fetched only when the effect and its shader exist; otherwise it
    // keeps its default.
    if (effect)
        if (cDirectXShaderEffect* shader = effect.GetAs<cResourceFx>()->GetEffect())
            velocityParameter = shader->GetParameter("g_velocity");
    model = &postEffectModel;
    postEffectModel.AttachToOwner(this);
    postEffectModel.SetEffects("pe_motionblur");
}

cGameMotionBlur::~cGameMotionBlur() {
    // The children and the "on_delete" handler run in the base destructor: they must not find the model.
    model = nullptr;
}

const char* cGameMotionBlur::GetTypeName() {
    return "motionblur";
}

int cGameMotionBlur::Update(float dt) {
    // The effect is on while the last sampled velocity is non-zero, decided before the base
    // Update.
    postEffectModel.enabled =
        std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z) > 0.0f;
    cGameObject::Update(dt);
    sampleTimer -= dt;
    // The timer counts down, and a sample is taken only once it drops below zero.
    if (!(sampleTimer < 0.0f))
        return 0;
    const cVector3 position = transform.worldMatrix.GetTranslation();
    if (moving) {
        // The span adds the overshoot: dt 0.05 with 0.01 left gives a timer of -0.04 and a span of
        // 0.07. Velocity is previous minus current, so it points against the movement, and the
        // smoothed value averages it with the last one.
        const float span = std::fabs(sampleTimer) + kSampleInterval;
        velocity = {(previousPosition.x - position.x) / span, (previousPosition.y - position.y) / span,
                    (previousPosition.z - position.z) / span};
        smoothedVelocity = {(velocity.x + smoothedVelocity.x) * 0.5f, (velocity.y + smoothedVelocity.y) * 0.5f,
                            (velocity.z + smoothedVelocity.z) * 0.5f};
    } else {
        // Until the object is marked moving, a sample only records the position; moving becomes
        // true once the animation plays and is never cleared here.
        velocity = {0.0f, 0.0f, 0.0f};
    }
    moving = moving || (animation.player && animation.player->playing);
    previousPosition = position;
    sampleTimer = kSampleInterval;
    return 0;
}

void cGameMotionBlur::CollectDrawItems(cDrawQueue& queue, cCamera** camera) {
    // The smoothed velocity is scaled by 0.00002, with w set to 1.
    const float value[4] = {smoothedVelocity.x * 0.00002f, smoothedVelocity.y * 0.00002f, smoothedVelocity.z * 0.00002f,
                            1.0f};
    velocityParameter.SetFloatArray(value, 4);
    // The capture the model's draw closes; without it the model would pop a target it never pushed.
    if (transform.worldColour.a > 0.0001f)
        postEffectModel.BeginCapture();
    cGameCamera* defaultCamera = cSceneManager::Instance()->defaultCamera;
    // The subtree collects with the default camera when there is one.
    cCamera* context = defaultCamera ? &defaultCamera->camera : *camera;
    cGameObject::CollectDrawItems(queue, &context);
}
