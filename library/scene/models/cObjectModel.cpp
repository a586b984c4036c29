// The defaults of the model interface's optional operations.
#include "scene/models/cObjectModel.h"

// For models without a play direction, the request is ignored.
void cObjectModel::SetForward(bool) {
}

// This only stores the owner; the mesh model also binds collision and properties.
void cObjectModel::AttachToOwner(cGameObject* newOwner) {
    owner = newOwner;
}

// Models without deferred loading never have a load pending.
bool cObjectModel::IsLoadPending() {
    return false;
}

bool cObjectModel::IsForward() {
    return true;
}

cDeviceMeshInstance* cObjectModel::GetMeshInstance() {
    return nullptr;
}

cDeviceMeshInstance* cObjectModel::GetDeviceMeshInstance() {
    return nullptr;
}

cParticleSystem* cObjectModel::GetParticleSystem() {
    return nullptr;
}

cTextMesh* cObjectModel::GetTextMesh() {
    return nullptr;
}

const cMatrix& cObjectModel::GetTextMatrix() {
    // One function-local static, shared by every model without text and returned by const
    // reference.
    static const cMatrix identity;
    return identity;
}

const cBoundingBox& cObjectModel::GetTextBounds() {
    static const cBoundingBox empty;
    return empty;
}

cParticleSystem* cObjectModel::GetEmitterInstance() {
    return nullptr;
}

void cObjectModel::ApplyPendingLoad() {
}
