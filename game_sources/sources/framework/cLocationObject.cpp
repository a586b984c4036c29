// The location object's registration and its default hit test.
#include "sources/framework/cLocationObject.h"

#include "sources/framework/cGameLogic.h"
#include "sources/framework/cLocationForm.h"

#include <cstring>

cLocationObject::cLocationObject(const std::string& name, cGameObject* parent) : cGameGeometry(name, parent) {
    // Walks up from the object itself to the nearest ancestor whose type name is "location_form";
    // the object registers with that location's logic only when both exist.
    for (cGameObject* at = this; at; at = at->GetParent()) {
        if (std::strcmp(at->GetTypeName(), "location_form") == 0) {
            location = static_cast<cLocationForm*>(at);
            break;
        }
    }
    if (location && location->logic)
        location->logic->AddLocationObject(this);
}

cLocationObject::~cLocationObject() = default;

void cLocationObject::OnMouseOver() {
}

void cLocationObject::GetCursor(std::string&) {
}

// By default, a hit is a hit of the pick ray on the geometry.
bool cLocationObject::HitTestMouse() {
    return HitTestPickRay();
}

bool cLocationObject::CanSkip() {
    return false;
}

void cLocationObject::Skip() {
}
