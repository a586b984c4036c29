// The outline particles may start inside: a shape in its own space that the emitter casts rays into. The scene
// side gives it (the parent object's mesh), so this library needs nothing of the scene's.
#pragma once

#include "framework/cBoundingBox.h"
#include "framework/cRay.h"
#include "framework/cVector3.h"

class cEmitShape {
public:
    virtual ~cEmitShape() = default;
    // The shape's box; empty when there is no shape (any more).
    virtual cBoundingBox GetBounds() const = 0;
    // The nearest hit of the ray, in the shape's space.
    virtual bool IntersectRayAt(const cRay& ray, cVector3& point) const = 0;
};
