// Cameras: projections, applying them to the device, scissor rectangles from boxes, pick rays.
#include "graphics/cCamera.h"

#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"

#include <algorithm>
#include <cmath>

namespace {

// Truncation toward zero of a screen coordinate; corners at or behind the eye give values far outside any
// target, which are kept within the integer range (the scissor clamp then does the rest).
int32_t ToPixel(float value) {
    // NaN becomes 0 instead of reaching the cast.
    if (std::isnan(value))
        return 0;
    // Clamped first because casting a float outside the int32 range is undefined.
    return static_cast<int32_t>(std::clamp(value, -1.0e9f, 1.0e9f));
}

} // namespace

void cCamera::SetOrtho(float x, float y, float width, float height, float zNear, float zFar) {
    D3DXMATRIX projection;
    // Off-centre so x and y are the left and bottom edges, not the centre.
    D3DXMatrixOrthoOffCenterLH(&projection, x, x + width, y, y + height, zNear, zFar);
    state.projection = FromD3DXMatrix(projection);
    // The frustum is rebuilt after each projection or view change so culling matches the matrices.
    state.farClip = zFar;
    RebuildFrustum();
}

void cCamera::SetPerspective(float fovY, float aspect, float zNear, float zFar) {
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, fovY, aspect, zNear, zFar);
    state.projection = FromD3DXMatrix(projection);
    state.farClip = zFar;
    RebuildFrustum();
}

void cCamera::SetViewMatrix(const cMatrix& cameraWorld) {
    state.view = cameraWorld;
    // The view is the inverse of the camera's world matrix.
    state.view.Invert();
    RebuildFrustum();
}

void cCamera::RebuildFrustum() {
    cMatrix viewProjection;
    state.view.Multiply(viewProjection, state.projection);
    state.frustum.InitFromMatrix(viewProjection);
}

void cCamera::Apply() {
    // The globals are set even without a device; device transforms only when one exists.
    g_viewMatrix = state.view;
    g_projectionMatrix = state.projection;
    if (g_device) {
        const D3DMATRIX view = ToD3DMatrix(state.view), projection = ToD3DMatrix(state.projection);
        g_device->SetTransform(D3DTS_VIEW, &view);
        g_device->SetTransform(D3DTS_PROJECTION, &projection);
    }
    state.view.Multiply(g_viewProjectionMatrix, state.projection);
    // The combined world matrix uses whatever world matrix is current at Apply.
    g_worldMatrix.Multiply(g_worldViewProjectionMatrix, g_viewProjectionMatrix);

    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    graphics->EnableScissorTest(state.scissorEnabled);
    if (state.scissorEnabled) {
        // Recomputed on each Apply because it depends on the viewport and view-projection just
        // published.
        if (state.scissorFromBox)
            ComputeScissorFromBox();
        graphics->SetScissorRect(state.scissorLeft, state.scissorTop, state.scissorRight, state.scissorBottom);
    }
    // The depth test is changed only for cameras that ask for it.
    if (state.appliesDepthTest)
        graphics->EnableDepthTest(state.depthTest);
    graphics->SetCurrentCamera(this);
}

void cCamera::ComputeScissorFromBox() {
    // Only the box's min and max corners are projected, not all eight.
    const D3DXMATRIX viewProjection = ToD3DXMatrix(g_viewProjectionMatrix);
    float sx[2], sy[2];
    const cVector3 corners[2] = {state.scissorBox.min, state.scissorBox.max};
    for (int i = 0; i < 2; ++i) {
        const D3DXVECTOR3 corner(corners[i].x, corners[i].y, corners[i].z);
        D3DXVECTOR4 projected;
        D3DXVec3Transform(&projected, &corner, &viewProjection);
        const float x = projected.x / projected.w, y = projected.y / projected.w;
        // Device x from -1 to 1 maps to 0 to 1 left to right; y is flipped so the top is 0.
        // Example: (0.5, 0.5) in an 800 by 600 viewport at 0, 0 gives sx 0.75 and 600 pixels, sy
        // 0.25 and 150 pixels.
        sx[i] = x * 0.5f + 0.5f;
        sy[i] = 0.5f - y * 0.5f;
    }
    const cViewport& viewport = cDirectXGraphics::Instance()->GetViewport();
    const float width = static_cast<float>(viewport.width), height = static_cast<float>(viewport.height);
    const float x0 = static_cast<float>(viewport.x), y0 = static_cast<float>(viewport.y);
    // Min and max keep the rectangle ordered whichever corner lands where.
    state.scissorLeft = ToPixel(std::min(sx[0], sx[1]) * width + x0);
    state.scissorTop = ToPixel(std::min(sy[0], sy[1]) * height + y0);
    state.scissorRight = ToPixel(std::max(sx[0], sx[1]) * width + x0);
    state.scissorBottom = ToPixel(std::max(sy[0], sy[1]) * height + y0);
}

bool cCamera::GetPickRay(const cVector3& screenPoint, const cMatrix* world, cRay& ray) const {
    const D3DXMATRIX projection = ToD3DXMatrix(state.projection), view = ToD3DXMatrix(state.view);
    D3DXMATRIX worldMatrix;
    if (world)
        worldMatrix = ToD3DXMatrix(*world);
    const D3DXVECTOR3 nearPoint(screenPoint.x, screenPoint.y, screenPoint.z);
    // The far point sits at depth 1 at the same screen position.
    const D3DXVECTOR3 farPoint(screenPoint.x, screenPoint.y, 1.0f);
    D3DXVECTOR3 origin, end;
    // Both points unproject through the device viewport; either failing returns false with the ray
    // untouched.
    if (!D3DXVec3Unproject(&origin, &nearPoint, &g_deviceViewport, &projection, &view,
                           world ? &worldMatrix : nullptr) ||
        !D3DXVec3Unproject(&end, &farPoint, &g_deviceViewport, &projection, &view, world ? &worldMatrix : nullptr))
        return false;
    ray.origin = cVector3{origin.x, origin.y, origin.z};
    ray.direction = cVector3{end.x - origin.x, end.y - origin.y, end.z - origin.z};
    return true;
}
