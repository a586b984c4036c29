// Key-frame tracks moving scene objects.
#include "sources/minigames/cObjectKeyframeTarget.h"

#include "scene/core/cGameObject.h"

// With no object every setter does nothing. `world` chooses between the world matrix and the local
// matrix.
void cObjectKeyframeTarget::SetKeyframeMatrix(const cMatrix& matrix, bool world) {
    if (!object)
        return;
    if (world)
        object->transform.SetWorldMatrix(matrix);
    else
        object->transform.SetLocalMatrix(matrix);
}

void cObjectKeyframeTarget::SetKeyframeLocalColor(const cColor& color) {
    if (object)
        object->transform.SetLocalColour(color);
}

// Without an object it reports opaque white, the same as kShown in the morphing object.
cColor cObjectKeyframeTarget::GetKeyframeWorldColor() const {
    return object ? object->transform.worldColour : cColor{1.0f, 1.0f, 1.0f, 1.0f};
}
