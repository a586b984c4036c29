// The "clip_rect" object: draws its subtree clipped to the screen rectangle of its own mesh, through a camera of
// its own that copies the current one and adds the scissor.
#pragma once

#include "scene/core/cGameObject.h"
#include "scene/models/cMeshModel.h"

class cGameCamera;

class cGameClipRect : public cGameObject {
public:
    // Creates the clip camera as its first child.
    cGameClipRect(const std::string& name, cGameObject* parent);
    ~cGameClipRect() override;

    // Draws nothing: the mesh only gives the rectangle.
    void Draw() override;
    // Collects the subtree with the clip camera, then restores the context.
    void CollectDrawItems(cDrawQueue& queue, cCamera** context) override;
    const char* GetTypeName() override;

    // A child, owned as one.
    cGameCamera* clipCamera = nullptr;
    cMeshModel meshModel;
};
