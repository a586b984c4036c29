// Data folders and packed resource files: scanning, reading the header and directory, and writing packs.
#include "resource_man/cResourcePack.h"

#include "framework/BinaryArchive.h"
#include "framework/cDirectory.h"
#include "framework/cFileStream.h"
#include "framework/cFileUtils.h"
#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "framework/cPackEntryStream.h"
#include "framework/cPathParts.h"
#include "resource_man/cArchiver.h"

#include <cstring>
#include <unordered_map>

namespace {

constexpr char kMagic[4] = {'R', 'D', 'F', 'Z'};
constexpr uint32_t kEntrySize = 20;
// Deeper folder trees than this are taken for a link loop.
constexpr int kMaxFolderDepth = 64;

std::string LowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

uint32_t ReadLittleEndian(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Makes a folder of the current folder current, remembering the old one; false (logged) when it cannot be
// entered, which would otherwise make the scan list the parent again.
bool EnterFolder(const std::string& name) {
    const std::string before = GetCurrentFolder();
    if (!SetCurrentFolder(name)) {
        KLOG(kLogWarning, "cannot enter data folder %s\\%s", before.c_str(), name.c_str());
        return false;
    }
    SetCurrentFolder(before);
    PushCurrentFolder(name);
    return true;
}

// Distinct texts in order of first appearance, with their indices.
class cStringTable {
public:
    void Add(const std::string& text) {
        if (indices_.emplace(text, static_cast<int>(list_.size())).second)
            list_.push_back(text);
    }
    int Find(const std::string& text) const {
        auto found = indices_.find(text);
        return found == indices_.end() ? -1 : found->second;
    }
    const std::vector<std::string>& GetList() const { return list_; }

private:
    std::vector<std::string> list_;
    std::unordered_map<std::string, int> indices_;
};

} // namespace

cResourcePack::cResourcePack(const std::string& path) {
    Open(path);
}

cResourcePack::~cResourcePack() {
    for (const std::unique_ptr<cResource>& resource : resources_)
        resource->RemoveFromTable();
    resources_.clear();
    packStream_.reset();
}

void cResourcePack::Open(const std::string& path) {
    cDirectory listing(path);
    if (!listing.GetFiles().empty()) {
        packStream_ = std::make_unique<cFileStream>(path, 3, 2, 2);
        if (!ReadPack(path))
            resources_.clear();
    } else if (!listing.GetFolders().empty()) {
        if (!EnterFolder(path))
            return;
        ScanFolder(std::string(), 0);
        PopCurrentFolder();
    }
}

bool cResourcePack::ReadPack(const std::string& path) {
    cFileStream& file = *packStream_;
    const uint64_t fileSize = file.GetSize();
    file.Seek(0, cStream::kSeekBegin);
    char magic[4];
    // Not a packed file at all: an empty source, as for a name that names nothing.
    if (file.Read(magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0)
        return true;

    std::string headerMethod;
    uint32_t blockSize;
    if (!ReadString(file, headerMethod) || !ReadUInt32(file, blockSize) || blockSize > BytesLeft(file)) {
        KLOG(kLogError, "damaged resource pack %s: truncated header", path.c_str());
        return false;
    }
    cMemoryStream block;
    block.CopyFrom(file, blockSize);
    cMemoryStream plain;
    if (block.GetSize() != blockSize || !cArchiver::Instance()->Decompress(block, plain, headerMethod)) {
        KLOG(kLogError, "damaged resource pack %s: unreadable header block", path.c_str());
        return false;
    }
    plain.Seek(0, cStream::kSeekBegin);
    std::vector<std::string> methods, types, names;
    if (!ReadStringVector(plain, methods) || !ReadStringVector(plain, types) || !ReadStringVector(plain, names)) {
        KLOG(kLogError, "damaged resource pack %s: truncated string tables", path.c_str());
        return false;
    }

    std::vector<cPackEntry> entries;
    if (!ReadPackDirectory(file, entries)) {
        KLOG(kLogError, "damaged resource pack %s: truncated directory", path.c_str());
        return false;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const cPackEntry& entry = entries[i];
        if (entry.typeIndex >= types.size() || entry.nameIndex >= names.size() || entry.methodIndex >= methods.size() ||
            uint64_t(entry.offset) + entry.size > fileSize) {
            KLOG(kLogError, "damaged resource pack %s: entry %u out of range", path.c_str(), unsigned(i));
            return false;
        }
    }

    cResourceManager* manager = cResourceManager::Instance();
    for (const cPackEntry& entry : entries) {
        cSharedPtr<cStream> stream(
            new cPackEntryStream(packStream_.get(), entry.offset, entry.size, cResourceManager::GetLock()));
        cResourceSource source(stream, std::string(), methods[entry.methodIndex], false);
        AddResource(manager->CreateResource(types[entry.typeIndex], names[entry.nameIndex], source));
    }
    return true;
}

void cResourcePack::AddResource(std::unique_ptr<cResource> resource) {
    if (!resource)
        return;
    resources_.push_back(std::move(resource));
    resources_.back()->AddToTable();
}

void cResourcePack::ScanFolder(const std::string& name) {
    ScanFolder(name, 0);
}

void cResourcePack::ScanFolder(const std::string& name, int depth) {
    if (name == ".svn")
        return;
    if (depth > kMaxFolderDepth) {
        KLOG(kLogWarning, "data folder %s\\%s nested too deeply, skipped", GetCurrentFolder().c_str(), name.c_str());
        return;
    }
    if (!name.empty() && !EnterFolder(name))
        return;
    cDirectory listing("*.*");
    for (const std::string& folder : listing.GetFolders())
        ScanFolder(folder, depth + 1);
    for (const cPathParts& file : listing.GetFiles())
        RegisterFile(file);
    if (!name.empty())
        PopCurrentFolder();
}

void cResourcePack::RegisterFile(const cPathParts& file) {
    cResourceManager* manager = cResourceManager::Instance();
    const std::string fullPath = GetCurrentFolder() + "\\" + file.path;
    const std::string name = LowerCase(file.name);
    if (file.extension != "resource") {
        cResourceSource source(cSharedPtr<cStream>(), fullPath, std::string(), false);
        AddResource(manager->CreateResourceForExtension(file.extension, name, source));
        return;
    }
    cResourceList declared;
    manager->ParseResourceList(file.path, declared);
    if (declared.empty()) {
        // A declaration file that declares nothing keeps its bytes reachable as data.
        cResourceSource source(cSharedPtr<cStream>(), fullPath, std::string(), false);
        AddResource(manager->CreateResource("data", name, source));
        return;
    }
    for (std::unique_ptr<cResource>& resource : declared)
        AddResource(std::move(resource));
}

void cResourcePack::Write(cStream& target, int mode) {
    target.SetSize(0);
    target.Seek(0, cStream::kSeekBegin);
    cArchiver* archiver = cArchiver::Instance();

    std::vector<std::string> methods;
    archiver->GetMethodNames(methods);
    cStringTable types, names;
    for (const std::unique_ptr<cResource>& resource : resources_) {
        names.Add(resource->GetName());
        types.Add(resource->GetTypeName());
    }

    target.Write(kMagic, 4);
    cMemoryStream tables;
    WriteStringVector(tables, methods);
    WriteStringVector(tables, types.GetList());
    WriteStringVector(tables, names.GetList());
    tables.Seek(0, cStream::kSeekBegin);
    cMemoryStream block;
    const std::string headerMethod = archiver->Compress(tables, block, mode == 2 ? 2 : 0);
    WriteString(target, headerMethod);
    WriteInt32(target, static_cast<int32_t>(block.GetSize()));
    target.CopyFrom(block, cStream::kWholeStream);

    const uint32_t directoryPosition = target.Seek(0, cStream::kSeekCurrent);
    std::vector<cPackEntry> entries(resources_.size());
    WritePackDirectory(target, entries);

    const size_t count = resources_.size();
    size_t reported = 0;
    for (size_t i = 0; i < count; ++i) {
        cResource* resource = resources_[i].get();
        cMemoryStream plainBytes, storedBytes;
        if (resource->GetSource().declared || !resource->IsRawCopy()) {
            // Declared and converted resources are written from their loaded form.
            resource->AddRef();
            resource->WriteToStream(plainBytes);
            ReleaseResource(resource);
        } else {
            resource->WriteToStream(plainBytes);
        }
        plainBytes.Seek(0, cStream::kSeekBegin);
        const std::string method = archiver->Compress(plainBytes, storedBytes, resource->IsCompressible() ? mode : 2);
        cPackEntry& entry = entries[i];
        entry.offset = target.Seek(0, cStream::kSeekCurrent);
        entry.size = storedBytes.GetSize();
        entry.typeIndex = static_cast<uint32_t>(types.Find(resource->GetTypeName()));
        entry.nameIndex = static_cast<uint32_t>(names.Find(resource->GetName()));
        entry.methodIndex = static_cast<uint32_t>(FindStringIndex(methods, method));
        target.CopyFrom(storedBytes, cStream::kWholeStream);
        // Building packs of a whole game takes a while: report every tenth.
        if ((i + 1) * 10 / count > reported) {
            reported = (i + 1) * 10 / count;
            KLOG(kLogInfo, "writing resource pack: %u of %u resources", unsigned(i + 1), unsigned(count));
        }
    }

    target.Seek(static_cast<int32_t>(directoryPosition), cStream::kSeekBegin);
    WritePackDirectory(target, entries);
}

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
    std::vector<uint8_t> bytes(size_t(count) * kEntrySize);
    if (count > 0 && stream.Read(bytes.data(), count * kEntrySize) != count * kEntrySize)
        return false;
    entries.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = bytes.data() + size_t(i) * kEntrySize;
        entries[i].offset = ReadLittleEndian(record);
        entries[i].size = ReadLittleEndian(record + 4);
        entries[i].typeIndex = ReadLittleEndian(record + 8);
        entries[i].nameIndex = ReadLittleEndian(record + 12);
        entries[i].methodIndex = ReadLittleEndian(record + 16);
    }
    return true;
}

int FindStringIndex(const std::vector<std::string>& list, const std::string& text) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == text)
            return static_cast<int>(i);
    }
    return -1;
}
