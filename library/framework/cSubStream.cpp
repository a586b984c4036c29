// Read-only windows onto other streams.
#include "framework/cSubStream.h"

#include <algorithm>

cSubStream::cSubStream(cStream* stream, uint32_t offset, uint32_t size)
    : offset_(offset), size_(size), stream_(stream) {
}

cSubStream::~cSubStream() = default;

bool cSubStream::IsEof() {
    return position_ == size_;
}

uint32_t cSubStream::GetSize() {
    return size_;
}

bool cSubStream::SetSize(uint32_t) {
    return false;
}

uint32_t cSubStream::Read(void* buffer, uint32_t count) {
    const uint32_t n = std::min(count, size_ - position_);
    if (n == 0 || !stream_)
        return 0;
    const uint64_t start = static_cast<uint64_t>(offset_) + position_;
    // A window that lies past the end of its stream (a damaged pack) reads nothing rather than other bytes.
    if (start > 0x7FFFFFFF || stream_->Seek(static_cast<int32_t>(start), kSeekBegin) != start)
        return 0;
    const uint32_t got = std::min(stream_->Read(buffer, n), n);
    position_ += got;
    return got;
}

uint32_t cSubStream::Write(const void*, uint32_t) {
    return 0;
}

uint32_t cSubStream::Seek(int32_t offset, int origin) {
    position_ = SeekWithin(position_, size_, offset, origin);
    return position_;
}
