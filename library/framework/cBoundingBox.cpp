// Box growth, corners, transforms and the ray and segment tests used for picking.
#include "framework/cBoundingBox.h"

#include "framework/MathUtils.h"

#include <algorithm>
#include <cmath>

void cBoundingBox::InitEmpty() {
    *this = cBoundingBox{};
}

void cBoundingBox::InitFromPoints(const cVector3& a, const cVector3& b) {
    min = {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    max = {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

void cBoundingBox::AddPoint(const cVector3& p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void cBoundingBox::AddBox(const cBoundingBox& other) {
    min = {std::min(min.x, other.min.x), std::min(min.y, other.min.y), std::min(min.z, other.min.z)};
    max = {std::max(max.x, other.max.x), std::max(max.y, other.max.y), std::max(max.z, other.max.z)};
}

cVector3& cBoundingBox::GetSize(cVector3& out) const {
    out = max - min;
    return out;
}

cVector3& cBoundingBox::GetCorner(cVector3& out, int index) const {
    switch (index) {
    case 0:
        out = {min.x, min.y, min.z};
        break;
    case 1:
        out = {min.x, min.y, max.z};
        break;
    case 2:
        out = {max.x, min.y, min.z};
        break;
    case 3:
        out = {min.x, max.y, min.z};
        break;
    case 4:
        out = {max.x, max.y, min.z};
        break;
    case 5:
        out = {max.x, min.y, max.z};
        break;
    case 6:
        out = {min.x, max.y, max.z};
        break;
    default:
        out = {max.x, max.y, max.z};
        break;
    }
    return out;
}

void cBoundingBox::Transform(const cMatrix& matrix) {
    cBoundingBox result;
    for (int i = 0; i < 8; ++i) {
        cVector3 corner, moved;
        GetCorner(corner, i);
        result.AddPoint(TransformPoint(moved, corner, matrix));
    }
    *this = result;
}

namespace {

// Entry and exit parameters of the ray in one slab. A ray parallel to the slab (direction 0) is inside it for
// every parameter or for none; dividing would give 0/0 for an origin on the slab's face.
bool Slab(float origin, float direction, float low, float high, float& nearT, float& farT) {
    if (direction == 0.0f) {
        if (origin < low || origin > high)
            return false;
        nearT = -INFINITY;
        farT = INFINITY;
        return true;
    }
    if (direction < 0.0f) {
        nearT = (high - origin) / direction;
        farT = (low - origin) / direction;
    } else {
        nearT = (low - origin) / direction;
        farT = (high - origin) / direction;
    }
    return true;
}

} // namespace

bool cBoundingBox::IntersectRay(const cRay& ray, float& distance) const {
    float nearX, farX, nearY, farY, nearZ, farZ;
    if (!Slab(ray.origin.x, ray.direction.x, min.x, max.x, nearX, farX) ||
        !Slab(ray.origin.y, ray.direction.y, min.y, max.y, nearY, farY) ||
        !Slab(ray.origin.z, ray.direction.z, min.z, max.z, nearZ, farZ))
        return false;
    if (farY < nearX || farX < nearY)
        return false;
    float nearT = std::max(nearX, nearY), farT = std::min(farX, farY);
    if (farZ < nearT || farT < nearZ)
        return false;
    nearT = std::max(nearT, nearZ);
    farT = std::min(farT, farZ);
    distance = nearT >= 0.0f ? nearT : farT;
    return true;
}

bool cBoundingBox::IntersectsSegment(const cRay& segment) const {
    const cVector3 mid = segment.origin + segment.direction * 0.5f;
    cVector3 w = segment.direction;
    w.Normalize();
    // The axis tests widen the box by the whole length, not the half that would reach exactly to the ends: a
    // segment that stops short of the box by up to half its length still overlaps it.
    const float length = segment.direction.Length();
    const cVector3 e = (max - min) * 0.5f;
    const cVector3 t = (max + min) * 0.5f - mid;

    if (std::fabs(t.x) > e.x + length * std::fabs(w.x) || std::fabs(t.y) > e.y + length * std::fabs(w.y) ||
        std::fabs(t.z) > e.z + length * std::fabs(w.z))
        return false;
    if (std::fabs(t.y * w.z - t.z * w.y) > e.y * std::fabs(w.z) + e.z * std::fabs(w.y) ||
        std::fabs(t.z * w.x - t.x * w.z) > e.x * std::fabs(w.z) + e.z * std::fabs(w.x) ||
        std::fabs(t.x * w.y - t.y * w.x) > e.x * std::fabs(w.y) + e.y * std::fabs(w.x))
        return false;
    return true;
}
