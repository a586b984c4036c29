// Builds scene objects by the type names compiled scenes use: each creator takes (object name, parent or null)
// and returns the new object, already attached to the parent.
#pragma once

#include "framework/cCreatorRegistry.h"

#include <string>

class cGameObject;

class cObjectFactory : public cCreatorRegistry<cGameObject, const std::string&, cGameObject*> {
public:
    // The creator of a type whose constructor takes (name, parent).
    template <class T> static cGameObject* Create(const std::string& name, cGameObject* parent) {
        return new T(name, parent);
    }
};
