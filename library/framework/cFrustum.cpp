// Frustum planes from a view-projection matrix and the box test used for culling.
#include "framework/cFrustum.h"

namespace {

cPlane Column(const cMatrix& m, int j) {
    return {m.m[0][j], m.m[1][j], m.m[2][j], m.m[3][j]};
}

cPlane Sum(const cPlane& p, const cPlane& q, float sign) {
    return {p.a + sign * q.a, p.b + sign * q.b, p.c + sign * q.c, p.d + sign * q.d};
}

} // namespace

void cFrustum::InitFromMatrix(const cMatrix& viewProjection) {
    const cPlane c0 = Column(viewProjection, 0), c1 = Column(viewProjection, 1);
    const cPlane c2 = Column(viewProjection, 2), c3 = Column(viewProjection, 3);
    planes[kLeft] = Sum(c3, c0, 1.0f);
    planes[kRight] = Sum(c3, c0, -1.0f);
    planes[kTop] = Sum(c3, c1, -1.0f);
    planes[kBottom] = Sum(c3, c1, 1.0f);
    planes[kFar] = Sum(c3, c2, -1.0f);
    // Clip-space z runs from 0, so the near plane is z >= 0 alone.
    planes[kNear] = c2;
}

bool cFrustum::IntersectsBox(const cBoundingBox& box) const {
    for (const cPlane& p : planes) {
        // The corner farthest along the normal is the last to leave the inside.
        const cVector3 corner{p.a >= 0.0f ? box.max.x : box.min.x, p.b >= 0.0f ? box.max.y : box.min.y,
                              p.c >= 0.0f ? box.max.z : box.min.z};
        if (p.DistanceTo(corner) < 0.0f)
            return false;
    }
    return true;
}
