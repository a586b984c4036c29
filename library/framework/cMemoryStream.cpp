// The growable in-memory stream.
#include "framework/cMemoryStream.h"

#include <algorithm>
#include <cstring>

cMemoryStream::cMemoryStream() = default;

// Constructs the base explicitly, then copies through operator=, which starts from the empty
// default members.
cMemoryStream::cMemoryStream(const cMemoryStream& other) : cStream() {
    *this = other;
}

cMemoryStream::cMemoryStream(cStream& source) {
    AssignFrom(source);
}

cMemoryStream& cMemoryStream::operator=(const cMemoryStream& other) {
    if (this == &other)
        return *this;
    // Freeing first makes the new capacity exactly other's size rather than its capacity; an empty
    // source leaves no buffer at all.
    Resize(0);
    if (other.size_ > 0) {
        Resize(other.size_);
        std::memcpy(buffer_.get(), other.buffer_.get(), other.size_);
        size_ = other.size_;
    }
    // The min keeps position no greater than size, the rule that Read and Write subtract on.
    position_ = std::min(other.position_, size_);
    return *this;
}

cMemoryStream& cMemoryStream::operator=(cStream& source) {
    if (this != &source)
        AssignFrom(source);
    return *this;
}

cMemoryStream::~cMemoryStream() = default;

void cMemoryStream::AssignFrom(cStream& source) {
    const uint32_t size = source.GetSize();
    Resize(0);
    if (size == 0)
        return;
    Resize(size);
    // Read starts at the source's current position, so the source is rewound first.
    source.Seek(0, kSeekBegin);
    // A source that delivers less than it claims leaves a shorter stream, never unread bytes.
    size_ = source.Read(buffer_.get(), size);
    position_ = 0;
}

bool cMemoryStream::IsEof() {
    return position_ == size_;
}

uint32_t cMemoryStream::GetSize() {
    return size_;
}

void cMemoryStream::Reserve(uint32_t size) {
    if (capacity_ >= size)
        return;
    // Growth is at least by half: capacity 100 asked for 120 becomes 150, asked for 200 becomes
    // 200. From capacity 0 it becomes exactly size, and the cap keeps the sum inside 32 bits.
    const uint64_t grown = static_cast<uint64_t>(capacity_) + capacity_ / 2;
    const uint32_t capacity = static_cast<uint32_t>(std::max<uint64_t>(std::min<uint64_t>(grown, 0xFFFFFFFFu), size));
    auto buffer = std::make_unique<uint8_t[]>(capacity);
    // Only the live bytes are copied. make_unique value-initialises the array, so bytes past the
    // old size start as zero.
    if (size_ > 0)
        std::memcpy(buffer.get(), buffer_.get(), size_);
    buffer_ = std::move(buffer);
    capacity_ = capacity;
}

bool cMemoryStream::SetSize(uint32_t size) {
    Reserve(size);
    // Bytes between the old and the new end may hold what an earlier, longer content left there.
    if (size > size_)
        std::memset(buffer_.get() + size_, 0, size - size_);
    size_ = size;
    // Shrinking pulls the position back to the new end.
    position_ = std::min(position_, size_);
    return true;
}

void cMemoryStream::Resize(uint32_t capacity) {
    if (capacity == 0) {
        buffer_.reset();
    } else {
        // Unlike Reserve this may shrink and takes the exact capacity; it copies only as many old
        // bytes as fit.
        auto buffer = std::make_unique<uint8_t[]>(capacity);
        if (buffer_)
            std::memcpy(buffer.get(), buffer_.get(), std::min(capacity, capacity_));
        buffer_ = std::move(buffer);
    }
    capacity_ = capacity;
    size_ = std::min(size_, capacity_);
    position_ = std::min(position_, size_);
}

uint32_t cMemoryStream::Read(void* buffer, uint32_t count) {
    // Because the position never passes the size, this does not wrap. At the end n is 0 and
    // nothing is copied.
    const uint32_t n = std::min(count, size_ - position_);
    if (n > 0) {
        std::memcpy(buffer, buffer_.get() + position_, n);
        position_ += n;
    }
    return n;
}

uint32_t cMemoryStream::Write(const void* data, uint32_t count) {
    if (count == 0)
        return 0;
    // A write that would pass 4 GiB is cut at the largest size the stream can hold.
    count = std::min<uint32_t>(count, 0xFFFFFFFFu - position_);
    // The stream grows only when the write runs past the end; overwriting inside keeps the size.
    // For example, size 10, position 8 and count 5 reserve 13 and give size 13.
    if (count > size_ - position_) {
        Reserve(position_ + count);
        size_ = position_ + count;
    }
    std::memcpy(buffer_.get() + position_, data, count);
    position_ += count;
    return count;
}

uint32_t cMemoryStream::Seek(int32_t offset, int origin) {
    position_ = SeekWithin(position_, size_, offset, origin);
    return position_;
}

void cMemoryStream::CopyFrom(cStream& source, uint32_t count) {
    if (&source == this)
        return;
    uint32_t n;
    // kWholeStream takes the whole source from its start, whatever its position. Otherwise copying
    // starts at the source's current position and yields nothing when that is at or past its end.
    if (count == kWholeStream) {
        n = source.GetSize();
        source.Seek(0, kSeekBegin);
    } else {
        const uint32_t size = source.GetSize();
        const uint32_t position = source.Seek(0, kSeekCurrent);
        n = std::min(count, position < size ? size - position : 0u);
    }
    n = std::min<uint32_t>(n, 0xFFFFFFFFu - position_);
    if (n == 0)
        return;
    Reserve(position_ + n);
    // A short read advances only by what arrived. The max keeps a copy into the middle from
    // shrinking the stream.
    const uint32_t got = source.Read(buffer_.get() + position_, n);
    position_ += got;
    size_ = std::max(size_, position_);
}
