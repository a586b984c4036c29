// A vertex buffer of the engine: its vertex format (a flexible-vertex-format code or a vertex declaration), the
// vertices in use and the capacity, in the managed pool or, when dynamic, in the default pool with a rebuild
// after every device reset.
#pragma once

#include "graphics/directx/cDirectXDeviceObject.h"
#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <vector>

class cDirectXVertexBuffer : public cDirectXDeviceObject {
public:
    // The format code of a buffer described by a vertex declaration.
    static constexpr int32_t kDeclaration = -1;

    cDirectXVertexBuffer() = default;
    // Empty, then SetFormat.
    cDirectXVertexBuffer(int32_t fvf, const D3DVERTEXELEMENT9* elements, uint32_t elementCount);
    ~cDirectXVertexBuffer() override;

    // Nothing when the code is the current one (a second declaration after one is ignored too); else the old
    // declaration goes, the stride follows the new format and the capacity drops to 0. elementCount counts the
    // closing element.
    void SetFormat(int32_t fvf, const D3DVERTEXELEMENT9* elements, uint32_t elementCount);
    // Takes the other buffer's format (sharing its declaration); the capacity drops to 0.
    void CopyFormat(const cDirectXVertexBuffer& other);
    // A new Direct3D buffer of n vertices (contents are not kept); the count is cut to n.
    void SetCapacity(uint32_t n);
    // Grows to n + n/10 + 2 when the capacity is below n; the caller fills the vertices.
    void SetCount(uint32_t n);
    // Moves the buffer between the managed pool and the default pool (registered for resets); the capacity drops
    // to 0, so the owner sets it again in the new pool.
    void SetDynamic(bool dynamic);

    // Vertices first .. first + n - 1 (n 0 = to the end); null when first is past the count or the lock fails.
    uint8_t* Lock(uint32_t first, uint32_t n);
    void Unlock();
    // Replaces the contents by n vertices of the buffer's stride; clears the contents-lost flag.
    void SetData(const void* vertices, uint32_t n);
    // Makes this stream 0 with its format, unless it is selected already.
    void Select();
    // Where a vertex component (D3DFVF_XYZ, D3DFVF_NORMAL, D3DFVF_DIFFUSE or a texture count field k, meaning set
    // k - 1) starts in a vertex; the vertex size up to the texture sets when nothing matches.
    int32_t GetElementOffset(uint32_t component) const;

    void OnLostDevice() override;
    void OnResetDevice() override;

    IDirect3DVertexBuffer9* GetBuffer() const { return buffer_; }
    IDirect3DVertexDeclaration9* GetDeclaration() const { return declaration_; }
    uint32_t GetCount() const { return count_; }
    uint32_t GetCapacity() const { return capacity_; }
    int32_t GetStride() const { return stride_; }
    int32_t GetFvf() const { return fvf_; }
    bool IsDynamic() const { return dynamic_; }
    // Set by a reset (the default-pool contents are gone), cleared by SetData; owners that fill the buffer
    // themselves test it to upload again.
    bool IsContentsLost() const { return contentsLost_; }
    // For owners that write the buffer through Lock: their contents are back.
    void ClearContentsLost() { contentsLost_ = false; }

    // Bytes of one element of a declaration type; 0 for types the engine does not use.
    static int32_t ElementSize(int type);

private:
    void CreateBuffer();
    void ReleaseBuffer();

    IDirect3DVertexBuffer9* buffer_ = nullptr;
    IDirect3DVertexDeclaration9* declaration_ = nullptr;
    std::vector<D3DVERTEXELEMENT9> elements_; // the declaration's elements up to the closing one
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
    int32_t stride_ = 0;
    int32_t fvf_ = 0;
    bool dynamic_ = false;
    bool contentsLost_ = false;
};
