// Vertex buffers: formats, growth, locking, selection and the rebuild of dynamic buffers after a reset.
#include "graphics/directx/cDirectXVertexBuffer.h"

#include "framework/cLog.h"
#include "graphics/directx/DirectXGlobals.h"

#include <algorithm>
#include <cstring>
#include <limits>

cDirectXVertexBuffer::cDirectXVertexBuffer(int32_t fvf, const D3DVERTEXELEMENT9* elements, uint32_t elementCount) {
    SetFormat(fvf, elements, elementCount);
}

// The declaration, the list entry and the buffer are released in turn. The cached binding is
// cleared here too, because ReleaseBuffer skips that step when no buffer exists.
cDirectXVertexBuffer::~cDirectXVertexBuffer() {
    if (declaration_)
        declaration_->Release();
    declaration_ = nullptr;
    Unregister(this);
    ReleaseBuffer();
    if (g_boundVertexBuffer == this)
        g_boundVertexBuffer = nullptr;
}

int32_t cDirectXVertexBuffer::ElementSize(int type) {
    return static_cast<int32_t>(plat::DeclTypeSize(type));
}

void cDirectXVertexBuffer::SetFormat(int32_t fvf, const D3DVERTEXELEMENT9* elements, uint32_t elementCount) {
    // Only the format code is compared: a call that keeps the same code, kDeclaration included,
    // changes nothing.
    if (fvf == fvf_)
        return;
    if (declaration_)
        declaration_->Release();
    declaration_ = nullptr;
    elements_.clear();
    if (fvf != kDeclaration) {
        // The FVF stride comes from D3DX; for example, XYZ, DIFFUSE and TEX1 give 12 + 4 + 8 = 24
        // bytes.
        stride_ = static_cast<int32_t>(D3DXGetFVFVertexSize(static_cast<DWORD>(fvf)));
    } else {
        // Everything but the closing element, which is written anew so that a record without one stays bounded.
        // Every element type counts its real size, so vertices with colours or four-float fields keep their layout.
        const uint32_t n =
            elements && elementCount > 0 ? std::min<uint32_t>(elementCount - 1, MAXD3DDECLLENGTH - 1) : 0;
        stride_ = 0;
        // For example, a FLOAT3 position, a D3DCOLOR colour and a FLOAT2 texture coordinate give a
        // stride of 12 + 4 + 8 = 24.
        for (uint32_t i = 0; i < n; ++i) {
            elements_.push_back(elements[i]);
            stride_ += ElementSize(elements[i].Type);
        }
        std::vector<D3DVERTEXELEMENT9> closed = elements_;
        closed.push_back(D3DDECL_END());
        // Without a device the declaration stays null.
        if (g_device)
            g_device->CreateVertexDeclaration(closed.data(), &declaration_);
    }
    fvf_ = fvf;
    // The old buffer's stride no longer fits, so it is dropped and the count falls to 0.
    SetCapacity(0);
}

void cDirectXVertexBuffer::CopyFormat(const cDirectXVertexBuffer& other) {
    if (&other == this)
        return;
    if (declaration_)
        declaration_->Release();
    fvf_ = other.fvf_;
    // The declaration is shared, with one reference added for this object.
    declaration_ = other.declaration_;
    if (declaration_)
        declaration_->AddRef();
    elements_ = other.elements_;
    stride_ = other.stride_;
    SetCapacity(0);
}

void cDirectXVertexBuffer::SetCapacity(uint32_t n) {
    if (n == capacity_)
        return;
    capacity_ = n;
    // Contents are never carried over; growing or shrinking starts from a fresh buffer.
    ReleaseBuffer();
    // The count is clamped, so capacity 0 gives count 0.
    count_ = std::min(count_, n);
    if (n > 0)
        CreateBuffer();
}

void cDirectXVertexBuffer::SetCount(uint32_t n) {
    if (n == count_)
        return;
    if (capacity_ < n)
        SetCapacity(n + n / 10 + 2);
    count_ = n;
}

void cDirectXVertexBuffer::SetDynamic(bool dynamic) {
    if (dynamic == dynamic_)
        return;
    dynamic_ = dynamic;
    if (dynamic)
        Register(this);
    else
        Unregister(this);
    // The buffer in the old pool goes whatever the capacity was.
    ReleaseBuffer();
    capacity_ = 0;
    count_ = 0;
}

uint8_t* cDirectXVertexBuffer::Lock(uint32_t first, uint32_t n) {
    if (first >= count_)
        return nullptr;
    // n 0 means to the end, and longer requests are cut off. With count 10 and first 4, n 0 or n
    // 20 both give 6.
    n = std::min(n ? n : count_, count_ - first);
    if (n == 0)
        return nullptr;
    void* bits = nullptr;
    // Bytes are computed in 64 bits. With stride 24 and first 4, the offset is 96; 6 vertices give
    // 144 bytes.
    const uint64_t offset = uint64_t(first) * uint32_t(stride_), size = uint64_t(n) * uint32_t(stride_);
    if (buffer_ && offset + size <= std::numeric_limits<UINT>::max())
        buffer_->Lock(static_cast<UINT>(offset), static_cast<UINT>(size), &bits, 0);
    if (!bits) {
        KLOG(kLogInfo, "vertex buffer lock failed");
        return nullptr;
    }
    return static_cast<uint8_t*>(bits);
}

void cDirectXVertexBuffer::Unlock() {
    if (buffer_)
        buffer_->Unlock();
}

void cDirectXVertexBuffer::SetData(const void* vertices, uint32_t n) {
    // Starting from a count of 0 makes SetCount run even when n equals the old count. Clearing
    // contentsLost_ marks the data as fresh.
    count_ = 0;
    contentsLost_ = false;
    SetCount(n);
    uint8_t* bits = Lock(0, n);
    // n 0 or a failed lock writes nothing. A null vertices pointer keeps whatever the new buffer
    // holds.
    if (!bits)
        return;
    if (vertices)
        std::memcpy(bits, vertices, size_t(n) * uint32_t(stride_));
    Unlock();
}

void cDirectXVertexBuffer::Select() {
    // g_boundVertexBuffer caches the last buffer bound to stream 0. ReleaseBuffer and the
    // destructor clear it so the next call rebinds.
    if (g_boundVertexBuffer == this || !g_device)
        return;
    g_device->SetStreamSource(0, buffer_, 0, static_cast<UINT>(stride_));
    if (fvf_ == kDeclaration)
        g_device->SetVertexDeclaration(declaration_);
    else
        g_device->SetFVF(static_cast<DWORD>(fvf_));
    g_boundVertexBuffer = this;
}

int32_t cDirectXVertexBuffer::GetElementOffset(uint32_t component) const {
    // The texture-coordinate set number is read from the TEXCOUNT bits: D3DFVF_TEX2 gives set 2,
    // which matches usage index 1.
    const uint32_t texSet = (component & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (fvf_ == kDeclaration) {
        int32_t offset = 0;
        for (const D3DVERTEXELEMENT9& element : elements_) {
            if ((component == D3DFVF_XYZ && element.Usage == D3DDECLUSAGE_POSITION) ||
                (component == D3DFVF_NORMAL && element.Usage == D3DDECLUSAGE_NORMAL) ||
                (texSet > 0 && element.Usage == D3DDECLUSAGE_TEXCOORD && element.UsageIndex == texSet - 1))
                return offset;
            offset += ElementSize(element.Type);
        }
        // With no match, the sum of all element sizes is returned, which is the stride.
        return offset;
    }
    const uint32_t fvf = static_cast<uint32_t>(fvf_);
    int32_t offset = 0;
    if (fvf & D3DFVF_XYZ) {
        if (component == D3DFVF_XYZ)
            return 0;
        offset += 12;
    }
    if (fvf & D3DFVF_NORMAL) {
        if (component == D3DFVF_NORMAL)
            return offset;
        offset += 12;
    }
    if (fvf & D3DFVF_DIFFUSE) {
        if (component == D3DFVF_DIFFUSE)
            return offset;
        offset += 4;
    }
    // Every texture-coordinate set counts 8 bytes here. XYZ, DIFFUSE and TEX2 asked for
    // D3DFVF_TEX2 give 12 + 4 + 8 = 24.
    if (texSet > 0)
        return offset + static_cast<int32_t>(texSet - 1) * 8;
    return offset + static_cast<int32_t>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT) * 8;
}

void cDirectXVertexBuffer::OnLostDevice() {
    ReleaseBuffer();
}

void cDirectXVertexBuffer::OnResetDevice() {
    if (capacity_ > 0 && !buffer_)
        CreateBuffer();
    // A rebuilt buffer has undefined contents, so every reset marks them lost for the owner to
    // refill.
    contentsLost_ = true;
}

void cDirectXVertexBuffer::CreateBuffer() {
    // A negative stride counts as 0, so no buffer is created; sizes past UINT are refused too.
    const uint64_t bytes = uint64_t(capacity_) * uint32_t(std::max(stride_, 0));
    if (!g_device || bytes == 0 || bytes > std::numeric_limits<UINT>::max())
        return;
    // A declaration buffer has no format code of its own.
    const DWORD fvf = fvf_ == kDeclaration ? 0 : static_cast<DWORD>(fvf_);
    // Dynamic buffers live in the default pool, which is why SetDynamic registers them for release
    // and rebuild around resets. Static ones are managed and write-only.
    if (dynamic_)
        g_device->CreateVertexBuffer(static_cast<UINT>(bytes), D3DUSAGE_DYNAMIC, fvf, D3DPOOL_DEFAULT, &buffer_,
                                     nullptr);
    else
        g_device->CreateVertexBuffer(static_cast<UINT>(bytes), D3DUSAGE_WRITEONLY, fvf, D3DPOOL_MANAGED, &buffer_,
                                     nullptr);
}

void cDirectXVertexBuffer::ReleaseBuffer() {
    if (!buffer_)
        return;
    // The device may still hold the old buffer as stream 0: the next Select must reach it.
    if (g_boundVertexBuffer == this)
        g_boundVertexBuffer = nullptr;
    buffer_->Release();
    buffer_ = nullptr;
}
