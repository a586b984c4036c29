// A growable in-memory stream: reads consume its bytes from the position, writes grow it.
#pragma once

#include "framework/cStream.h"

class cMemoryStream : public cStream {
public:
    cMemoryStream();
    // A copy of the bytes and of the position.
    cMemoryStream(const cMemoryStream& other);
    // The whole source, read from its start; position 0.
    explicit cMemoryStream(cStream& source);
    cMemoryStream& operator=(const cMemoryStream& other);
    cMemoryStream& operator=(cStream& source);
    ~cMemoryStream() override;

    bool IsEof() override;
    uint32_t GetSize() override;
    // Grows the capacity to at least size (by half the capacity at least) and sets the size; new bytes are zero.
    bool SetSize(uint32_t size) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* data, uint32_t count) override;
    // Clamped to 0..size; kSeekEnd counts from the size; an unknown origin leaves the position.
    uint32_t Seek(int32_t offset, int origin) override;
    // Reads straight into the buffer at the position, in one step; the size follows what was read.
    void CopyFrom(cStream& source, uint32_t count) override;
    // Reallocates to exactly this capacity (0 frees the buffer); size and position are cut to fit.
    virtual void Resize(uint32_t capacity);

    uint8_t* GetData() { return buffer_.get(); }
    const uint8_t* GetData() const { return buffer_.get(); }
    uint32_t GetCapacity() const { return capacity_; }
    uint32_t GetPosition() const { return position_; }

private:
    void AssignFrom(cStream& source);
    // Makes room for size bytes without touching the size.
    void Reserve(uint32_t size);

    uint32_t position_ = 0;
    std::unique_ptr<uint8_t[]> buffer_;
    uint32_t capacity_ = 0;
    uint32_t size_ = 0;
};
