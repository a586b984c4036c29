// The bounded reader every binary file format reads through: values in a chosen byte order from bytes in memory,
// each read checked against the bytes left. A failed read zeroes its value and leaves the reader failed, so that
// later reads fail too and a format may read a run of fields and check once.
#pragma once

#include "platform/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace plat {

class BinaryReader {
public:
    BinaryReader() = default;
    BinaryReader(const void* data, size_t size, ByteOrder order = ByteOrder::Little);
    explicit BinaryReader(std::span<const uint8_t> bytes, ByteOrder order = ByteOrder::Little);

    size_t Size() const { return size_; }
    size_t Position() const { return position_; }
    size_t Left() const { return size_ - position_; }
    // False once any read failed.
    bool Ok() const { return ok_; }
    // True when every read succeeded and every byte was read: a record that used exactly its declared size.
    bool Done() const { return ok_ && position_ == size_; }
    // Marks the reader failed: the format found a value it cannot accept.
    void Fail() { ok_ = false; }
    ByteOrder Order() const { return order_; }

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32();
    // Copies n bytes; zeroes them when they are not there.
    bool Read(void* out, size_t n);
    // The next n bytes in place; empty when they are not there.
    std::span<const uint8_t> Bytes(size_t n);
    // A text of n bytes.
    std::string Text(size_t n);
    bool Skip(size_t n);
    // Moves to a position from the start; fails past the end.
    bool Seek(size_t position);

    // A 4-byte count of items taking at least itemSize bytes each; 0, and failed, when they cannot fit in what
    // is left, so that no damaged count becomes a huge allocation.
    uint32_t Count(size_t itemSize);
    // The next size bytes as a reader of their own (a record or a block); this reader moves past them. A record
    // is read through it and then checked with Done().
    BinaryReader Record(size_t size);
    // size bytes at offset from the start as a reader of their own, this reader's position unchanged; a failed,
    // empty reader when they do not lie inside.
    BinaryReader At(size_t offset, size_t size) const;

private:
    // The next n bytes, or null (and failed) when fewer are left.
    const uint8_t* Take(size_t n);

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t position_ = 0;
    ByteOrder order_ = ByteOrder::Little;
    bool ok_ = true;
};

} // namespace plat
