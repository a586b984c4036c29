// Planes from points and their crossing with rays.
#include "framework/cPlane.h"

#include <cmath>

// For example, (0,0,0), (1,0,0) and (0,1,0) give normal (0,0,1) and d = 0. Collinear points give a
// zero normal, which Normalize leaves as it is.
void cPlane::InitFromPoints(const cVector3& p0, const cVector3& p1, const cVector3& p2) {
    const cVector3 normal = (p1 - p0).Cross(p2 - p0);
    a = normal.x;
    b = normal.y;
    c = normal.z;
    d = -normal.Dot(p0);
    Normalize();
}

void cPlane::Normalize() {
    const float length = std::sqrt(a * a + b * b + c * c);
    if (length < 0.00001f)
        return;
    a /= length;
    b /= length;
    c /= length;
    d /= length;
}

bool cPlane::IntersectRay(const cRay& ray, float& t) const {
    const cVector3 normal{a, b, c};
    const float denominator = normal.Dot(ray.direction);
    if (std::fabs(denominator) < 0.0001f)
        return false;
    // t is written even when it is 0 or less and false is returned.
    t = -(normal.Dot(ray.origin) + d) / denominator;
    return t > 0.0f;
}
