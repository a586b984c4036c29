// The "clear_z" object: queued for drawing like any object with a model, so its "sort" value puts a depth clear
// between the layers of a scene.
#pragma once

#include "scene/core/cGameObject.h"
#include "scene/models/cClearZModel.h"

class cGameClearZ : public cGameObject {
public:
    cGameClearZ(const std::string& name, cGameObject* parent);
    ~cGameClearZ() override;
    const char* GetTypeName() override;

    cClearZModel clearZModel;
};
