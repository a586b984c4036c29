// The "subscene" object: a geometry object whose "scene" property copies the children of a node of another
// compiled scene under itself, so a group of objects defined once can be reused in several scenes.
#pragma once

#include "scene/objects/cGameGeometry.h"

#include <string>

class cGameSubscene : public cGameGeometry {
public:
    cGameSubscene(const std::string& name, cGameObject* parent);
    ~cGameSubscene() override;
    const char* GetTypeName() override;

    // "name" copies the children of that scene's root; "name/a/b" those of the node at that path, the first
    // segment matching the root. Each call adds children; none are removed.
    void SetScene(const std::string& path);
};
