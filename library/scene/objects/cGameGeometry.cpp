// The "geometry" object type.
#include "scene/objects/cGameGeometry.h"

cGameGeometry::cGameGeometry(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent), meshModel(false) {
    model = &meshModel;
    meshModel.AttachToOwner(this);
}

cGameGeometry::~cGameGeometry() {
    // The children and the "on_delete" handler run in the base destructor, after the mesh model is gone: they
    // must not find a model that no longer exists.
    model = nullptr;
    transform.collision.Clear();
}

const char* cGameGeometry::GetTypeName() {
    return "geometry";
}
