// The batch of a "target_object": the meshes of its subtree that use the batch's texture, copied into one vertex
// and one index buffer in the target's own space and drawn in one call; only meshes whose place, matrix, colour
// or animated vertices changed are rewritten.
#pragma once

#include "framework/cMatrix.h"
#include "framework/cSharedPtr.h"
#include "graphics/directx/cDirectXIndexBuffer.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "scene/core/cDrawItem.h"

#include <cstdint>
#include <vector>

class cGameObject;
class cMaterial;

class cMeshBatch {
public:
    // Vertices and indices one batch holds at most.
    static constexpr uint32_t kCapacity = 30000;

    cMeshBatch();
    ~cMeshBatch();
    cMeshBatch(const cMeshBatch&) = delete;
    cMeshBatch& operator=(const cMeshBatch&) = delete;

    // The buffers in the vertex format, each for kCapacity entries, with their copies in memory.
    void SetFormat(int32_t fvf);
    // Batches the items it can take and hands the others to the queue; items that would pass the capacity are
    // handed on too, with a warning.
    void Rebuild(const cDrawQueue& items, cDrawQueue& queue);
    // All batched meshes in one call, with lighting off.
    void Draw();

    cSharedPtr<cMaterial> batchMaterial;
    // Per list position, the object batched there in the last rebuild; null where nothing was.
    std::vector<cGameObject*> cachedObjects;
    std::vector<uint8_t> vertexData;
    std::vector<uint16_t> indexData;
    cDirectXVertexBuffer vertexBuffer;
    cDirectXIndexBuffer indexBuffer;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    bool useTextureOffset = false;
    // The target object's inverse world matrix.
    cMatrix toTargetSpace;
    // Indices in the index buffer as last uploaded.
    uint32_t uploadedIndexCount = 0;

private:
    // The item's mesh if it can be batched, else null.
    bool IsBatchable(cGameObject* object) const;
    // Writes the item's vertices at the position given; the flags say which elements.
    void WriteVertices(cGameObject* object, uint32_t first, uint32_t n, bool positions, bool normals, bool texCoords,
                       bool colour);
};
