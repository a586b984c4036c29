// A 16-bit index buffer in the managed pool (it survives device resets without help).
#pragma once

#include "graphics/directx/cDirectXDeviceObject.h"
#include "platform/d3d9/d3d9.h"

#include <cstdint>

class cDirectXIndexBuffer : public cDirectXDeviceObject {
public:
    cDirectXIndexBuffer() = default;
    ~cDirectXIndexBuffer() override;

    // A new buffer of n indices (contents are not kept); the count stays.
    void SetCapacity(uint32_t n);
    // Grows to n + n/10 + 2 when the capacity is below n.
    void SetCount(uint32_t n);
    // Indices first .. first + n - 1 (n 0 = to the end); null when first is past the count or the lock fails.
    uint16_t* Lock(uint32_t first, uint32_t n);
    void Unlock();
    // Replaces the contents by n indices; the buffer is made exactly n long unless it is already.
    void SetData(const uint16_t* indices, uint32_t n);
    // Makes this the device's index buffer, unless it is already.
    void Select();

    IDirect3DIndexBuffer9* GetBuffer() const { return buffer_; }
    uint32_t GetCount() const { return count_; }
    uint32_t GetCapacity() const { return capacity_; }

private:
    void ReleaseBuffer();

    IDirect3DIndexBuffer9* buffer_ = nullptr;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
};
