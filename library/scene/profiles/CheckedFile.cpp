// Checksum framing of save files and their replacement in one step.
#include "scene/profiles/CheckedFile.h"

#include "framework/BinaryArchive.h"
#include "framework/cFileStream.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cLog.h"
#include "framework/cPathParts.h"
#include "platform/File.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <functional>

namespace {

constexpr uint32_t kFramingSize = 8;

} // namespace

void WriteChecked(cMemoryStream& payload, cStream& out) {
    const uint32_t length = payload.GetSize();
    const uint32_t checksum = Adler32(payload.GetData(), length);
    out.WriteUInt32(length);
    out.WriteUInt32(checksum);
    if (length > 0)
        out.Write(payload.GetData(), length);
}

bool ReadChecked(cStream& in, cMemoryStream& payload) {
    payload.SetSize(0);
    payload.Seek(0, cStream::kSeekBegin);
    if (BytesLeft(in) < kFramingSize) {
        KLOG(kLogError, "Save file too short for its framing");
        return false;
    }
    uint32_t length = 0;
    uint32_t checksum = 0;
    ReadUInt32(in, length);
    ReadUInt32(in, checksum);
    // Only what the input holds is copied: a stored length past its end is a cut file, not a size to allocate.
    const uint32_t available = std::min(length, BytesLeft(in));
    payload.CopyFrom(in, available);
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
    payload.Seek(0, cStream::kSeekBegin);
    return true;
}

namespace {

// Writes through "temp_file" in the folder of path: the temporary file must reach the expected size and be synced
// before it is renamed over path.
bool WriteFileThroughTemp(const std::string& path, uint32_t expectedSize, const std::function<void(cStream&)>& write) {
    const cPathParts parts(path);
    const std::string temp = parts.folder.empty() ? kSaveTempFileName : parts.folder + "\\" + kSaveTempFileName;
    bool written = false;
    {
        cFileStream out(temp, 2, 6, 2);
        if (out.HasFile() && out.SetSize(0)) {
            write(out);
            // A short write (full disk) shows in the size; the sync makes the bytes durable before the rename.
            written = out.GetSize() == expectedSize && out.GetHandle()->Sync();
        }
    }
    if (!written) {
        KLOG(kLogError, "Could not write %s (error %x); %s keeps its previous content", temp.c_str(),
             plat::LastFileError(), path.c_str());
        plat::DeleteFile(temp);
        return false;
    }
    if (!plat::ReplaceFile(temp, path)) {
        KLOG(kLogError, "Could not put %s in place of %s (error %x)", temp.c_str(), path.c_str(),
             plat::LastFileError());
        plat::DeleteFile(temp);
        return false;
    }
    return true;
}

} // namespace

bool WriteCheckedFile(const std::string& path, cMemoryStream& payload) {
    return WriteFileThroughTemp(path, kFramingSize + payload.GetSize(),
                                [&payload](cStream& out) { WriteChecked(payload, out); });
}

bool CopyFileSafely(const std::string& from, const std::string& to) {
    cFileStream source(from, 3, 2, 2);
    if (!source.HasFile())
        return false;
    cMemoryStream bytes(source);
    if (bytes.GetSize() != source.GetSize()) {
        KLOG(kLogError, "Could not read %s whole", from.c_str());
        return false;
    }
    return WriteFileThroughTemp(to, bytes.GetSize(),
                                [&bytes](cStream& out) { out.Write(bytes.GetData(), bytes.GetSize()); });
}
