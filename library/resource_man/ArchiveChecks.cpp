// Checked counts and sizes.
#include "resource_man/ArchiveChecks.h"

#include "framework/cLog.h"
#include "framework/cStream.h"

// Seek by 0 from the current position gives the position without moving. A position at or past the
// end gives 0 instead of wrapping around.
uint32_t BytesLeft(cStream& stream) {
    const uint32_t size = stream.GetSize();
    const uint32_t position = stream.Seek(0, cStream::kSeekCurrent);
    return position < size ? size - position : 0;
}

bool ReadUInt32(cStream& stream, uint32_t& value) {
    uint8_t bytes[4];
    if (stream.Read(bytes, 4) != 4) {
        KLOG(kLogError, "value read past the end of the data");
        return false;
    }
    // Assembled byte by byte, so the result does not depend on host byte order: bytes 01 00 00 00
    // give 1.
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

bool ReadCount(cStream& stream, uint32_t itemSize, uint32_t& count) {
    if (!ReadUInt32(stream, count))
        return false;
    // The product is taken in 64 bits, so a count of 0x80000000 with items of 20 bytes cannot wrap
    // to a small number. An itemSize of 0 lets any count pass.
    if (uint64_t(count) * itemSize > BytesLeft(stream)) {
        KLOG(kLogError, "count %u larger than the data left", count);
        return false;
    }
    return true;
}
