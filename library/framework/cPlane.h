// Plane a·x + b·y + c·z + d = 0; (a, b, c) is its normal.
#pragma once

#include "framework/cRay.h"
#include "framework/cVector3.h"

struct cPlane {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;

    // The plane through three points, normal (p1 - p0) x (p2 - p0), normalised.
    void InitFromPoints(const cVector3& p0, const cVector3& p1, const cVector3& p2);
    // Divides by the normal's length unless it is below 0.00001.
    void Normalize();
    // Ray parameter t of the crossing (origin + t·direction), written when the ray is not parallel to the
    // plane; true when the crossing lies ahead of the origin (t > 0).
    bool IntersectRay(const cRay& ray, float& t) const;

    float DistanceTo(const cVector3& p) const { return a * p.x + b * p.y + c * p.z + d; }
};
