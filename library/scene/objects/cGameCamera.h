// The "camera" object: owns a camera that its subtree (and whatever is collected after it) is drawn with, builds
// its projection from its properties, places its view from its matrix and writes the scene's mouse pick ray.
#pragma once

#include "framework/cMatrix.h"
#include "graphics/cCamera.h"
#include "scene/core/cGameObject.h"

class cGameCamera : public cGameObject {
public:
    cGameCamera(const std::string& name, cGameObject* parent);
    ~cGameCamera() override;

    // Places the view and moves the camera in front of its siblings.
    void OnLoaded() override;
    // The pick ray through the input manager's mouse position, when pick ray is set.
    void PreInput() override;
    const char* GetTypeName() override;
    // Makes its camera the context of what is collected from here on.
    void CollectDrawItems(cDrawQueue& queue, cCamera** context) override;
    // Rebuilds the projection after a property change, and the view then or while its animation plays.
    int Update(float dt) override;

    // Camera world = offset x (world or local matrix); the view is its inverse.
    void UpdateViewMatrix();

    // Property setters.
    void SetFov(float value);
    void SetZNear(float value);
    void SetZFar(float value);
    void SetAspect(float value);
    void SetOrtho(bool value);
    void SetEnableZ(bool value);

    cCamera camera;
    cMatrix offset;
    // Used by the extended camera only.
    float aspect = 1.3333334f;
    float fov = 1.5707964f;
    float znear = 1.0f;
    float zfar = 1000.0f;
    bool useWorldMatrix = false;
    bool pickRay = true;
    bool projectionDirty = false;
    // Copy the default camera's state instead of building a perspective.
    bool ortho = false;
};
