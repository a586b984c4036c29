// The stream base: whole reads, chunked copies and the 4-byte writer.
#include "framework/cStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Starts false, so 4-byte values are written in memory order until the flag is set.
bool g_bigEndian = false;

namespace {
// Caps the copy buffer at one mebibyte however large the copy is.
constexpr uint32_t kCopyChunk = 1048576;
}

cStream::~cStream() = default;

// The base never reports the end; a stream that knows its end overrides this.
bool cStream::IsEof() {
    return false;
}

// The seek to the start moves the stream's position, which afterwards rests wherever the read
// stopped.
std::unique_ptr<uint8_t[]> cStream::ReadAll() {
    const uint32_t size = GetSize();
    auto bytes = std::make_unique<uint8_t[]>(size);
    Seek(0, kSeekBegin);
    Read(bytes.get(), size);
    return bytes;
}

void cStream::CopyFrom(cStream& source, uint32_t count) {
    if (count == 0)
        return;
    uint32_t left;
    if (count == kWholeStream) {
        left = source.GetSize();
        source.Seek(0, kSeekBegin);
    } else {
        const uint32_t size = source.GetSize();
        const uint32_t position = source.Seek(0, kSeekCurrent);
        // Example: size 10, position 4, count 100 gives left = min(100, 6) = 6. A position at or
        // past the end gives 0, and the copy returns.
        left = std::min(count, position < size ? size - position : 0u);
    }
    uint32_t chunk = std::min(left, kCopyChunk);
    if (chunk == 0)
        return;
    std::vector<uint8_t> buffer(chunk);
    while (left > 0) {
        const uint32_t got = source.Read(buffer.data(), chunk);
        if (got == 0)
            break;
        Write(buffer.data(), got);
        // The min keeps left from wrapping if a Read reports more bytes than were asked for.
        left -= std::min(got, left);
        chunk = std::min(left, chunk);
    }
}

void cStream::WriteUInt32(uint32_t value) {
    WriteFourBytes(&value);
}

void cStream::WriteFourBytes(const void* value) {
    uint8_t bytes[4];
    std::memcpy(bytes, value, 4);
    if (g_bigEndian)
        std::reverse(bytes, bytes + 4);
    Write(bytes, 4);
}

// The target is computed in 64 bits so offsets cannot overflow. Example: size 100, position 90,
// kSeekCurrent +20 gives 110, clamped to 100; kSeekEnd -150 gives 0. An unknown origin keeps the
// position.
uint32_t cStream::SeekWithin(uint32_t position, uint32_t size, int32_t offset, int origin) {
    int64_t target;
    switch (origin) {
    case kSeekBegin:
        target = offset;
        break;
    case kSeekCurrent:
        target = static_cast<int64_t>(position) + offset;
        break;
    case kSeekEnd:
        target = static_cast<int64_t>(size) + offset;
        break;
    default:
        target = position;
        break;
    }
    return static_cast<uint32_t>(std::clamp<int64_t>(target, 0, size));
}
