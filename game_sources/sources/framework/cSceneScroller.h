// The 2D camera of a location scene: a position in scene units and a zoom, kept inside the scene's bounds,
// animated along key-frame paths, giving the view matrix that the location puts on its objects.
#pragma once

#include "sources/framework/FadeCurve.h"

#include "framework/cBoundingBox.h"
#include "framework/cMatrix.h"
#include "framework/cVector3.h"

class cSceneScroller {
public:
    cSceneScroller();
    ~cSceneScroller();

    // Rounds the box's x and y limits down (in place), takes it as the view and rescales zoom and position.
    void SetViewRect(cBoundingBox& box);
    // Takes the scene's extent (z forced to 0) and puts the view's lower corner on the scene's at zoom 1.
    void SetSceneBounds(const cBoundingBox& box);
    // One path step, then the view matrix and its inverse.
    void Update(float dt);
    // Moves at once; a running path is not stopped.
    void JumpTo(const cVector3& target, float newZoom);
    // A move to the target whose zoom follows the keys (at least one); it lasts until the last key's time.
    void StartPath(const cVector3& target, const FadeCurve& pathKeys);
    // Keeps the view at that zoom inside the scene.
    void ClampPosition(cVector3& p, float z) const;
    void BuildViewMatrix(const cVector3& p, cMatrix& out, float z) const;

    float zoomLow = 1.0f;
    float zoomHigh = 2.0f;
    float targetZoom = 1.0f;
    float startZoom = 1.0f;
    float zoom = 1.0f;
    float scale = 1.0f;
    cVector3 targetPosition{0.0f, 0.0f, 0.0f};
    cVector3 startPosition{0.0f, 0.0f, 0.0f};
    cVector3 position{0.0f, 0.0f, 0.0f};
    float elapsed = 0.0f;
    float duration = 1.0f;
    bool moving = false;
    cBoundingBox sceneBounds;
    cBoundingBox viewRect{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    cBoundingBox referenceRect{{0.0f, 0.0f, 0.0f}, {480.0f, 320.0f, 0.0f}};
    FadeCurve keys;
    cMatrix viewMatrix;
    cMatrix inverseViewMatrix;
};
