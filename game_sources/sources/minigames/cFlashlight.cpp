// The light that follows the mouse.
#include "sources/minigames/cFlashlight.h"

cFlashlight::cFlashlight(const std::string& name, cGameObject* parent) : cLocationObject(name, parent) {
}

cFlashlight::~cFlashlight() = default;

const char* cFlashlight::GetTypeName() {
    return "flashlight_hardcode";
}

bool cFlashlight::OnInput() {
    cGameObject* parent = GetParent();
    if (!parent)
        return false;
    // Recomputed from the current ray, so the light keeps up while the scene scrolls under a still mouse.
    const cRay ray = parent->GetLocalPickRay();
    cMatrix matrix = transform.localMatrix;
    matrix.m[3][0] = ray.origin.x;
    matrix.m[3][1] = ray.origin.y;
    transform.SetLocalMatrix(matrix);
    return false;
}

bool cFlashlight::HitTestMouse() {
    return false;
}
