// Writing packed resource files.
#include "resource_man/cPackWriter.h"

#include "framework/BinaryArchive.h"
#include "framework/cMemoryStream.h"
#include "resource_man/cArchiver.h"

cPackWriter::cPackWriter(cStream& target, const std::vector<std::string>& methods,
                         const std::vector<std::string>& types, const std::vector<std::string>& names,
                         size_t entryCount, int mode)
    : target_(target), entries_(entryCount) {
    // The target is truncated and rewound, so the pack starts at byte 0 and no old contents trail
    // it.
    target.SetSize(0);
    target.Seek(0, cStream::kSeekBegin);
    target.Write(kPackMagic, 4);
    // All three name tables go into one block that is compressed or stored as a whole. It is
    // rewound before Compress reads it.
    cMemoryStream tables;
    WriteStringVector(tables, methods);
    WriteStringVector(tables, types);
    WriteStringVector(tables, names);
    tables.Seek(0, cStream::kSeekBegin);
    cMemoryStream block;
    // Only 0 and 2 are passed on: mode 2 stores the tables, and every other mode, including 1,
    // uses the default method.
    const std::string headerMethod = cArchiver::Instance()->Compress(tables, block, mode == 2 ? 2 : 0);
    // The method name precedes the block size, so a reader knows how to unpack the block that
    // follows.
    WriteString(target, headerMethod);
    WriteInt32(target, static_cast<int32_t>(block.GetSize()));
    target.CopyFrom(block, cStream::kWholeStream);

    // The position is remembered so Finish can write the filled directory over this first copy.
    directoryPosition_ = target.Seek(0, cStream::kSeekCurrent);
    WritePackDirectory(target, entries_);
}

void cPackWriter::WriteEntry(cStream& stored, uint32_t typeIndex, uint32_t nameIndex, uint32_t methodIndex) {
    // Calls beyond entryCount write nothing, since the directory has no slot for them.
    if (written_ >= entries_.size())
        return;
    cPackEntry& entry = entries_[written_++];
    // The offset is taken before copying, so it points at the first stored byte of this entry.
    entry.offset = target_.Seek(0, cStream::kSeekCurrent);
    entry.size = stored.GetSize();
    entry.typeIndex = typeIndex;
    entry.nameIndex = nameIndex;
    entry.methodIndex = methodIndex;
    target_.CopyFrom(stored, cStream::kWholeStream);
}

void cPackWriter::Finish() {
    // Call after the last WriteEntry. Whatever entries_ then holds is written, slots never filled
    // included.
    target_.Seek(static_cast<int32_t>(directoryPosition_), cStream::kSeekBegin);
    WritePackDirectory(target_, entries_);
}
