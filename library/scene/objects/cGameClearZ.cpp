// The "clear_z" object type.
#include "scene/objects/cGameClearZ.h"

cGameClearZ::cGameClearZ(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    // Making the clear-Z model the object's model queues it by "sort" like any other model.
    clearZModel.AttachToOwner(this);
    model = &clearZModel;
}

cGameClearZ::~cGameClearZ() {
    // Cleared so the base destructor does not reach the member model after it is destroyed.
    model = nullptr;
}

const char* cGameClearZ::GetTypeName() {
    return "clear_z";
}
