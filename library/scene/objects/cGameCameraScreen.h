// The "camera_screen" object: shows its subtree, seen through its child "camera" (a "camera_ex"), inside the
// screen rectangle of its box, either drawn into a render target of that size and shown on its quad, or drawn
// straight to the screen clipped to the rectangle.
#pragma once

#include "scene/core/cGameObject.h"
#include "scene/models/cRenderTargetModel.h"

#include <cstdint>

class cGameCameraEx;

class cGameCameraScreen : public cGameObject {
public:
    cGameCameraScreen(const std::string& name, cGameObject* parent);
    ~cGameCameraScreen() override;

    // Binds the direct child "camera" when it is a "camera_ex", and takes the scene's pick ray from it.
    void OnLoaded() override;
    void Draw() override;
    void CollectDrawItems(cDrawQueue& queue, cCamera** camera) override;
    int Update(float dt) override;
    const char* GetTypeName() override;

    // The bound camera while it is still a direct child of type "camera_ex"; the binding is dropped otherwise.
    cGameCameraEx* BoundCamera();

    cRenderTargetModel quadModel;
    cDrawQueue ownQueue;
    int32_t pushedCount = 0;
    bool inOwnPass = false;
    bool useRt = true;
    // Not owned; checked against the children before each use.
    cGameCameraEx* boundCamera = nullptr;

private:
    void DrawThroughTarget();
    void DrawDirect();
    // Collects, sorts and draws the subtree with the camera, between two depth clears.
    void DrawOwnPass(cCamera* camera);
};
