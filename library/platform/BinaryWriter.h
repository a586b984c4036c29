// The writer every binary file format writes through: values in a chosen byte order appended to bytes in memory,
// and stores into what was written (counts and offsets known only later).
#pragma once

#include "platform/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

class BinaryWriter {
public:
    explicit BinaryWriter(ByteOrder order = ByteOrder::Little) : order_(order) {}

    void U8(uint8_t value) { bytes_.push_back(value); }
    void U16(uint16_t value);
    void U32(uint32_t value);
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value);
    void Bytes(std::span<const uint8_t> bytes) { Append(bytes.data(), bytes.size()); }
    void Text(std::string_view text) { Append(text.data(), text.size()); }
    // Overwrites the 4 bytes at offset (already written) with a value in the writer's order.
    void U32At(size_t offset, uint32_t value);

    size_t Size() const { return bytes_.size(); }
    ByteOrder Order() const { return order_; }
    const std::vector<uint8_t>& Data() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    // Grows the buffer and copies in: a range insert at the end of an empty vector makes GCC 12's optimiser warn
    // of an overflow that cannot happen.
    void Append(const void* data, size_t size);

    std::vector<uint8_t> bytes_;
    ByteOrder order_;
};

} // namespace plat
