// Free maths functions over the engine's vector and matrix types.
#include "framework/MathUtils.h"

#include "framework/cPlane.h"
#include "platform/Clock.h"
#include "platform/Random.h"

#include <charconv>
#include <cmath>

cVector3& TransformPoint(cVector3& out, const cVector3& point, const cMatrix& m) {
    cVector4 result;
    TransformVector4(result, {point.x, point.y, point.z, 1.0f}, m);
    out = {result.x, result.y, result.z};
    return out;
}

cVector4& TransformVector4(cVector4& out, const cVector4& v, const cMatrix& m) {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float r[4];
    for (int c = 0; c < 4; ++c)
        r[c] = in[0] * m.m[0][c] + in[1] * m.m[1][c] + in[2] * m.m[2][c] + in[3] * m.m[3][c];
    out = {r[0], r[1], r[2], r[3]};
    return out;
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

bool ScanFloat(const char*& text, float& value) {
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    const char* end = p;
    while (*end)
        ++end;
    // from_chars takes a minus sign but not a plus sign.
    const char* start = (*p == '+' && p[1] != '-' && p[1] != '+') ? p + 1 : p;
    const auto [next, error] = std::from_chars(start, end, value, std::chars_format::general);
    if (error == std::errc::invalid_argument)
        return false;
    // Out of range still consumes the number, as the C library does.
    text = next;
    return true;
}

int ParseMatrix12(const char* text, cMatrix& out) {
    out.m[0][3] = out.m[1][3] = out.m[2][3] = 0.0f;
    out.m[3][3] = 1.0f;
    int read = 0;
    for (; read < 12 && text; ++read) {
        float value = 0.0f;
        if (!ScanFloat(text, value))
            break;
        out.m[read / 3][read % 3] = value;
    }
    return read;
}

float SignedAngle(const cVector3& a, const cVector3& b) {
    const float angle = std::acos(std::clamp(a.Dot(b), -1.0f, 1.0f));
    return b.x * a.y - a.x * b.y < 0.0f ? -angle : angle;
}

bool AreAnglesClose(float a, float b, float limit) {
    const float fullTurn = 6.2831855f;
    a = std::fmod(a, fullTurn);
    if (a < 0.0f)
        a += fullTurn;
    b = std::fmod(b, fullTurn);
    if (b < 0.0f)
        b += fullTurn;
    const float d = std::fabs(a - b);
    return limit > d || limit > fullTurn - d;
}

namespace {

// Within 0.00001 of the edge from a to b, in the x-y plane.
bool OnEdge(const cVector3& a, const cVector3& b, const cVector3& p) {
    const float tolerance = 0.00001f;
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float length = std::sqrt(ex * ex + ey * ey);
    if (length == 0.0f)
        return std::fabs(p.x - a.x) <= tolerance && std::fabs(p.y - a.y) <= tolerance;
    const float across = (ex * (p.y - a.y) - ey * (p.x - a.x)) / length;
    const float along = (ex * (p.x - a.x) + ey * (p.y - a.y)) / length;
    return std::fabs(across) <= tolerance && along >= -tolerance && along <= length + tolerance;
}

} // namespace

bool PointInPolygon(const cVector3* v, int count, const cVector3& p, bool onBoundary) {
    if (!v || count <= 0)
        return false;
    bool inside = false;
    for (int i = 0; i < count; ++i) {
        const cVector3& a = v[i];
        const cVector3& b = v[(i + 1) % count];
        if (OnEdge(a, b, p))
            return onBoundary;
        // Half-open rule: an edge counts when exactly one end lies above the point's level, so a ray through a
        // vertex or along a horizontal edge is counted once or not at all, never twice.
        if ((a.y > p.y) != (b.y > p.y)) {
            const float crossX = (p.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x;
            if (p.x < crossX)
                inside = !inside;
        }
    }
    return inside;
}

bool IntersectRayPolygon(const cVector3* vertices, int count, const cRay& ray, float& distance) {
    if (!vertices || count < 3)
        return false;
    cPlane plane;
    plane.InitFromPoints(vertices[0], vertices[1], vertices[2]);
    float t;
    if (!plane.IntersectRay(ray, t))
        return false;
    distance = t;
    return PointInPolygon(vertices, count, ray.origin + ray.direction * t, false);
}

// From the clock the game reads: each run of the game draws anew, and a run on a stepped clock (the play tests)
// draws the same numbers every time, so that its frames repeat.
void SeedRandom() {
    plat::SeedRand(static_cast<uint32_t>(plat::QueryCounter()));
}

int Random() {
    return plat::Rand();
}

float RandomUnit() {
    return static_cast<float>(plat::Rand()) / 32767.0f;
}
