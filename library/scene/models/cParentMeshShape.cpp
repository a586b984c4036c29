// The parent's mesh as an emission shape, tested through the same collision code as picking.
#include "scene/models/cParentMeshShape.h"

#include "scene/core/cGameObject.h"
#include "scene/models/cObjectCollision.h"
#include "scene/models/cObjectModel.h"

// Each step can end the chain with null: no owner, an owner without a parent, a parent without a
// model, or a model whose mesh instance is null.
cObjectModel* cParentMeshShape::GetParentMeshModel() const {
    cGameObject* parent = owner_ ? owner_->GetParent() : nullptr;
    cObjectModel* model = parent ? parent->GetModel() : nullptr;
    return model && model->GetMeshInstance() ? model : nullptr;
}

// A fresh collision is built for the parent's current model on every call, so nothing is cached
// and a changed parent or mesh is seen at once.
cBoundingBox cParentMeshShape::GetBounds() const {
    cObjectCollision collision;
    collision.ResetForModel(GetParentMeshModel());
    return collision.GetBounds();
}

// Ray hits are answered the same way: a new collision for the current parent mesh, then its ray
// test.
bool cParentMeshShape::IntersectRayAt(const cRay& ray, cVector3& point) const {
    cObjectCollision collision;
    collision.ResetForModel(GetParentMeshModel());
    return collision.IntersectRayAt(ray, point);
}
