// Trail movers: a linear move or fade, a fade-in while moving, and the end call once the time is up.
#include "sources/panels/cTrailMover.h"

#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "particles/cParticleEmitter.h"
#include "scene/core/cGameObject.h"
#include "sources/panels/cSlotTrail.h"

#include <algorithm>

bool cTrailMover::TrailRuns() const {
    return emitterObject && emitterObject->modelAnimation.IsPlaying(kTrailClip);
}

void cTrailMover::Update(float dt) {
    elapsed += dt;
    // Progress from 0 to 1; a duration of 0 or less jumps straight to 1. With duration 2 and
    // elapsed 0.5, t = 0.25.
    const float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    if (!fadeMode) {
        // Only the translation row of matrix is written; its other entries keep whatever was set
        // on it.
        const cVector3 position = start + (end - start) * t;
        matrix.m[3][0] = position.x;
        matrix.m[3][1] = position.y;
        matrix.m[3][2] = position.z;
        if (movedObject) {
            if (!relativeTo) {
                movedObject->transform.SetLocalMatrix(matrix);
                if (emitterObject)
                    emitterObject->transform.SetLocalMatrix(matrix);
            } else {
                cMatrix world;
                // The placement is combined with relativeTo's world matrix into a world matrix,
                // and the emitter takes the moved object's resulting world matrix.
                matrix.Multiply(world, relativeTo->transform.worldMatrix);
                movedObject->transform.SetWorldMatrix(world);
                if (emitterObject)
                    emitterObject->transform.SetWorldMatrix(movedObject->transform.worldMatrix);
            }
            if (!keepAlpha) {
                // Alpha is 2t clamped: 0.5 at t = 0.25, full from halfway on.
                colour.a = std::clamp(2.0f * t, 0.0f, 1.0f);
                movedObject->transform.SetLocalColour(colour);
            }
        }
    } else {
        // The fade steps from the object's current world alpha by dt / duration per frame, so 0 to
        // 1 takes the whole duration and starting at 0.5 takes half. Without a moved object the
        // record's own colour is stepped.
        const float step = duration > 0.0f ? dt / duration : 1.0f;
        if (movedObject)
            colour = movedObject->transform.worldColour;
        colour.a = std::clamp(fadeIn ? colour.a + step : colour.a - step, 0.0f, 1.0f);
        if (movedObject)
            movedObject->transform.SetLocalColour(colour);
    }
    // The end is reported once: a trail that still runs keeps the record alive for a while after it.
    if (elapsed >= duration && !endCalled_) {
        // With a running trail its loop is switched off so it ends after its pass, and the
        // callback fires; without an emitter object the callback fires at once.
        if (TrailRuns()) {
            endCalled_ = true;
            emitterObject->modelAnimation.SetClipLoop(kTrailClip, false);
            if (endCallback)
                endCallback->Invoke(this);
        } else if (!emitterObject) {
            endCalled_ = true;
            if (endCallback)
                endCallback->Invoke(this);
        }
    }
}

bool cTrailMover::IsFinished() const {
    // The record stays alive while its trail runs out, even after the time is up.
    return !TrailRuns() && elapsed >= duration;
}

void cTrailMover::Draw() {
    if (!movedObject && mesh) {
        cDirectXGraphics* graphics = cDirectXGraphics::Instance();
        // The depth test is off only for the mesh and is put back to its earlier state afterwards.
        const bool depth = graphics->IsDepthTestEnabled();
        graphics->EnableDepthTest(false);
        graphics->SetWorldTransform(matrix);
        mesh->Draw(colour);
        graphics->EnableDepthTest(depth);
    }
    if (particleEmitter)
        particleEmitter->Draw();
}
