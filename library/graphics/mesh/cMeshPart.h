// One draw range of a mesh instance: its first index and triangle count in the scene's index buffer, and its
// material, shared between copies of the part.
#pragma once

#include "framework/cSharedPtr.h"
#include "framework/cVector3.h"
#include "graphics/mesh/GSceneRecords.h"
#include "graphics/mesh/cMaterial.h"

#include <string>

class cDirectXTexture;
class cResource;

class cMeshPart {
public:
    // The draw range of the part record and a new material made from both records.
    cMeshPart(const cGSceneMesh& mesh, const cGScenePart& part);
    cMeshPart(const cMeshPart&) = default;
    cMeshPart& operator=(const cMeshPart&) = default;
    virtual ~cMeshPart();

    cSharedPtr<cMaterial> GetMaterial() const { return material_; }
    // Layer i's texture (bound directly, else its resource's), null without a material or such a layer.
    cDirectXTexture* GetLayerTexture(size_t i) const;
    // The name of layer i's texture resource; "" without a material, such a layer or a resource.
    std::string GetLayerTextureName(size_t i) const;
    // Layer i takes the texture resource (which must not be null) and draws its texture.
    void SetLayerTextureResource(size_t i, cResource* resource);
    // Layer i binds the texture (a render target); its resource stays.
    void SetLayerTexture(size_t i, cDirectXTexture* texture);
    void SetTextureOffset(float u, float v);
    // Layer 0's texture offset, zero without a material or a layer.
    cVector3 GetTextureOffset() const;

    uint32_t GetFirstIndex() const { return firstIndex_; }
    uint32_t GetPrimitiveCount() const { return primitiveCount_; }

private:
    cMaterialLayer* Layer(size_t i) const;

    cSharedPtr<cMaterial> material_;
    uint32_t firstIndex_ = 0;
    uint32_t primitiveCount_ = 0;
};
