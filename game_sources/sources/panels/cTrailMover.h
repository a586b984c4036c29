// One record of the panel's effect list: slides a game object or a mesh between two points, or fades it, over a
// duration, and calls back at the end.
#pragma once

#include "framework/cColor.h"
#include "framework/cDelegate.h"
#include "framework/cMatrix.h"
#include "framework/cSharedPtr.h"
#include "framework/cVector3.h"
#include "particles/cParticleEmitter.h"

class cDeviceMeshInstance;
class cGameObject;

class cTrailMover {
public:
    void Update(float dt);
    bool IsFinished() const;
    void Draw();

    cVector3 start;
    cVector3 end;
    // When set, the placement is applied in this object's space.
    cGameObject* relativeTo = nullptr;
    cGameObject* movedObject = nullptr;
    // Drawn when there is no moved object; not owned.
    cDeviceMeshInstance* mesh = nullptr;
    // When false, a moved object fades in during the first half of the move.
    bool keepAlpha = false;
    // Invoked with the record at the end.
    cSharedPtr<cDelegate> endCallback;
    cMatrix matrix;
    cColor colour{1.0f, 1.0f, 1.0f, 1.0f};
    bool fadeMode = false;
    bool fadeIn = false;
    // The effect list drops the record at its next step.
    bool removed = false;
    // Drawn after the mesh.
    cSharedPtr<cParticleEmitter> particleEmitter;
    // The object whose model plays the trail.
    cGameObject* emitterObject = nullptr;
    float elapsed = 0.0f;
    float duration = 0.0f;

private:
    bool TrailRuns() const;
    bool endCalled_ = false;
};
