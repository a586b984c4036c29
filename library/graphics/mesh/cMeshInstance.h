// A reference to one mesh of a "gscene" resource, as drawables hold it: the vertex and index ranges it draws, one
// part per draw range with its material, and the animator of an animated mesh.
#pragma once

#include "framework/cSharedPtr.h"
#include "graphics/mesh/GSceneRecords.h"
#include "graphics/mesh/cMeshPart.h"
#include "resource_man/cResourceHandle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cDirectXIndexBuffer;
class cDirectXShaderEffect;
class cDirectXVertexBuffer;
class cGSceneData;
class cMeshAnimator;

class cMeshInstance {
public:
    // Vertex channels an animator rewrote last.
    enum { kChangedPositions = 1, kChangedNormals = 2, kChangedTexCoords = 4, kChangedAll = 255 };

    cMeshInstance();
    explicit cMeshInstance(const std::string& name);
    // Shares the mesh, its buffers and the parts' materials; the animator is cloned. A clone that rewrites
    // vertices gets its own copy of them, so the copy never writes into the source's.
    cMeshInstance(const cMeshInstance& other);
    cMeshInstance& operator=(const cMeshInstance& other) { return Assign(other); }
    virtual ~cMeshInstance();

    // As the copy, and an own vertex copy the target had is replaced by a fresh copy of the new mesh's vertices.
    cMeshInstance& Assign(const cMeshInstance& other);

    // Binds the mesh named "file.mesh" (a name without "." names the mesh "dummy" of that file). An empty name,
    // a missing file or a missing mesh leave no mesh (and nothing to draw).
    void SetMesh(const std::string& name);
    // Every part's material takes the handle's "fx" resource as its shader (none for an empty handle).
    void SetShader(const cResourceHandle& effect);
    // The first part's shader effect when shaders are in use; else null.
    cDirectXShaderEffect* GetShaderEffect() const;
    // Texture coordinates changed: every part's texture offset.
    void SetTextureOffset(float u, float v);

    // The vertices drawn (the whole own copy, else the mesh's range of the scene's buffer) and the mesh's
    // indices; null without a mesh or when the lock fails.
    uint8_t* LockVertices();
    void UnlockVertices();
    uint16_t* LockIndices();
    void UnlockIndices();

    // The instance's own copy of the mesh's vertices, made on first call; the instance draws from it.
    cDirectXVertexBuffer* CreateOwnVertices();
    // Draws from the scene's shared buffer again; the own copy stays allocated.
    void UseSharedVertices();

    // Replaces (deleting the previous one) or deletes the animator.
    void SetAnimator(std::unique_ptr<cMeshAnimator> animator);
    void DeleteAnimator();
    cMeshAnimator* GetAnimator() const { return animator_.get(); }

    const cGSceneMesh* GetMesh() const { return mesh_; }
    const cGSceneData* GetSceneData() const { return mesh_ ? mesh_->owner : nullptr; }
    cDirectXVertexBuffer* GetVertexBuffer() const { return vertexBuffer_; }
    cDirectXIndexBuffer* GetIndexBuffer() const { return indexBuffer_; }
    cDirectXVertexBuffer* GetOwnVertices() const { return ownVertices_.Get(); }
    uint32_t GetFirstVertex() const { return firstVertex_; }
    uint32_t GetVertexEnd() const { return vertexEnd_; }
    std::vector<cMeshPart>& GetParts() { return parts_; }
    const std::vector<cMeshPart>& GetParts() const { return parts_; }
    uint8_t GetChangedChannels() const { return changedChannels_; }
    void SetChangedChannels(uint8_t channels) { changedChannels_ = channels; }

protected:
    // Takes the other's mesh, ranges, buffers, scene reference, parts and cloned animator.
    void CopyFrom(const cMeshInstance& other);
    // Without a mesh nothing is drawn.
    void ClearMesh();

    cResourceHandle scene_;
    const cGSceneMesh* mesh_ = nullptr;
    cSharedPtr<cDirectXVertexBuffer> ownVertices_;
    uint32_t firstVertex_ = 0;
    uint32_t vertexEnd_ = 0;
    cDirectXVertexBuffer* vertexBuffer_ = nullptr;
    cDirectXIndexBuffer* indexBuffer_ = nullptr;
    std::vector<cMeshPart> parts_;
    std::unique_ptr<cMeshAnimator> animator_;
    uint8_t changedChannels_ = kChangedAll;
};
