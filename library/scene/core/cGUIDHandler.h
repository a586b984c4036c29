// A registry of the unique ids of scene objects (their "uid" property): id to object and object to id, so an
// id can be resolved and a duplicate is caught.
#pragma once

#include "framework/cGuid.h"

#include <map>

class cGameObject;

class cGUIDHandler {
public:
    // Stores the pair and returns the stored id. A duplicate id is a fatal error ("guid already exist").
    const cGuid* Register(const cGuid& id, cGameObject* object);
    // Forgets the object and its id; an object never registered changes nothing.
    void Unregister(cGameObject* object);
    // The object of the id, or null.
    cGameObject* Find(const cGuid& id) const;

    std::map<cGuid, cGameObject*> byId;
    std::map<cGameObject*, const cGuid*> byObject;
};
