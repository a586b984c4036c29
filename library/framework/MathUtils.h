// Free maths functions: point transforms, matrix text, clamps and angles, polygon tests, random numbers.
#pragma once

#include "framework/cMatrix.h"
#include "framework/cRay.h"
#include "framework/cVector3.h"
#include "framework/cVector4.h"

#include <algorithm>

// (x, y, z, 1) x m; w is dropped without dividing.
cVector3& TransformPoint(cVector3& out, const cVector3& point, const cMatrix& m);
// Row vector times matrix, all four components.
cVector4& TransformVector4(cVector4& out, const cVector4& v, const cMatrix& m);

// One "%f" conversion in the C locale: blanks, an optional sign, a number. Advances text past what it used; false
// when no number starts there.
bool ScanFloat(const char*& text, float& value);

// Reads up to twelve numbers "%f %f ..." into the first three columns of rows 0 to 3; the fourth column becomes
// (0, 0, 0, 1) and elements whose numbers are missing keep their values. Returns how many numbers were read.
int ParseMatrix12(const char* text, cMatrix& out);

// The median of the three: the value limited to the range between the bounds, in whichever order they come.
template <class T> T ClampToBounds(T value, T boundA, T boundB) {
    return std::max(std::min(boundA, boundB), std::min(value, std::max(boundA, boundB)));
}
inline float ClampToBoundsF(float value, float boundA, float boundB) {
    return ClampToBounds(value, boundA, boundB);
}

// Angle between unit vectors a and b: acos of their dot product, negated when b.x * a.y - a.x * b.y < 0
// (from +x, a turn towards +y is negative).
float SignedAngle(const cVector3& a, const cVector3& b);
// True when the two angles (radians, any range) are closer than the limit around the circle.
bool AreAnglesClose(float a, float b, float limit);

// Even-odd crossing test in the x-y plane; the last vertex joins the first. A point within 0.00001 of the
// outline gives onBoundary.
bool PointInPolygon(const cVector3* vertices, int count, const cVector3& point, bool onBoundary);
// Ray against the plane of the first three vertices, then the hit point against the polygon (its outline
// counts as outside). distance receives the ray parameter of the plane crossing.
bool IntersectRayPolygon(const cVector3* vertices, int count, const cRay& ray, float& distance);

// The process-wide generator: seeded from the clock once at start-up, values 0 to 32767.
void SeedRandom();
int Random();
// Random() / 32767: 0 to 1, both included.
float RandomUnit();
