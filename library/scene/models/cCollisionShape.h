// The interface of a custom collision shape that a model supplies instead of mesh triangles.
#pragma once

#include "framework/cBoundingBox.h"
#include "framework/cRay.h"
#include "framework/cVector3.h"

class cCollisionShape {
public:
    virtual cBoundingBox GetBounds() const = 0;
    virtual ~cCollisionShape() = default;
    virtual bool IntersectsSegment(const cRay& ray) const = 0;
    // Also gives the nearest hit point.
    virtual bool IntersectRay(const cRay& ray, cVector3& point) const = 0;
};
