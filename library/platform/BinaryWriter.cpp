// The binary writer.
#include "platform/BinaryWriter.h"

#include <bit>
#include <cstring>

namespace plat {

void BinaryWriter::U16(uint16_t value) {
    if (order_ == ByteOrder::Little) {
        bytes_.push_back(static_cast<uint8_t>(value));
        bytes_.push_back(static_cast<uint8_t>(value >> 8));
    } else {
        bytes_.push_back(static_cast<uint8_t>(value >> 8));
        bytes_.push_back(static_cast<uint8_t>(value));
    }
}

void BinaryWriter::U32(uint32_t value) {
    // The 4 bytes are added first so that U32At's bounds check passes and fills them in the
    // writer's order.
    bytes_.resize(bytes_.size() + 4);
    U32At(bytes_.size() - 4, value);
}

void BinaryWriter::Append(const void* data, size_t size) {
    // An empty append returns early, so a null data pointer never reaches memcpy.
    if (size == 0)
        return;
    const size_t at = bytes_.size();
    bytes_.resize(at + size);
    std::memcpy(bytes_.data() + at, data, size);
}

void BinaryWriter::F32(float value) {
    U32(std::bit_cast<uint32_t>(value));
}

void BinaryWriter::U32At(size_t offset, uint32_t value) {
    // An offset without 4 written bytes after it is ignored; the subtraction form avoids the
    // overflow offset + 4 could cause.
    if (offset > bytes_.size() || bytes_.size() - offset < 4)
        return;
    if (order_ == ByteOrder::Little)
        StoreLe32(bytes_.data() + offset, value);
    else
        StoreBe32(bytes_.data() + offset, value);
}

} // namespace plat
