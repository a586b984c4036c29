// Index buffers: growth, locking and selection.
#include "graphics/directx/cDirectXIndexBuffer.h"

#include "framework/cLog.h"
#include "graphics/directx/DirectXGlobals.h"

#include <algorithm>
#include <cstring>
#include <limits>

// Clears the shared binding record so it never points at a destroyed buffer, and the next Select
// of any buffer reaches the device.
cDirectXIndexBuffer::~cDirectXIndexBuffer() {
    ReleaseBuffer();
    if (g_boundIndexBuffer == this)
        g_boundIndexBuffer = nullptr;
}

// Capacity counts 16-bit indices, so the byte size is twice n; the bound check keeps that product
// within a UINT. The new capacity is recorded even when no buffer is created.
void cDirectXIndexBuffer::SetCapacity(uint32_t n) {
    if (n == capacity_)
        return;
    capacity_ = n;
    ReleaseBuffer();
    if (n > 0 && g_device && n <= std::numeric_limits<UINT>::max() / 2)
        g_device->CreateIndexBuffer(n * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer_, nullptr);
}

void cDirectXIndexBuffer::SetCount(uint32_t n) {
    if (n == count_)
        return;
    // Grows with slack: a count of 100 asks for 112 indices.
    if (capacity_ < n)
        SetCapacity(n + n / 10 + 2);
    count_ = n;
}

uint16_t* cDirectXIndexBuffer::Lock(uint32_t first, uint32_t n) {
    if (first >= count_)
        return nullptr;
    // A zero count means up to the end: with 10 indices, first 4 and n 0, six are locked.
    n = std::min(n ? n : count_, count_ - first);
    if (n == 0)
        return nullptr;
    void* bits = nullptr;
    // The count never exceeds the capacity, whose byte size fits a UINT.
    if (buffer_ && count_ <= capacity_)
        buffer_->Lock(first * 2, n * 2, &bits, 0);
    if (!bits) {
        KLOG(kLogInfo, "index buffer lock failed");
        return nullptr;
    }
    return static_cast<uint16_t*>(bits);
}

void cDirectXIndexBuffer::Unlock() {
    if (buffer_)
        buffer_->Unlock();
}

void cDirectXIndexBuffer::SetData(const uint16_t* indices, uint32_t n) {
    count_ = 0;
    // The capacity is set to exactly n, without slack; null indices still lock and unlock the
    // range.
    if (n != capacity_)
        SetCapacity(n);
    count_ = n;
    uint16_t* bits = Lock(0, n);
    if (!bits)
        return;
    if (indices)
        std::memcpy(bits, indices, size_t(n) * 2);
    Unlock();
}

void cDirectXIndexBuffer::Select() {
    if (g_boundIndexBuffer == this || !g_device)
        return;
    g_device->SetIndices(buffer_);
    g_boundIndexBuffer = this;
}

void cDirectXIndexBuffer::ReleaseBuffer() {
    if (!buffer_)
        return;
    // The device may still hold the old buffer: the next Select must reach it.
    if (g_boundIndexBuffer == this)
        g_boundIndexBuffer = nullptr;
    buffer_->Release();
    buffer_ = nullptr;
}
