// The "geometry" object: a game object wearing a mesh model; the base of the water object and of the game's
// location objects.
#pragma once

#include "scene/core/cGameObject.h"
#include "scene/models/cMeshModel.h"

class cGameGeometry : public cGameObject {
public:
    cGameGeometry(const std::string& name, cGameObject* parent);
    ~cGameGeometry() override;
    const char* GetTypeName() override;

    cMeshModel meshModel;
};
