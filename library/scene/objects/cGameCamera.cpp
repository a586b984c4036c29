// The camera object.
#include "scene/objects/cGameCamera.h"

#include "framework/cInputManager.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "scene/core/cAnimationPlayer.h"
#include "scene/core/cSceneManager.h"

// Each property here is bound with a setter and no getter, so writing "fov", "znear", "zfar",
// "aspect" or "ortho" only stores the value and marks the projection dirty for the next Update,
// while "offset" is bound straight to the matrix that UpdateViewMatrix reads.
cGameCamera::cGameCamera(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    cPropertyMap& map = properties.map;
    map.BindFloatCallbacks("fov", this, nullptr, &cGameCamera::SetFov);
    map.BindFloatCallbacks("znear", this, nullptr, &cGameCamera::SetZNear);
    map.BindFloatCallbacks("zfar", this, nullptr, &cGameCamera::SetZFar);
    map.BindFloatCallbacks("aspect", this, nullptr, &cGameCamera::SetAspect);
    map.BindBoolCallbacks("ortho", this, nullptr, &cGameCamera::SetOrtho);
    map.BindBoolCallbacks("enableZ", this, nullptr, &cGameCamera::SetEnableZ);
    map.BindMatrix("offset", &offset);
}

cGameCamera::~cGameCamera() = default;

void cGameCamera::SetFov(float value) {
    fov = value;
    projectionDirty = true;
}

void cGameCamera::SetZNear(float value) {
    znear = value;
    projectionDirty = true;
}

void cGameCamera::SetZFar(float value) {
    zfar = value;
    projectionDirty = true;
}

void cGameCamera::SetAspect(float value) {
    aspect = value;
    projectionDirty = true;
}

void cGameCamera::SetOrtho(bool value) {
    ortho = value;
    projectionDirty = true;
}

// Depth testing goes straight into the camera state, flagged as applied; unlike the other setters
// it does not wait for Update.
void cGameCamera::SetEnableZ(bool value) {
    camera.state.depthTest = value;
    camera.state.appliesDepthTest = true;
}

void cGameCamera::OnLoaded() {
    cSceneManager* scene = cSceneManager::Instance();
    // The whole scene is refreshed from its root before the view is placed from this object's
    // matrix.
    scene->RefreshObject(&scene->root);
    UpdateViewMatrix();
    MoveAmongSiblings(true);
}

void cGameCamera::PreInput() {
    if (!pickRay)
        return;
    const float* mouse = cInputManager::Instance()->GetPosition(cInputManager::kMouse);
    const cMatrix identity;
    cRay ray;
    // The ray is taken with an identity world matrix; when it cannot be built, the scene keeps its
    // previous pick ray and cursor position.
    if (!camera.GetPickRay(cVector3{mouse[0], mouse[1], 0.0f}, &identity, ray))
        return;
    cSceneManager* scene = cSceneManager::Instance();
    scene->pickRay = ray;
    // The cursor position is the ray origin's x and y.
    scene->cursorPosition[0] = ray.origin.x;
    scene->cursorPosition[1] = ray.origin.y;
}

const char* cGameCamera::GetTypeName() {
    return "camera";
}

void cGameCamera::CollectDrawItems(cDrawQueue& queue, cCamera** context) {
    *context = &camera;
    cGameObject::CollectDrawItems(queue, context);
}

int cGameCamera::Update(float dt) {
    // Read before the base Update, so the frame in which the animation finishes still places the
    // view.
    const bool wasPlaying = animation.player && animation.player->playing;
    cGameObject::Update(dt);
    if (projectionDirty) {
        projectionDirty = false;
        cSceneManager* scene = cSceneManager::Instance();
        if (ortho) {
            // Ortho copies the default camera's whole state; when this camera is the default, or
            // there is none, the state is left as it is.
            if (scene->defaultCamera && scene->defaultCamera != this)
                camera.state.Assign(scene->defaultCamera->camera.state);
        } else {
            const cDirectXGraphics::LogicalScreen& screen = cDirectXGraphics::Instance()->GetLogicalScreen();
            // The ratio comes from the logical screen, not the "aspect" field: a 1280 by 720
            // screen gives 1.7778.
            const float ratio = float(uint32_t(screen.width)) / float(uint32_t(screen.height));
            camera.SetPerspective(fov, ratio, znear, zfar);
        }
    } else if (!wasPlaying) {
        // With no property change and no animation playing, the view is not recomputed.
        return 0;
    }
    UpdateViewMatrix();
    return 0;
}

void cGameCamera::UpdateViewMatrix() {
    cMatrix world;
    // The offset is applied first, then the world or local matrix as useWorldMatrix chooses.
    offset.Multiply(world, useWorldMatrix ? transform.worldMatrix : transform.localMatrix);
    camera.SetViewMatrix(world);
}
