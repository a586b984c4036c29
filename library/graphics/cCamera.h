// A camera: projection and view matrices, the frustum built from them, and the scissor rectangle and depth test
// it applies with itself; it also turns screen points into pick rays.
#pragma once

#include "framework/cBoundingBox.h"
#include "framework/cFrustum.h"
#include "framework/cMatrix.h"
#include "framework/cRay.h"
#include "framework/cVector3.h"
#include "graphics/directx/cDirectXDeviceObject.h"

#include <cstdint>

// Everything a camera holds, copied whole when one camera takes over another's settings.
struct cCameraState {
    cMatrix projection;
    cMatrix view;
    // Rebuilt from view x projection whenever either changes.
    cFrustum frustum;
    // World-space box the scissor rectangle is computed from, when scissorFromBox is set.
    cBoundingBox scissorBox;
    // In render-target pixels.
    int32_t scissorLeft = 0;
    int32_t scissorTop = 0;
    int32_t scissorRight = 0;
    int32_t scissorBottom = 0;
    bool scissorEnabled = false;
    bool scissorFromBox = false;
    bool depthTest = true;
    bool appliesDepthTest = false;
    float farClip = 0.0f;

    void Assign(const cCameraState& other) { *this = other; }
};

class cCamera : public cDirectXDeviceObject {
public:
    cCamera() = default;

    // Left-handed orthographic projection of x .. x + width, y .. y + height.
    void SetOrtho(float x, float y, float width, float height, float zNear, float zFar);
    void SetPerspective(float fovY, float aspect, float zNear, float zFar);
    // The view is the inverse of the camera's world matrix.
    void SetViewMatrix(const cMatrix& cameraWorld);
    // Publishes the matrices, applies the scissor and depth options and becomes the device's current camera.
    void Apply();
    // The ray through a screen point (pixels, depth z): origin at the point's depth, direction to the point at
    // depth 1 (not normalised), in the space of the world matrix (null: world space). False, with the ray
    // untouched, when the matrices cannot be inverted.
    bool GetPickRay(const cVector3& screenPoint, const cMatrix* world, cRay& ray) const;

    const cMatrix& GetProjection() const { return state.projection; }
    const cMatrix& GetView() const { return state.view; }
    const cFrustum& GetFrustum() const { return state.frustum; }

    // The plain fields the camera objects set directly.
    cCameraState state;

private:
    void RebuildFrustum();
    void ComputeScissorFromBox();
};
