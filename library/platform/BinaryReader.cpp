// The bounded binary reader.
#include "platform/BinaryReader.h"

#include <bit>
#include <cstring>

namespace plat {

// A null data pointer gives an empty reader, so every read fails instead of touching memory.
BinaryReader::BinaryReader(const void* data, size_t size, ByteOrder order)
    : data_(static_cast<const uint8_t*>(data)), size_(data ? size : 0), order_(order) {
}

BinaryReader::BinaryReader(std::span<const uint8_t> bytes, ByteOrder order)
    : BinaryReader(bytes.data(), bytes.size(), order) {
}

const uint8_t* BinaryReader::Take(size_t n) {
    // Once failed, even a zero-byte take fails; comparing n with Left() cannot overflow the way
    // adding to position_ could.
    if (!ok_ || n > Left()) {
        ok_ = false;
        return nullptr;
    }
    const uint8_t* p = data_ + position_;
    position_ += n;
    return p;
}

uint8_t BinaryReader::U8() {
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
}

uint16_t BinaryReader::U16() {
    const uint8_t* p = Take(2);
    if (!p)
        return 0;
    return order_ == ByteOrder::Little ? LoadLe16(p) : LoadBe16(p);
}

uint32_t BinaryReader::U32() {
    const uint8_t* p = Take(4);
    if (!p)
        return 0;
    return order_ == ByteOrder::Little ? LoadLe32(p) : LoadBe32(p);
}

float BinaryReader::F32() {
    // A failed read gives the bit pattern 0, which is 0.0f.
    return std::bit_cast<float>(U32());
}

bool BinaryReader::Read(void* out, size_t n) {
    const uint8_t* p = Take(n);
    if (!p) {
        // The n > 0 guards keep memset and memcpy away from a possibly null out on an empty read.
        if (n > 0)
            std::memset(out, 0, n);
        return false;
    }
    if (n > 0)
        std::memcpy(out, p, n);
    return true;
}

std::span<const uint8_t> BinaryReader::Bytes(size_t n) {
    const uint8_t* p = Take(n);
    return p ? std::span<const uint8_t>(p, n) : std::span<const uint8_t>();
}

std::string BinaryReader::Text(size_t n) {
    // A failed Bytes gives an empty span, so a failed Text is an empty string.
    const std::span<const uint8_t> bytes = Bytes(n);
    return std::string(bytes.begin(), bytes.end());
}

bool BinaryReader::Skip(size_t n) {
    Take(n);
    return ok_;
}

bool BinaryReader::Seek(size_t position) {
    // Seeking to size_ itself is allowed and leaves nothing to read.
    if (!ok_ || position > size_) {
        ok_ = false;
        return false;
    }
    position_ = position;
    return true;
}

uint32_t BinaryReader::Count(size_t itemSize) {
    const uint32_t count = U32();
    // Example: 100 bytes left with itemSize 8 accepts counts up to 12 and fails at 13; dividing
    // avoids the overflow a multiply could cause.
    if (ok_ && itemSize > 0 && count > Left() / itemSize) {
        ok_ = false;
        return 0;
    }
    return count;
}

BinaryReader BinaryReader::Record(size_t size) {
    const uint8_t* p = Take(size);
    if (!p) {
        // The failed reader is empty and keeps this reader's byte order, so everything read
        // through it fails too.
        BinaryReader failed;
        failed.order_ = order_;
        failed.ok_ = false;
        return failed;
    }
    return BinaryReader(p, size, order_);
}

BinaryReader BinaryReader::At(size_t offset, size_t size) const {
    // Checking offset first makes size_ - offset safe, so offset + size is never formed and cannot
    // wrap.
    if (offset > size_ || size > size_ - offset) {
        BinaryReader failed;
        failed.order_ = order_;
        failed.ok_ = false;
        return failed;
    }
    return BinaryReader(data_ + offset, size, order_);
}

} // namespace plat
