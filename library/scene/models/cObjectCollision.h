// The collision shape held in an object's transform: a collision part of a "gscene" resource named by the
// object's "collision" property, the object's own model mesh, or a custom shape of its model.
#pragma once

#include "framework/cBoundingBox.h"
#include "framework/cRay.h"
#include "framework/cVector3.h"
#include "resource_man/cResourceHandle.h"

#include <string>

class cCollisionShape;
class cObjectModel;
struct cGSceneCollisionPart;

class cObjectCollision {
public:
    // Forgets the shape without releasing anything.
    void Clear();
    // "file.part" (a text without "." names the part "dummy" of the file); an empty text clears the shape.
    void SetFromText(const std::string& text);
    // The shape becomes the model's mesh.
    void ResetForModel(cObjectModel* newModel);
    void ResetToCustomShape(cCollisionShape* shape);
    // Whether a part, a model or a custom shape is set.
    bool HasShape() const { return meshPart || model || customShape; }
    // The custom shape's bounds, else the part's box, else the model mesh's (empty here when it has none).
    cBoundingBox GetBounds() const;
    // The pick test in the object's own space: empty misses, the bounds must be crossed, a custom shape answers
    // alone, a part or a model mesh then by its triangles.
    bool IntersectRay(const cRay& ray) const;
    // The same, walking every triangle for the nearest hit; the point is that hit, or 100000 units along the ray
    // when nothing was hit.
    bool IntersectRayAt(const cRay& ray, cVector3& point) const;

    cResourceHandle meshResource;
    const cGSceneCollisionPart* meshPart = nullptr;
    cObjectModel* model = nullptr;
    cCollisionShape* customShape = nullptr;

private:
    // Runs the test over the triangles of the part or the model's mesh; stops when it returns true.
    template <class Test> void WalkTriangles(Test&& test) const;
    bool IntersectPolygonPart(const cRay& ray, float& distance) const;
};

// low <= value <= high.
bool IsBetween(float value, float low, float high);
