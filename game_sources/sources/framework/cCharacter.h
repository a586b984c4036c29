// An animated figure of a location scene: a mesh object with a weight in its character set, falling back to a
// "_low" texture when its own is larger than the device allows.
#pragma once

#include "resource_man/cResourceHandle.h"
#include "scene/core/cGameObject.h"
#include "scene/models/cMeshModel.h"

#include <cstdint>
#include <string>

class cCharacter : public cGameObject {
public:
    cCharacter(const std::string& name, cGameObject* parent);
    ~cCharacter() override;

    void OnLoaded() override;
    const char* GetTypeName() override;
    void ApplyPendingModel() override;

    // Joins the set of that name in the location form that holds the character.
    void JoinSet(const std::string& setName);

    // The largest texture side the device takes; 0 asks the device. Tests put a limit of their own here.
    static int32_t textureLimit;

    cResourceHandle lowTexture;
    cMeshModel mesh;
    int prob = 1;
};
