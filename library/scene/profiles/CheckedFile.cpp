// Checksum framing of save files and their replacement in one step.
#include "scene/profiles/CheckedFile.h"

#include "framework/BinaryArchive.h"
#include "framework/SavedFiles.h"
#include "framework/cFileStream.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cLog.h"
#include "platform/File.h"

#include <algorithm>

namespace {

// The two 32-bit words in front of the payload, length then checksum: ReadChecked needs at least
// this many bytes, and WriteCheckedFile adds it to the size it announces, so a 10-byte payload
// makes an 18-byte file.
constexpr uint32_t kFramingSize = 8;

} // namespace

void WriteChecked(cMemoryStream& payload, cStream& out) {
    const uint32_t length = payload.GetSize();
    // The checksum covers only the payload bytes, not the length word, so ReadChecked can test it
    // only after copying exactly length bytes.
    const uint32_t checksum = Adler32(payload.GetData(), length);
    out.WriteUInt32(length);
    out.WriteUInt32(checksum);
    // An empty payload still gets its full 8-byte framing, with the checksum taken over no bytes.
    if (length > 0)
        out.Write(payload.GetData(), length);
}

bool ReadChecked(cStream& in, cMemoryStream& payload) {
    // The payload is emptied first, so the early failure below leaves it empty just as the later
    // ones do.
    payload.SetSize(0);
    payload.Seek(0, cStream::kSeekBegin);
    if (BytesLeft(in) < kFramingSize) {
        KLOG(kLogError, "Save file too short for its framing");
        return false;
    }
    uint32_t length = 0;
    uint32_t checksum = 0;
    // Same order as WriteChecked writes them: length, then checksum.
    ReadUInt32(in, length);
    ReadUInt32(in, checksum);
    // Only what the input holds is copied: a stored length past its end is a cut file, not a size to allocate.
    const uint32_t available = std::min(length, BytesLeft(in));
    payload.CopyFrom(in, available);
    // For example, a stored length of 100 with 60 bytes left copies 60, and 60 != 100 fails here.
    if (payload.GetSize() != length) {
        KLOG(kLogError, "Save file cut short: %u of %u bytes", payload.GetSize(), length);
        payload.SetSize(0);
        return false;
    }
    if (Adler32(payload.GetData(), length) != checksum) {
        KLOG(kLogError, "Save file damaged: checksum mismatch");
        payload.SetSize(0);
        return false;
    }
    // Rewound so the body reader starts at the payload's first byte.
    payload.Seek(0, cStream::kSeekBegin);
    return true;
}

bool WriteCheckedFile(const std::string& path, cMemoryStream& payload) {
    return SaveFileWhole(path, kFramingSize + payload.GetSize(),
                         [&payload](cStream& out) { WriteChecked(payload, out); });
}

bool CopyFileSafely(const std::string& from, const std::string& to) {
    cFileStream source(from, 3, 2, 2);
    if (!source.HasFile())
        return false;
    cMemoryStream bytes(source);
    if (bytes.GetSize() != source.GetSize()) {
        KLOG(kLogError, "Could not read %s whole", plat::ToNativePath(from).c_str());
        return false;
    }
    // The bytes are copied unchanged, so a framed source stays framed; the target goes through the
    // same whole-file write as WriteCheckedFile.
    return SaveFileWhole(to, bytes.GetSize(), [&bytes](cStream& out) { out.Write(bytes.GetData(), bytes.GetSize()); });
}
