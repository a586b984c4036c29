// Collision shapes: choosing the shape and the bounds test in front of the ray tests.
#include "scene/cObjectCollision.h"

#include "graphics/mesh/GSceneRecords.h"
#include "graphics/mesh/cGSceneData.h"
#include "graphics/resource/cResourceGScene.h"
#include "scene/cCollisionShape.h"

// Drops all three shape pointers but, unlike the Reset methods, keeps meshResource assigned.
void cObjectCollision::Clear() {
    meshPart = nullptr;
    model = nullptr;
    customShape = nullptr;
}

// The text is "file.part". Every earlier shape is dropped first, so a failed lookup leaves the
// object with no shape at all.
void cObjectCollision::SetFromText(const std::string& text) {
    customShape = nullptr;
    model = nullptr;
    meshPart = nullptr;
    // Empty text also releases the mesh resource.
    if (text.empty()) {
        meshResource.Release();
        return;
    }
    // The split is at the first dot. For example, "crate.lid" gives file "crate" and part "lid",
    // and "a.b.c" gives file "a" and part "b.c".
    const size_t dot = text.find('.');
    const std::string file = dot == std::string::npos ? text : text.substr(0, dot);
    // Without a dot the part name is "dummy", so "crate" looks for the part "dummy" in "crate".
    const std::string part = dot == std::string::npos ? std::string("dummy") : text.substr(dot + 1);
    meshResource.Assign(file);
    // When the resource or its data is missing, meshPart stays null.
    if (auto* scene = meshResource.GetAs<cResourceGScene>())
        if (const cGSceneData* data = scene->GetData())
            meshPart = data->FindCollisionPart(part);
}

// Each Reset method selects exactly one kind of shape and clears the others, the mesh resource
// included.
void cObjectCollision::ResetForModel(cObjectModel* newModel) {
    meshResource.Release();
    meshPart = nullptr;
    customShape = nullptr;
    model = newModel;
}

// The custom shape replaces any mesh part or model.
void cObjectCollision::ResetToCustomShape(cCollisionShape* shape) {
    meshResource.Release();
    meshPart = nullptr;
    model = nullptr;
    customShape = shape;
}

// A custom shape wins over a mesh part. With neither, for example when only a model is set, the
// result is a default-constructed box.
cBoundingBox cObjectCollision::GetBounds() const {
    if (customShape)
        return customShape->GetBounds();
    if (meshPart)
        return meshPart->box;
    return cBoundingBox();
}

// The bounds test runs first as a rejection step.
bool cObjectCollision::IntersectRay(const cRay& ray) const {
    if (!HasShape())
        return false;
    // A segment that misses the bounds is never tested against the finer custom shape.
    if (!GetBounds().IntersectsSegment(ray))
        return false;
    // Only a custom shape gets a test beyond its bounds. For a mesh part, a hit on its box counts
    // as a hit.
    if (customShape)
        return customShape->IntersectsSegment(ray);
    return true;
}
