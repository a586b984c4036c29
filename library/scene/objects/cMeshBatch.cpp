// The target object's mesh batch: change tracking per list position, the vertex rewrite into the target's space,
// and the single draw.
#include "scene/objects/cMeshBatch.h"

#include "framework/MathUtils.h"
#include "framework/cLog.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "graphics/mesh/cMaterial.h"
#include "graphics/mesh/cMeshAnimator.h"
#include "scene/core/cGameObject.h"
#include "scene/models/cObjectModel.h"

#include <cstring>

namespace {

// Byte offsets of elements inside one vertex; -1 means the element is absent or does not fit in
// the stride.
struct ElementOffsets {
    int32_t position = -1;
    int32_t normal = -1;
    int32_t diffuse = -1;
    int32_t texCoord = -1;
};

// Where each element sits in a vertex of the buffer's format, -1 where the format has none.
ElementOffsets OffsetsOf(const cDirectXVertexBuffer& buffer) {
    ElementOffsets out;
    const int32_t stride = buffer.GetStride();
    // An element counts only when it lies wholly inside the vertex: three floats take 12 bytes, a
    // texture pair 8, a packed colour 4.
    auto place = [&](uint32_t component, int32_t size) {
        const int32_t offset = buffer.GetElementOffset(component);
        return offset >= 0 && offset + size <= stride ? offset : -1;
    };
    // For declaration buffers no diffuse offset is sought, so it stays -1: as a source, such a
    // buffer gets the object's packed colour, and as the target it gets no colour.
    if (buffer.GetFvf() == cDirectXVertexBuffer::kDeclaration) {
        // Found elements start before the end of the vertex.
        for (auto [component, target] :
             {std::pair{uint32_t(D3DFVF_XYZ), &out.position}, std::pair{uint32_t(D3DFVF_NORMAL), &out.normal},
              std::pair{uint32_t(D3DFVF_TEX1), &out.texCoord}}) {
            const int32_t offset = buffer.GetElementOffset(component);
            *target = offset < stride ? place(component, component == D3DFVF_TEX1 ? 8 : 12) : -1;
        }
        return out;
    }
    const uint32_t fvf = uint32_t(buffer.GetFvf());
    // Position is taken only when the position bits are plain XYZ.
    if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZ)
        out.position = place(D3DFVF_XYZ, 12);
    if (fvf & D3DFVF_NORMAL)
        out.normal = place(D3DFVF_NORMAL, 12);
    if (fvf & D3DFVF_DIFFUSE)
        out.diffuse = place(D3DFVF_DIFFUSE, 4);
    // Any format with one or more texture sets has its first pair used.
    if (((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT) >= 1)
        out.texCoord = place(D3DFVF_TEX1, 8);
    return out;
}

// memcpy reads and writes the floats at any byte alignment.
cVector3 ReadVector(const uint8_t* at) {
    cVector3 v;
    std::memcpy(&v.x, at, 4);
    std::memcpy(&v.y, at + 4, 4);
    std::memcpy(&v.z, at + 8, 4);
    return v;
}

void WriteVector(uint8_t* at, const cVector3& v) {
    std::memcpy(at, &v.x, 4);
    std::memcpy(at + 4, &v.y, 4);
    std::memcpy(at + 8, &v.z, 4);
}

// Null when the object has no model.
cDeviceMeshInstance* MeshOf(cGameObject* object) {
    cObjectModel* model = object->GetModel();
    return model ? model->GetMeshInstance() : nullptr;
}

// Vertices the instance draws: its own copy's count, else the mesh's range.
uint32_t VertexCountOf(const cDeviceMeshInstance& instance) {
    // A vertex copy owned by the instance takes precedence over the shared mesh's count.
    if (const cDirectXVertexBuffer* own = instance.GetOwnVertices())
        return own->GetCount();
    return instance.GetMesh()->vertices.Count();
}

} // namespace

cMeshBatch::cMeshBatch() = default;

cMeshBatch::~cMeshBatch() = default;

void cMeshBatch::SetFormat(int32_t fvf) {
    // Setting the format resets the whole batch: both buffers are sized for kCapacity entries, the
    // memory copies are zeroed, and the cache is cleared, so the next rebuild rewrites every mesh.
    vertexBuffer.SetFormat(fvf, nullptr, 0);
    vertexBuffer.SetCapacity(kCapacity);
    indexBuffer.SetCapacity(kCapacity);
    // The vertex copy is in bytes: with a 24-byte stride, 30000 × 24 = 720000 bytes.
    vertexData.assign(size_t(kCapacity) * size_t(vertexBuffer.GetStride()), 0);
    indexData.assign(kCapacity, 0);
    cachedObjects.clear();
    vertexCount = indexCount = uploadedIndexCount = 0;
}

// Batchable means a mesh, parts and a vertex buffer, a material with at least one layer, and the
// first part's layer 0 texture is the very texture pointer of the material's first layer.
bool cMeshBatch::IsBatchable(cGameObject* object) const {
    cDeviceMeshInstance* instance = MeshOf(object);
    if (!instance || !instance->GetMesh() || instance->GetParts().empty() || !instance->GetVertexBuffer())
        return false;
    if (!batchMaterial || batchMaterial->GetLayers().empty())
        return false;
    cDirectXTexture* texture = batchMaterial->GetLayers().front().GetTexture();
    return texture && instance->GetParts().front().GetLayerTexture(0) == texture;
}

void cMeshBatch::WriteVertices(cGameObject* object, uint32_t first, uint32_t n, bool positions, bool normals,
                               bool texCoords, bool colour) {
    // Called only for items IsBatchable accepted, so the instance and its vertex buffer exist.
    cDeviceMeshInstance& instance = *MeshOf(object);
    const cDirectXVertexBuffer& source = *instance.GetVertexBuffer();
    const ElementOffsets from = OffsetsOf(source);
    const ElementOffsets to = OffsetsOf(vertexBuffer);
    const int32_t sourceStride = source.GetStride();
    const int32_t stride = vertexBuffer.GetStride();

    const cColor& world = object->transform.worldColour;
    const uint32_t packed = PackColorArgb(world.a, world.r, world.g, world.b);
    cMatrix toTarget;
    object->transform.worldMatrix.Multiply(toTarget, toTargetSpace);
    cMatrix rotation = toTarget;
    // With the translation removed, normals are only rotated and scaled, not moved.
    rotation.m[3][0] = rotation.m[3][1] = rotation.m[3][2] = 0.0f;

    cMeshPart& part = instance.GetParts().front();
    cMeshAnimator* animator = instance.GetAnimator();
    // The animator is applied before the part's texture offset is read below.
    if (animator)
        animator->Apply(part.GetMaterial() ? part.GetMaterial()->GetShaderEffect() : nullptr);
    float du = 0.0f, dv = 0.0f;
    // The offset is added only for texture animations or when the target's "texture_update" is
    // set.
    if ((animator && animator->IsTextureAnimation()) || useTextureOffset) {
        const cVector3 offset = part.GetTextureOffset();
        du = offset.x;
        dv = offset.y;
    }

    // If the lock gives no data, positions and normals keep what the slot held, colour gets the
    // object's packed world colour, and texture pairs are written as (0, 0).
    const uint8_t* src = instance.LockVertices();
    for (uint32_t i = 0; i < n; ++i) {
        // Destination slots start at first, which Rebuild has checked against the capacity.
        uint8_t* out = vertexData.data() + size_t(first + i) * size_t(stride);
        const uint8_t* in = src ? src + size_t(i) * size_t(sourceStride) : nullptr;
        if (to.position >= 0 && positions && in && from.position >= 0) {
            cVector3 p;
            TransformPoint(p, ReadVector(in + from.position), toTarget);
            WriteVector(out + to.position, p);
        }
        if (to.normal >= 0 && normals && in && from.normal >= 0) {
            cVector3 p;
            TransformPoint(p, ReadVector(in + from.normal), rotation);
            WriteVector(out + to.normal, p);
        }
        if (to.diffuse >= 0 && colour) {
            if (in && from.diffuse >= 0)
                std::memcpy(out + to.diffuse, in + from.diffuse, 4);
            else
                std::memcpy(out + to.diffuse, &packed, 4);
        }
        if (to.texCoord >= 0 && texCoords) {
            float uv[2] = {0.0f, 0.0f};
            if (in && from.texCoord >= 0) {
                std::memcpy(uv, in + from.texCoord, 8);
                uv[0] += du;
                uv[1] += dv;
            }
            std::memcpy(out + to.texCoord, uv, 8);
        }
    }
    if (src)
        instance.UnlockVertices();
}

void cMeshBatch::Rebuild(const cDrawQueue& items, cDrawQueue& queue) {
    vertexCount = 0;
    indexCount = 0;
    // Resizing keeps the entries for the positions that remain; when the list shrinks, entries
    // past its end are dropped.
    cachedObjects.resize(items.size(), nullptr);
    const size_t vertexCapacity =
        vertexBuffer.GetStride() > 0 ? vertexData.size() / size_t(vertexBuffer.GetStride()) : 0;
    const size_t indexCapacity = indexData.size();
    uint32_t baseVertex = 0;
    bool rebuilt = false;
    bool listChanged = false;
    bool indicesChanged = false;
    bool overflow = false;

    for (size_t i = 0; i < items.size(); ++i) {
        cGameObject* object = items[i].object;
        // Nearly transparent items are neither batched nor queued, so they are not drawn at all
        // this frame.
        if (object->transform.worldColour.a < 0.0001f) {
            // A slot that held a mesh and holds none now shifts everything behind it.
            listChanged = listChanged || cachedObjects[i] != nullptr;
            cachedObjects[i] = nullptr;
            continue;
        }
        bool batchable = IsBatchable(object);
        cDeviceMeshInstance* instance = batchable ? MeshOf(object) : nullptr;
        const uint32_t n = instance ? VertexCountOf(*instance) : 0;
        uint16_t* sourceIndices = nullptr;
        uint32_t indices = 0;
        if (batchable) {
            indices = instance->GetMesh()->indices.Count();
            // With 29000 vertices in the batch, a 2000-vertex mesh gives 31000 > 30000 and is
            // queued alone; the loop goes on, so smaller later meshes may still fit.
            if (vertexCount + n > vertexCapacity || indexCount + indices > indexCapacity) {
                overflow = true;
                batchable = false;
            }
        }
        if (!batchable) {
            listChanged = listChanged || cachedObjects[i] != nullptr;
            cachedObjects[i] = nullptr;
            // Items that cannot be batched keep their sorted order in the scene's queue.
            queue.push_back(items[i]);
            continue;
        }
        // A mesh is rewritten in full when its slot held another object or any earlier slot
        // changed, since its vertices now start at another offset; once set, listChanged stays
        // true for the rest of the list.
        const bool changed = cachedObjects[i] != object || listChanged;
        listChanged = listChanged || changed;
        cachedObjects[i] = object;

        const uint8_t bits = instance->GetChangedChannels();
        const bool moved = object->transform.worldMatrixChanged;
        // A move rewrites positions and normals only; texture pairs follow the texture-coordinate
        // change bit, and colour follows a world colour change.
        const bool positions = changed || moved || (bits & cMeshInstance::kChangedPositions);
        const bool normals = changed || moved || (bits & cMeshInstance::kChangedNormals);
        const bool texCoords = changed || (bits & cMeshInstance::kChangedTexCoords);
        const bool colour = changed || object->transform.worldColourChanged;
        if (positions || normals || texCoords || colour) {
            // The change flags are cleared only when this batch writes the mesh.
            object->transform.worldMatrixChanged = false;
            object->transform.worldColourChanged = false;
            instance->SetChangedChannels(0);
            rebuilt = true;
            WriteVertices(object, vertexCount, n, positions, normals, texCoords, colour);
        }
        // The count advances even when nothing was written, so unchanged meshes keep their data at
        // the same offsets.
        vertexCount += n;

        sourceIndices = instance->LockIndices();
        for (uint32_t k = 0; k < indices; ++k) {
            // An index past the mesh's vertices would reach another mesh's: it is drawn as the first vertex.
            const uint16_t local = sourceIndices ? sourceIndices[k] : 0;
            // Indices are rebased onto the mesh's first batched vertex: with baseVertex 100 and n
            // 40, index 5 becomes 105 and index 50 becomes 100. With at most 30000 vertices, the
            // sum fits in 16 bits.
            const uint16_t value = uint16_t(baseVertex + (local < n ? local : 0));
            uint16_t& slot = indexData[indexCount + k];
            // Any index differing from the last upload marks the index buffer for upload.
            indicesChanged = indicesChanged || slot != value;
            slot = value;
        }
        if (sourceIndices)
            instance->UnlockIndices();
        indexCount += indices;
        baseVertex += n;
    }
    if (overflow)
        KLOG(kLogWarning, "Mesh batch full (%u vertices, %u indices): the other meshes are drawn on their own\n",
             kCapacity, kCapacity);
    // When any mesh was rewritten, the whole used vertex range is uploaded.
    if (rebuilt && vertexCount > 0)
        vertexBuffer.SetData(vertexData.data(), vertexCount);
    // Indices are uploaded when their values or their count changed; an empty batch uploads
    // nothing, and Draw then returns early.
    if ((indicesChanged || indexCount != uploadedIndexCount) && indexCount > 0) {
        indexBuffer.SetData(indexData.data(), indexCount);
    }
    uploadedIndexCount = indexCount;
}

void cMeshBatch::Draw() {
    // Nothing is drawn when no mesh was batched or no material is set.
    if (indexCount == 0 || !batchMaterial)
        return;
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    const bool lighting = graphics->IsLightingEnabled();
    graphics->EnableLighting(false);
    indexBuffer.Select();
    vertexBuffer.Select();
    batchMaterial->Apply();
    // The triangle count is indexCount / 3, so the indices are drawn as a triangle list.
    graphics->DrawIndexed(int(vertexCount), int(indexCount / 3));
    batchMaterial->Finish();
    // Lighting is restored to the state it had before the batch.
    graphics->EnableLighting(lighting);
}
