// Reading the header and directory of packed resource files.
#include "resource_man/PackFile.h"

#include "framework/BinaryArchive.h"
#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "platform/BinaryReader.h"
#include "resource_man/cArchiver.h"

#include <cstring>

namespace {

// Five u32 values per entry, in the order WritePackDirectory writes them.
constexpr uint32_t kEntrySize = 20;

} // namespace

bool ReadPackContents(cStream& file, const std::string& path, cPackContents& contents) {
    // Reset first, so the early true return for a non-pack leaves the contents empty.
    contents = {};
    const uint64_t fileSize = file.GetSize();
    // The header is always read from byte 0, whatever the caller's position was.
    file.Seek(0, cStream::kSeekBegin);
    char magic[4];
    // Not a packed file at all: an empty source, as for a name that names nothing.
    if (file.Read(magic, 4) != 4 || std::memcmp(magic, kPackMagic, 4) != 0)
        return true;

    std::string headerMethod;
    uint32_t blockSize;
    // blockSize is checked against the bytes left before anything is copied, so a damaged size
    // fails without a large allocation.
    if (!ReadString(file, headerMethod) || !ReadUInt32(file, blockSize) || blockSize > BytesLeft(file)) {
        KLOG(kLogError, "damaged resource pack %s: truncated header", path.c_str());
        return false;
    }
    cMemoryStream block;
    // The copy can come out short, so its size is compared below.
    block.CopyFrom(file, blockSize);
    cMemoryStream plain;
    // The header block is decompressed with the method named in the header itself, through the
    // archiver instance.
    if (block.GetSize() != blockSize || !cArchiver::Instance()->Decompress(block, plain, headerMethod)) {
        KLOG(kLogError, "damaged resource pack %s: unreadable header block", path.c_str());
        return false;
    }
    // The three tables come from the decompressed copy, in the order methods, types, names.
    plat::BinaryReader tables(plain.GetData(), plain.GetSize());
    if (!ReadStringVector(tables, contents.methods) || !ReadStringVector(tables, contents.types) ||
        !ReadStringVector(tables, contents.names)) {
        KLOG(kLogError, "damaged resource pack %s: truncated string tables", path.c_str());
        contents = {};
        return false;
    }

    // The directory is read from the file, which is now placed right after the stored header
    // block.
    if (!ReadPackDirectory(file, contents.entries)) {
        KLOG(kLogError, "damaged resource pack %s: truncated directory", path.c_str());
        contents = {};
        return false;
    }
    // Each entry's indices must lie inside their tables and its bytes inside the file. The end is
    // summed in 64 bits, so an offset of 0xFFFFFFF0 with a size of 0x20 fails instead of wrapping
    // to 0x10.
    for (size_t i = 0; i < contents.entries.size(); ++i) {
        const cPackEntry& entry = contents.entries[i];
        if (entry.typeIndex >= contents.types.size() || entry.nameIndex >= contents.names.size() ||
            entry.methodIndex >= contents.methods.size() || uint64_t(entry.offset) + entry.size > fileSize) {
            KLOG(kLogError, "damaged resource pack %s: entry %u out of range", path.c_str(), unsigned(i));
            contents = {};
            return false;
        }
    }
    return true;
}

// The count, then the five values of each entry, in the order ReadPackDirectory reads them.
void WritePackDirectory(cStream& stream, const std::vector<cPackEntry>& entries) {
    WriteInt32(stream, static_cast<int32_t>(entries.size()));
    for (const cPackEntry& entry : entries) {
        WriteInt32(stream, static_cast<int32_t>(entry.offset));
        WriteInt32(stream, static_cast<int32_t>(entry.size));
        WriteInt32(stream, static_cast<int32_t>(entry.typeIndex));
        WriteInt32(stream, static_cast<int32_t>(entry.nameIndex));
        WriteInt32(stream, static_cast<int32_t>(entry.methodIndex));
    }
}

bool ReadPackDirectory(cStream& stream, std::vector<cPackEntry>& entries) {
    uint32_t count;
    if (!ReadCount(stream, kEntrySize, count))
        return false;
    // The whole directory is read at once. ReadCount has already bounded the count by the bytes
    // left, so the buffer is never larger than the data.
    std::vector<uint8_t> bytes(size_t(count) * kEntrySize);
    // count * kEntrySize fits in 32 bits because it is no larger than BytesLeft, itself a uint32.
    if (count > 0 && stream.Read(bytes.data(), count * kEntrySize) != count * kEntrySize)
        return false;
    plat::BinaryReader directory(bytes);
    entries.resize(count);
    for (cPackEntry& entry : entries) {
        plat::BinaryReader record = directory.Record(kEntrySize);
        entry.offset = record.U32();
        entry.size = record.U32();
        entry.typeIndex = record.U32();
        entry.nameIndex = record.U32();
        entry.methodIndex = record.U32();
        if (!record.Done())
            return false;
    }
    return true;
}

// Linear search that returns the first match; an empty list or no match gives -1.
int FindStringIndex(const std::vector<std::string>& list, const std::string& text) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == text)
            return static_cast<int>(i);
    }
    return -1;
}
