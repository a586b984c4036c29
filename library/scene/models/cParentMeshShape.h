// The emission shape of a "psystem" in parent mode: the mesh of its parent object's model, looked up at each use
// so that a new parent or a new mesh is followed and nothing dangles.
#pragma once

#include "particles/cEmitShape.h"

class cGameObject;
class cObjectModel;

class cParentMeshShape : public cEmitShape {
public:
    explicit cParentMeshShape(cGameObject* owner) : owner_(owner) {}

    // The parent's model when it has a mesh instance; null otherwise.
    cObjectModel* GetParentMeshModel() const;
    cBoundingBox GetBounds() const override;
    bool IntersectRayAt(const cRay& ray, cVector3& point) const override;

private:
    cGameObject* owner_;
};
