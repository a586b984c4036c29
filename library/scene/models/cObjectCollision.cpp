// Collision shapes: choosing the shape and the bounds test in front of the ray tests.
#include "scene/models/cObjectCollision.h"

#include "framework/MathUtils.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "graphics/mesh/GSceneRecords.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "graphics/mesh/cGSceneData.h"
#include "graphics/resource/cResourceGScene.h"
#include "scene/models/cCollisionShape.h"
#include "scene/models/cObjectModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// This is the starting nearest distance in IntersectRayAt and in the edge fallback, and so the
// distance reported when nothing is hit.
constexpr float kMissDistance = 100000.0f;

// The plane test: the ray's crossing with the triangle's plane must lie ahead of the origin and inside the
// triangle, measured on the two axes other than the normal's dominant one.
bool PlaneHit(const cVector3& a, const cVector3& b, const cVector3& c, const cRay& ray) {
    // The plane n·x + offset = 0 passes through a; both are scaled to a unit normal unless the
    // normal is shorter than 0.0001.
    cVector3 n = (b - a).Cross(c - a);
    float offset = -n.Dot(a);
    const float length = n.Length();
    if (length >= 0.0001f) {
        n = n * (1.0f / length);
        offset /= length;
    }
    const float nd = n.Dot(ray.direction);
    if (std::fabs(nd) < 0.0001f)
        return false;
    // t is the ray parameter of the plane crossing; it is written as !(t > 0) so that a NaN t is
    // rejected as well.
    const float t = -(n.Dot(ray.origin) + offset) / nd;
    if (!(t > 0.0f))
        return false;
    const cVector3 p = ray.origin + ray.direction * t;

    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    const float largest = std::max(ax, std::max(ay, az));
    // Project away the dominant axis: (a, b) are the other two.
    int i0, i1;
    // Ties within 0.0001 go to x before y before z.
    if (largest - ax <= 0.0001f) {
        i0 = 1;
        i1 = 2;
    } else if (largest - ay <= 0.0001f) {
        i0 = 0;
        i1 = 2;
    } else {
        i0 = 0;
        i1 = 1;
    }
    auto at = [](const cVector3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; };
    const float pa = at(p, i0) - at(a, i0), pb = at(p, i1) - at(a, i1);
    const float ba = at(b, i0) - at(a, i0), bb = at(b, i1) - at(a, i1);
    const float ca = at(c, i0) - at(a, i0), cb = at(c, i1) - at(a, i1);
    float alpha, beta;
    // alpha and beta measure p - a in units of b - a and c - a. Example: a (0,0,0), b (1,0,0), c
    // (0,1,0), and a ray from (0.25,0.25,1) along -z give t = 1 and p = (0.25,0.25,0); z is
    // dropped, beta = 0.25, alpha = 0.25, and the sum 0.5 is a hit. When b - a has no first-axis
    // part, beta is solved on that axis first.
    if (std::fabs(ba) < 0.0001f) {
        beta = pa / ca;
        alpha = (pb - beta * cb) / bb;
    } else {
        beta = (pb * ba - pa * bb) / (cb * ba - ca * bb);
        alpha = (pa - beta * ca) / ba;
    }
    return beta >= 0.0f && beta <= 1.0f && alpha >= 0.0f && alpha + beta <= 1.0f;
}

// A ray running in the triangle's plane: where its line meets the edge's line in the x-y plane, within the edge's
// x and y ranges; the distance is taken to that point at z = 0.
void EdgeHit(const cVector3& p, const cVector3& q, const cRay& ray, bool& hit, float& nearest) {
    const float ex = q.x - p.x, ey = q.y - p.y;
    const float det = ray.direction.x * ey - ray.direction.y * ex;
    if (std::fabs(det) < 0.00001f)
        return;
    // s is where the ray's x-y line crosses the edge's line, as a ray parameter; that crossing
    // must then fall inside the edge's x and y ranges.
    const float s = ((p.x - ray.origin.x) * ey - (p.y - ray.origin.y) * ex) / det;
    const float x = ray.origin.x + ray.direction.x * s;
    const float y = ray.origin.y + ray.direction.y * s;
    if (x < std::min(p.x, q.x) || x > std::max(p.x, q.x) || y < std::min(p.y, q.y) || y > std::max(p.y, q.y))
        return;
    const float distance = (cVector3{x, y, 0.0f} - ray.origin).Length();
    hit = true;
    if (distance < nearest)
        nearest = distance;
}

// Moeller-Trumbore with the edge fallback; gives the distance along the ray's direction.
bool EdgeTest(const cVector3& a, const cVector3& b, const cVector3& c, const cRay& ray, float& distance) {
    const cVector3 e1 = b - a, e2 = c - a;
    const cVector3 p = ray.direction.Cross(e2);
    const float det = e1.Dot(p);
    // A near-zero det means the ray runs parallel to the triangle's plane, so the three edges are
    // tried instead and the nearest edge crossing is returned.
    if (std::fabs(det) < 0.00001f) {
        bool hit = false;
        float nearest = kMissDistance;
        EdgeHit(a, b, ray, hit, nearest);
        EdgeHit(b, c, ray, hit, nearest);
        EdgeHit(a, c, ray, hit, nearest);
        distance = nearest;
        return hit;
    }
    const float inv = 1.0f / det;
    const cVector3 s = ray.origin - a;
    // u and v are the barycentric weights of b and c; outside [0,1], or with u + v > 1, the line
    // passes outside the triangle.
    const float u = s.Dot(p) * inv;
    if (u < 0.0f || u > 1.0f)
        return false;
    const cVector3 q = s.Cross(e1);
    const float v = ray.direction.Dot(q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    // This is the ray parameter of the crossing, which is a distance when the direction has unit
    // length, as in IntersectRayAt.
    distance = e2.Dot(q) * inv;
    return true;
}

} // namespace

bool IsBetween(float value, float low, float high) {
    return low <= value && value <= high;
}

void cObjectCollision::Clear() {
    // Unlike the Reset methods, this leaves meshResource assigned.
    meshPart = nullptr;
    model = nullptr;
    customShape = nullptr;
}

void cObjectCollision::SetFromText(const std::string& text) {
    customShape = nullptr;
    model = nullptr;
    meshPart = nullptr;
    if (text.empty()) {
        meshResource.Release();
        return;
    }
    // The text is split at the first dot: "crate.lid" gives file "crate" and part "lid", and
    // "a.b.c" gives file "a" and part "b.c".
    const size_t dot = text.find('.');
    const std::string file = dot == std::string::npos ? text : text.substr(0, dot);
    const std::string part = dot == std::string::npos ? std::string("dummy") : text.substr(dot + 1);
    // The resource stays assigned even when the part is not found; meshPart then stays null and,
    // with model and customShape cleared, HasShape is false.
    meshResource.Assign(file);
    if (auto* scene = meshResource.GetAs<cResourceGScene>())
        if (const cGSceneData* data = scene->GetData())
            meshPart = data->FindCollisionPart(part);
}

void cObjectCollision::ResetForModel(cObjectModel* newModel) {
    meshResource.Release();
    meshPart = nullptr;
    customShape = nullptr;
    model = newModel;
}

void cObjectCollision::ResetToCustomShape(cCollisionShape* shape) {
    meshResource.Release();
    meshPart = nullptr;
    model = nullptr;
    customShape = shape;
}

cBoundingBox cObjectCollision::GetBounds() const {
    // The order is custom shape, then part, then model mesh, the same order in which the ray tests
    // choose their method.
    if (customShape)
        return customShape->GetBounds();
    if (meshPart)
        return meshPart->box;
    if (model)
        if (const cDeviceMeshInstance* instance = model->GetMeshInstance())
            if (const cGSceneMesh* mesh = instance->GetMesh())
                return mesh->box;
    return cBoundingBox();
}

template <class Test> void cObjectCollision::WalkTriangles(Test&& test) const {
    // Part points form a flat triangle list. end is clamped to the points held, and a remainder
    // under three is ignored: first 3 and end 11 give 8 points, with triangles at 3 and 6 and
    // points 9 and 10 unused.
    if (meshPart) {
        const std::vector<cVector3>& points = meshPart->owner->GetSections().vectors3;
        const uint32_t first = meshPart->points.first;
        const uint32_t end = std::min<uint32_t>(meshPart->points.end, uint32_t(points.size()));
        if (end <= first)
            return;
        for (uint32_t count = (end - first) / 3, i = first; count > 0; --count, i += 3)
            if (test(points[i], points[i + 1], points[i + 2]))
                return;
        return;
    }
    cDeviceMeshInstance* instance = model ? model->GetMeshInstance() : nullptr;
    const cGSceneMesh* mesh = instance ? instance->GetMesh() : nullptr;
    const cDirectXVertexBuffer* buffer = instance ? instance->GetVertexBuffer() : nullptr;
    if (!mesh || !buffer)
        return;
    // The instance's own vertex copy, when it has one, sets how many vertices the indices may
    // reach; otherwise the mesh's vertex count does.
    const uint32_t vertexCount =
        instance->GetOwnVertices() ? instance->GetOwnVertices()->GetCount() : mesh->vertices.Count();
    const uint32_t stride = uint32_t(buffer->GetStride());
    const int32_t offset = buffer->GetElementOffset(D3DFVF_XYZ);
    // Each vertex must hold three floats at the position offset within its stride, so the memcpy
    // below stays inside that vertex.
    if (stride == 0 || offset < 0 || uint32_t(offset) + sizeof(float) * 3 > stride)
        return;
    const uint8_t* vertices = instance->LockVertices();
    // Indices are locked only when the vertices were; each lock taken is released below, also
    // after the test stops early.
    const uint16_t* indices = vertices ? instance->LockIndices() : nullptr;
    if (vertices && indices) {
        auto position = [&](uint16_t index) {
            cVector3 v;
            std::memcpy(&v.x, vertices + size_t(index) * stride + size_t(offset), sizeof(float) * 3);
            return v;
        };
        // Indices are read as 16-bit values, three per triangle, for mesh->indices.Count() / 3
        // triangles.
        for (uint32_t count = mesh->indices.Count() / 3, i = 0; count > 0; --count, i += 3) {
            const uint16_t i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
            // An index past the mesh's vertices misses instead of reading beyond them.
            if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
                continue;
            if (test(position(i0), position(i1), position(i2)))
                break;
        }
    }
    if (indices)
        instance->UnlockIndices();
    if (vertices)
        instance->UnlockVertices();
}

bool cObjectCollision::IntersectRay(const cRay& ray) const {
    if (!HasShape())
        return false;
    // The bounds come first, so a ray that misses the box never walks the triangles.
    if (!GetBounds().IntersectsSegment(ray))
        return false;
    if (customShape)
        return customShape->IntersectsSegment(ray);
    // Polygon parts are tested as one polygon rather than as triangles.
    if (meshPart && meshPart->kind == kGScenePolygonKind) {
        float distance;
        return IntersectPolygonPart(ray, distance);
    }
    bool hit = false;
    // The walk stops at the first triangle PlaneHit accepts, so no distance is needed.
    WalkTriangles([&](const cVector3& a, const cVector3& b, const cVector3& c) {
        hit = PlaneHit(a, b, c, ray);
        return hit;
    });
    return hit;
}

bool cObjectCollision::IntersectRayAt(const cRay& ray, cVector3& point) const {
    if (!HasShape())
        return false;
    if (!GetBounds().IntersectsSegment(ray))
        return false;
    if (customShape)
        return customShape->IntersectRay(ray, point);
    if (meshPart && meshPart->kind == kGScenePolygonKind) {
        // The point is written even on a miss, from the distance as the polygon test left it.
        float distance = 0.0f;
        const bool hit = IntersectPolygonPart(ray, distance);
        point = ray.origin + ray.direction * distance;
        return hit;
    }
    // Distances are measured along the normalised direction, so the edge fallback, the nearest choice and the
    // point all use one unit.
    cRay unit = ray;
    unit.direction.Normalize();
    bool hit = false;
    float nearest = kMissDistance;
    WalkTriangles([&](const cVector3& a, const cVector3& b, const cVector3& c) {
        float distance;
        if (EdgeTest(a, b, c, unit, distance)) {
            hit = true;
            if (distance < nearest)
                nearest = distance;
        }
        // Returning false keeps the walk going over every triangle, so the nearest hit is found
        // rather than the first.
        return false;
    });
    point = unit.origin + unit.direction * nearest;
    return hit;
}

bool cObjectCollision::IntersectPolygonPart(const cRay& ray, float& distance) const {
    // meshPart must be set, as both callers check; the same clamp as in WalkTriangles keeps the
    // point count within the vector.
    const std::vector<cVector3>& points = meshPart->owner->GetSections().vectors3;
    const uint32_t first = meshPart->points.first;
    const uint32_t end = std::min<uint32_t>(meshPart->points.end, uint32_t(points.size()));
    if (end <= first)
        return false;
    return IntersectRayPolygon(points.data() + first, int(end - first), ray, distance);
}
