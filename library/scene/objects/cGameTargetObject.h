// The "target_object": collects its subtree itself and draws the meshes that use its texture as one batch in one
// call; the other items go to the scene's queue.
#pragma once

#include "scene/core/cGameObject.h"
#include "scene/objects/cMeshBatch.h"

#include <string>

struct cBlendMode;

class cGameTargetObject : public cGameObject {
public:
    // Position, diffuse colour, one texture coordinate pair.
    static constexpr int32_t kVertexFormat = 322;

    cGameTargetObject(const std::string& name, cGameObject* parent);
    ~cGameTargetObject() override;

    // The batch for the texture named by "texture".
    void OnLoaded() override;
    void Draw() override;
    // Queues itself, then batches its subtree.
    void CollectDrawItems(cDrawQueue& queue, cCamera** camera) override;
    const char* GetTypeName() override;

    // The batch's material (the texture, the "default_color" shader, texture times diffuse, linear filter) and
    // its buffers in the vertex format.
    virtual void CreateTarget(int32_t vertexFormat, const std::string& textureName);

    // Property setters.
    void SetTextureUpdate(bool value);
    void SetAlphaBlend(bool value);

    cMeshBatch batch;
    cDrawQueue ownList;
    const cBlendMode* blendMode = nullptr;
};
