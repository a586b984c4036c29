// Axis-aligned box; the empty box has min = +FLT_MAX and max = -FLT_MAX so that any point grows it.
#pragma once

#include "framework/cMatrix.h"
#include "framework/cRay.h"
#include "framework/cVector3.h"

#include <cfloat>

struct cBoundingBox {
    cVector3 min{FLT_MAX, FLT_MAX, FLT_MAX};
    cVector3 max{-FLT_MAX, -FLT_MAX, -FLT_MAX};

    void InitEmpty();
    // Per-axis minimum and maximum of the two points.
    void InitFromPoints(const cVector3& a, const cVector3& b);
    void AddPoint(const cVector3& p);
    void AddBox(const cBoundingBox& other);
    // max - min per axis.
    cVector3& GetSize(cVector3& out) const;
    // Corners 0..7 in a fixed order (see the source); any other index gives the max corner.
    cVector3& GetCorner(cVector3& out, int index) const;
    // Replaces the box by the box around its eight corners transformed by the matrix.
    void Transform(const cMatrix& matrix);

    // Slab test. A hit gives the entry distance, or the exit distance when the origin is inside; a box wholly
    // behind the origin also reports a hit, with a negative distance.
    bool IntersectRay(const cRay& ray, float& distance) const;
    // Separating-axis test against the segment from ray.origin to ray.origin + ray.direction.
    bool IntersectsSegment(const cRay& segment) const;
};
