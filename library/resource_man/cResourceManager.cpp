// The resource registry: types, extensions, sources, declaration files, releases and the name tables.
#include "resource_man/cResourceManager.h"

#include "framework/XmlDocument.h"
#include "framework/cEventMap.h"
#include "framework/cFileStream.h"
#include "framework/cFileUtils.h"
#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "resource_man/cDataResource.h"
#include "resource_man/cResourcePack.h"
#include "resource_man/cXmlResource.h"

#include <algorithm>
#include <atomic>

namespace {

// Set at the end of the constructor and cleared at the end of the destructor. Releases are refused
// while it is false.
std::atomic<bool> g_alive{false};
// Reported by IsShuttingDown. It is raised first in the destructor, so code run while the packs
// are destroyed can tell.
std::atomic<bool> g_shuttingDown{false};

} // namespace

cResourceManager::cResourceManager() : declarationParser_(std::make_unique<cEventMap>()) {
    // Lowered again because a new manager may follow one that was destroyed.
    g_shuttingDown = false;
    RegisterType("xml", &cXmlResource::Create);
    RegisterExtension("xml", "xml");
    // Only "resource" elements declare anything; others, and the root's own name, do not matter.
    declarationParser_->SetHandler("resource", MakeDelegate(this, &cResourceManager::OnResourceElement));
    // Raised only once registration is done.
    g_alive = true;
}

cResourceManager::~cResourceManager() {
    g_shuttingDown = true;
    // In path order; clearing the map alone would not promise any order.
    for (auto& source : sources_)
        source.second.reset();
    sources_.clear();
    creators_.clear();
    extensions_.clear();
    declarationParser_.reset();
    // Cleared last, so resources released while the packs are being destroyed still reach Release.
    g_alive = false;
}

bool cResourceManager::RegisterType(const std::string& type, cResourceCreator creator) {
    // A repeated type replaces its creator. The result is always true.
    creators_[type] = creator;
    return true;
}

bool cResourceManager::RegisterExtension(const std::string& extension, const std::string& type) {
    // Extensions are matched exactly as given, so "XML" and "xml" are different keys.
    extensions_[extension] = type;
    return true;
}

std::string cResourceManager::GetTypeForExtension(const std::string& extension) const {
    auto found = extensions_.find(extension);
    // An unknown extension gives the empty type, which CreateResource turns into a data resource.
    return found == extensions_.end() ? std::string() : found->second;
}

std::unique_ptr<cResource> cResourceManager::CreateResource(const std::string& type, const std::string& name,
                                                            const cResourceSource& source) {
    auto found = creators_.find(type);
    // An unknown type and a null creator both fall back to a raw-bytes resource.
    if (found == creators_.end() || !found->second)
        return cDataResource::Create(name, source);
    return found->second(name, source);
}

std::unique_ptr<cResource> cResourceManager::CreateResourceForExtension(const std::string& extension,
                                                                        const std::string& name,
                                                                        const cResourceSource& source) {
    return CreateResource(GetTypeForExtension(extension), name, source);
}

void cResourceManager::AddSource(const std::string& path) {
    // A path already added keeps its existing pack; nothing is reopened.
    if (sources_.count(path))
        return;
    sources_[path] = std::make_unique<cResourcePack>(path);
}

void cResourceManager::RemoveSource(const std::string& path) {
    auto found = sources_.find(path);
    if (found == sources_.end())
        return;
    // The pack is taken out of the map before it dies, so nothing reaches it half destroyed.
    std::unique_ptr<cResourcePack> pack = std::move(found->second);
    // The pack is destroyed when the local goes out of scope at the end of this function.
    sources_.erase(found);
}

void cResourceManager::SavePack(const std::string& path, cStream& target, int mode) {
    auto found = sources_.find(path);
    // An unknown path writes nothing to target.
    if (found != sources_.end())
        found->second->Write(target, mode);
}

cResourcePack* cResourceManager::FindSource(const std::string& path) const {
    auto found = sources_.find(path);
    return found == sources_.end() ? nullptr : found->second.get();
}

void cResourceManager::ParseResourceList(const std::string& file, cResourceList& target) {
    // The current folder joined with a backslash becomes the source path of every resource
    // declared here. The file itself is opened by the name as given.
    parsePath_ = GetCurrentFolder() + "\\" + file;
    // parseTarget_ is set only for this call, which is how OnResourceElement knows a parse is
    // running.
    parseTarget_ = &target;
    cFileStream stream(file, 3, 2, 2);
    XmlDocument document;
    // A missing or unreadable file adds nothing and logs nothing.
    if (stream.HasFile() && document.Load(stream))
        declarationParser_->DispatchChildren(document);
    parseTarget_ = nullptr;
}

void cResourceManager::OnResourceElement(XmlNode* element) {
    // Elements dispatched outside ParseResourceList are ignored.
    if (!parseTarget_ || !element)
        return;
    const XmlNode* name = element->FindAttribute("name");
    const XmlNode* type = element->FindAttribute("type");
    if (!name || !type) {
        // For example, an element with a name but no type logs "resource without type in" followed
        // by the path.
        KLOG(kLogWarning, "resource without %s in %s skipped", name ? "type" : "name", parsePath_.c_str());
        return;
    }
    // The source has no stream and points at the declaration file. Ownership of the created
    // resource passes to the caller's list.
    cResourceSource source(cSharedPtr<cStream>(), parsePath_, std::string(), true);
    parseTarget_->push_back(CreateResource(type->text, name->text, source));
}

int cResourceManager::ReleaseResource(cResource* resource) {
    // -1 means no release took place: the resource was null or no manager is alive.
    if (!resource || !g_alive)
        return -1;
    return resource->Release();
}

int ReleaseResource(cResource* resource) {
    // Asking for the instance while none exists would make a new manager that owns none of the resources.
    if (!cResourceManager::IsAlive())
        return -1;
    return cResourceManager::Instance()->ReleaseResource(resource);
}

void cResourceManager::DumpTable(const cResourceTable& table, const char* label, DumpOrder order) {
    std::vector<cResourceInfo> records;
    // The total is summed in a double, so adding many uint32 sizes cannot wrap.
    double total = 0.0;
    for (const auto& entry : table) {
        cResource* resource = entry.second;
        // Only resources with at least one reference are listed and counted.
        if (!resource || resource->GetRefCount() <= 0)
            continue;
        cResourceInfo info;
        resource->GetInfo(info);
        total += info.size;
        records.push_back(info);
    }
    const bool largestFirst = order == DumpOrder::kLargestFirst;
    // stable_sort keeps the table's name order among equal sizes.
    std::stable_sort(records.begin(), records.end(), [largestFirst](const cResourceInfo& a, const cResourceInfo& b) {
        return largestFirst ? a.size > b.size : a.size < b.size;
    });
    KLOG(kLogInfo, "beginning dumping resource list");
    KLOG(kLogInfo, "resource type: %s", label);
    // Sizes are bytes from GetInfo printed in millions, e.g. 2,500,000 bytes prints as 2.50.
    KLOG(kLogInfo, "total size: %3.2f", total * 0.000001);
    for (const cResourceInfo& info : records) {
        KLOG(kLogInfo, "name: %s", info.name.c_str());
        KLOG(kLogInfo, "size: %3.2f", info.size * 0.000001);
    }
}

plat::CriticalSection& cResourceManager::GetLock() {
    // Never destroyed: pack entry reads and releases may come from services torn down after the manager.
    static plat::CriticalSection* lock = new plat::CriticalSection;
    return *lock;
}

bool cResourceManager::IsAlive() {
    return g_alive;
}

bool cResourceManager::IsShuttingDown() {
    return g_shuttingDown;
}

// Each table lives to the end of the process: services torn down late may still look names up.
#define RESOURCE_TABLE(accessor)                                                                                       \
    cResourceTable& cResourceManager::accessor() {                                                                     \
        static cResourceTable* table = new cResourceTable;                                                             \
        return *table;                                                                                                 \
    }
// Each accessor creates its table on the first call and hands out the same one after that.
RESOURCE_TABLE(GetCommonTable)
RESOURCE_TABLE(GetXmlTable)
RESOURCE_TABLE(GetDataTable)
RESOURCE_TABLE(GetSceneTable)
RESOURCE_TABLE(GetGSceneTable)
RESOURCE_TABLE(GetParticleTable)
RESOURCE_TABLE(GetEmitterTable)
RESOURCE_TABLE(GetEffectTable)
RESOURCE_TABLE(GetFontTable)
RESOURCE_TABLE(GetTextureTable)
RESOURCE_TABLE(GetSoundTable)
RESOURCE_TABLE(GetMovieTable)
#undef RESOURCE_TABLE
