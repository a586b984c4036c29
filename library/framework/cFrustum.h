// View frustum as six planes (left, right, top, bottom, far, near), for culling boxes.
#pragma once

#include "framework/cBoundingBox.h"
#include "framework/cMatrix.h"
#include "framework/cPlane.h"

struct cFrustum {
    enum { kLeft, kRight, kTop, kBottom, kFar, kNear, kPlaneCount };
    cPlane planes[kPlaneCount];

    // Planes from the columns of a view-projection matrix, not normalised; the inside is where they are >= 0.
    void InitFromMatrix(const cMatrix& viewProjection);
    // False when the box lies wholly outside one plane; true otherwise (also for some boxes near a corner).
    bool IntersectsBox(const cBoundingBox& box) const;
};
