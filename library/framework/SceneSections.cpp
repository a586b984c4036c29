// Section readers shared by the compiled scene and binary 3D scene files.
#include "framework/SceneSections.h"

#include "framework/cLog.h"
#include "framework/cStream.h"

#include <cstdint>
#include <limits>

bool ReadSectionBytes(cStream& stream, uint32_t base, const cSectionEntry& entry, uint32_t recordSize,
                      std::vector<uint8_t>& out, const char* section) {
    out.clear();
    if (entry.count == 0)
        return true;
    // 64-bit sums: a damaged count or offset must not wrap around into a small, plausible range.
    const uint64_t bytes = uint64_t(entry.count) * recordSize;
    const uint64_t start = uint64_t(base) + entry.offset;
    const uint64_t size = stream.GetSize();
    if (start + bytes > size || start > uint64_t(std::numeric_limits<int32_t>::max())) {
        KLOG(kLogError, "Section %s (%u records of %u bytes at offset %u) lies outside the data (%u bytes)\n", section,
             entry.count, recordSize, entry.offset, uint32_t(size));
        return false;
    }
    out.resize(size_t(bytes));
    if (stream.Seek(int32_t(start), cStream::kSeekBegin) != start ||
        stream.Read(out.data(), uint32_t(bytes)) != bytes) {
        KLOG(kLogError, "Section %s could not be read\n", section);
        out.clear();
        return false;
    }
    return true;
}
