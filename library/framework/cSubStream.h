// A read-only window onto a range of another stream (the entries of packed resource files).
#pragma once

#include "framework/cStream.h"

class cSubStream : public cStream {
public:
    // The underlying stream is not owned and must outlive the window.
    cSubStream(cStream* stream, uint32_t offset, uint32_t size);
    ~cSubStream() override;

    bool IsEof() override;
    uint32_t GetSize() override;
    // Does nothing: the window is read-only.
    bool SetSize(uint32_t size) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    // Writes nothing.
    uint32_t Write(const void* data, uint32_t count) override;
    // Clamped to the window; kSeekEnd counts from its end.
    uint32_t Seek(int32_t offset, int origin) override;

    uint32_t GetOffset() const { return offset_; }
    uint32_t GetPosition() const { return position_; }

private:
    uint32_t offset_;
    uint32_t position_ = 0;
    uint32_t size_;
    cStream* stream_;
};
