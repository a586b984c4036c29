// Whole-buffer zlib compression with the plain size in front.
#include "resource_man/cZlibArchiver.h"

#include "framework/BinaryArchive.h"
#include "framework/cLog.h"

#include <zlib.h>

#include <cstdint>

namespace {

// Room the compressed form gets beyond the plain size.
constexpr uint32_t kCompressSlack = 1000;
// Deflate cannot expand by more than this ratio, so a larger stored size is damage; the absolute cap keeps a
// damaged large entry from asking for a huge buffer anyway.
constexpr uint64_t kMaxInflateRatio = 1032;
constexpr uint64_t kMaxPlainSize = 1ull << 30;

} // namespace

std::string cZlibArchiver::GetName() const {
    return "Zlib";
}

bool cZlibArchiver::Compress(cStream& source, cMemoryStream& target) {
    cMemoryStream plain(source);
    const uint32_t size = plain.GetSize();
    if (size > UINT32_MAX - kCompressSlack) {
        KLOG(kLogError, "zlib compression failed");
        return false;
    }
    target.SetSize(size + kCompressSlack);
    target.Seek(0, cStream::kSeekBegin);
    WriteInt32(target, static_cast<int32_t>(size));
    source.Seek(0, cStream::kSeekBegin);

    uLongf packedLength = target.GetSize() - 4;
    if (compress(target.GetData() + 4, &packedLength, plain.GetData(), size) != Z_OK) {
        target.SetSize(0);
        KLOG(kLogError, "zlib compression failed");
        return false;
    }
    target.SetSize(4 + static_cast<uint32_t>(packedLength));
    target.Seek(0, cStream::kSeekEnd);
    return true;
}

bool cZlibArchiver::Decompress(cStream& source, cMemoryStream& target) {
    cMemoryStream packed(source);
    const uint32_t packedSize = packed.GetSize();
    if (packedSize == 0)
        return false;
    target.SetSize(0);
    source.Seek(0, cStream::kSeekBegin);

    bool ok = packedSize > 4;
    uint32_t plainSize = 0;
    if (ok) {
        const uint8_t* bytes = packed.GetData();
        plainSize = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                    static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
        ok = plainSize <= kMaxPlainSize && plainSize <= (packedSize - 4) * kMaxInflateRatio;
    }
    if (ok) {
        target.SetSize(plainSize);
        uLongf plainLength = plainSize;
        ok = uncompress(target.GetData(), &plainLength, packed.GetData() + 4, packedSize - 4) == Z_OK &&
             plainLength == plainSize;
    }
    if (!ok) {
        target.SetSize(0);
        KLOG(kLogError, "zlib uncompression failed");
        return false;
    }
    target.Seek(0, cStream::kSeekBegin);
    return true;
}
