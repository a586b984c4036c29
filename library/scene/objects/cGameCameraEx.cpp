// The extended camera.
#include "scene/objects/cGameCameraEx.h"

#include "scene/core/cSceneManager.h"

cGameCameraEx::cGameCameraEx(const std::string& name, cGameObject* parent) : cGameCamera(name, parent) {
    // The world matrix is used, so the view follows the parents; a screen camera that binds this
    // object turns its pick ray off.
    useWorldMatrix = true;
    pickRay = true;
}

const char* cGameCameraEx::GetTypeName() {
    return "camera_ex";
}

void cGameCameraEx::ApplyProjection() {
    // The flag is cleared before either branch; the ortho branch ignores the projection adjust.
    projectionDirty = false;
    if (ortho) {
        cGameCamera* defaultCamera = cSceneManager::Instance()->defaultCamera;
        if (defaultCamera && defaultCamera != this)
            camera.state.Assign(defaultCamera->camera.state);
        return;
    }
    // The own "aspect" is used here, not the screen ratio.
    camera.SetPerspective(fov, aspect, znear, zfar);
    cMatrix adjusted;
    // The adjust is applied after the perspective; an identity adjust leaves the projection
    // unchanged.
    camera.state.projection.Multiply(adjusted, projectionAdjust);
    camera.state.projection = adjusted;
    // The frustum follows the adjusted projection.
    cMatrix viewProjection;
    // The frustum is rebuilt from view times adjusted projection, so culling matches the squeezed
    // rectangle.
    camera.state.view.Multiply(viewProjection, adjusted);
    camera.state.frustum.InitFromMatrix(viewProjection);
}

int cGameCameraEx::Update(float dt) {
    // Unlike the base camera, the view is placed every frame.
    cGameObject::Update(dt);
    if (projectionDirty)
        ApplyProjection();
    UpdateViewMatrix();
    return 0;
}

void cGameCameraEx::CollectDrawItems(cDrawQueue& queue, cCamera** context) {
    // A screen camera sets "aspect" and the adjust during its own draw, just before this camera
    // collects, so they take effect in that same pass.
    if (projectionDirty)
        ApplyProjection();
    *context = &camera;
    cGameObject::CollectDrawItems(queue, context);
}
