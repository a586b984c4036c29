// The "camera_ex" object: a camera that follows its world matrix, uses its own "aspect", and whose projection can
// be squeezed into a rectangle of the screen through a matrix applied behind the perspective.
#pragma once

#include "framework/cMatrix.h"
#include "scene/objects/cGameCamera.h"

class cGameCameraEx : public cGameCamera {
public:
    cGameCameraEx(const std::string& name, cGameObject* parent);

    void CollectDrawItems(cDrawQueue& queue, cCamera** context) override;
    int Update(float dt) override;
    const char* GetTypeName() override;

    // Perspective of (fov, aspect, znear, zfar) times the projection adjust, or the default camera's state with
    // "ortho".
    void ApplyProjection();

    cMatrix projectionAdjust;
};
