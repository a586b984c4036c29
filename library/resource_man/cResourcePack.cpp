// Data folders and packed resource files as resource sources: scanning folders, creating the resources a pack
// lists, and writing a source as a pack.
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
#include "resource_man/cPackWriter.h"

#include <unordered_map>

namespace {

// Deeper folder trees than this are taken for a link loop.
constexpr int kMaxFolderDepth = 64;

// Only ASCII A–Z are changed, with no locale, so "Menu_Bg" becomes "menu_bg" and bytes above 127
// stay as they are.
std::string LowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Makes a folder of the current folder current, remembering the old one; false (logged) when it cannot be
// entered, which would otherwise make the scan list the parent again.
bool EnterFolder(const std::string& name) {
    const std::string before = GetCurrentFolder();
    if (!SetCurrentFolder(name)) {
        KLOG(kLogWarning, "cannot enter data folder %s\\%s", before.c_str(), name.c_str());
        return false;
    }
    // The probe's change of folder is undone before PushCurrentFolder, so that the caller's
    // PopCurrentFolder leads back to the folder that was current before.
    SetCurrentFolder(before);
    PushCurrentFolder(name);
    return true;
}

// Distinct texts in order of first appearance, with their indices.
class cStringTable {
public:
    // emplace inserts only a new text, and its index is the list size before the push, so list_
    // and indices_ stay aligned: adding "a", "b", "a" gives the list {a, b}, with Find("a") = 0
    // and Find("b") = 1.
    void Add(const std::string& text) {
        if (indices_.emplace(text, static_cast<int>(list_.size())).second)
            list_.push_back(text);
    }
    // An unknown text gives -1.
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
    // Every resource leaves its table before any is deleted, so a table never keeps a pointer to a
    // deleted resource.
    for (const std::unique_ptr<cResource>& resource : resources_)
        resource->RemoveFromTable();
    // The resources go before the file stream: their pack entry streams read through
    // packStream_.get() and would otherwise be left pointing at a closed stream.
    resources_.clear();
    packStream_.reset();
}

void cResourcePack::Open(const std::string& path) {
    cDirectory listing(path);
    // A path that lists as a file is taken for a packed file, and one that lists as a folder is
    // scanned; a path matching neither leaves the source empty.
    if (!listing.GetFiles().empty()) {
        packStream_ = std::make_unique<cFileStream>(path, 3, 2, 2);
        if (!ReadPack(path))
            resources_.clear();
    } else if (!listing.GetFolders().empty()) {
        if (!EnterFolder(path))
            return;
        // An empty name scans the folder just entered at depth 0; the PopCurrentFolder after it
        // balances the push made by EnterFolder.
        ScanFolder(std::string(), 0);
        PopCurrentFolder();
    }
}

bool cResourcePack::ReadPack(const std::string& path) {
    cPackContents pack;
    if (!ReadPackContents(*packStream_, path, pack))
        return false;
    cResourceManager* manager = cResourceManager::Instance();
    for (const cPackEntry& entry : pack.entries) {
        // Each entry reads its own byte range (offset, size) of the one shared file stream under
        // the manager's lock, so reads of different entries do not disturb each other's file
        // position.
        cSharedPtr<cStream> stream(
            new cPackEntryStream(packStream_.get(), entry.offset, entry.size, cResourceManager::GetLock()));
        cResourceSource source(stream, std::string(), pack.methods[entry.methodIndex], false);
        // The type, name and method of an entry are indices into the pack's string tables; a type
        // without a creator still gives a "data" resource.
        AddResource(manager->CreateResource(pack.types[entry.typeIndex], pack.names[entry.nameIndex], source));
    }
    return true;
}

void cResourcePack::AddResource(std::unique_ptr<cResource> resource) {
    if (!resource)
        return;
    // The pack takes ownership before the resource enters its table, because the table holds only
    // a raw pointer.
    resources_.push_back(std::move(resource));
    resources_.back()->AddToTable();
}

void cResourcePack::ScanFolder(const std::string& name) {
    ScanFolder(name, 0);
}

void cResourcePack::ScanFolder(const std::string& name, int depth) {
    if (name == ".svn")
        return;
    // The root is depth 0, so folders up to 64 levels below it are scanned, and one at depth 65 is
    // skipped.
    if (depth > kMaxFolderDepth) {
        KLOG(kLogWarning, "data folder %s\\%s nested too deeply, skipped", GetCurrentFolder().c_str(), name.c_str());
        return;
    }
    // A folder that cannot be entered is skipped along with its whole subtree; only an entered
    // folder is popped at the end.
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
    // The resource name is the lower-cased file name, so "Menu.XML" is named "menu".
    const std::string name = LowerCase(file.name);
    // The comparison is exact: only the lower-case extension "resource" is read as a declaration
    // file.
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
    cArchiver* archiver = cArchiver::Instance();
    std::vector<std::string> methods;
    archiver->GetMethodNames(methods);
    cStringTable types, names;
    // Both tables keep first appearance order: resources a (xml), b (data), a (data) give the
    // names {a, b} and the types {xml, data}, so the third entry is written as type 1, name 0.
    for (const std::unique_ptr<cResource>& resource : resources_) {
        names.Add(resource->GetName());
        types.Add(resource->GetTypeName());
    }
    cPackWriter writer(target, methods, types.GetList(), names.GetList(), resources_.size(), mode);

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
        // A resource that is not compressible is always written with mode 2 (stored). The returned
        // method name is then looked up among the archiver's names to give the entry's method
        // index.
        const std::string method = archiver->Compress(plainBytes, storedBytes, resource->IsCompressible() ? mode : 2);
        writer.WriteEntry(storedBytes, static_cast<uint32_t>(types.Find(resource->GetTypeName())),
                          static_cast<uint32_t>(names.Find(resource->GetName())),
                          static_cast<uint32_t>(FindStringIndex(methods, method)));
        // Building packs of a whole game takes a while: report every tenth.
        if ((i + 1) * 10 / count > reported) {
            reported = (i + 1) * 10 / count;
            KLOG(kLogInfo, "writing resource pack: %u of %u resources", unsigned(i + 1), unsigned(count));
        }
    }
    // Runs only after every entry has been written.
    writer.Finish();
}
