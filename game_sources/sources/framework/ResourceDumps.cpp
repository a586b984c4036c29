// The dumps: every referenced resource of a table with its size, and the total, in millions of bytes.
#include "sources/framework/ResourceDumps.h"

#include "framework/cLog.h"
#include "resource_man/cResource.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cResourceTable.h"

#include <algorithm>
#include <vector>

namespace {

void DumpReferenced(const cResourceTable& table, const char* label) {
    std::vector<cResourceInfo> records;
    double total = 0.0;
    for (const auto& entry : table) {
        cResource* resource = entry.second;
        if (!resource || resource->GetRefCount() <= 0)
            continue;
        cResourceInfo info;
        resource->GetInfo(info);
        total += info.size;
        records.push_back(info);
    }
    KLOG(kLogInfo, "beginning dumping resource list");
    KLOG(kLogInfo, "resource type: %s", label);
    KLOG(kLogInfo, "total size: %3.2f", total * 0.000001);
    std::stable_sort(records.begin(), records.end(),
                     [](const cResourceInfo& a, const cResourceInfo& b) { return a.size > b.size; });
    for (const cResourceInfo& info : records) {
        KLOG(kLogInfo, "name: %s", info.name.c_str());
        KLOG(kLogInfo, "size: %3.2f", info.size * 0.000001);
    }
}

} // namespace

void DumpTextureList() {
    DumpReferenced(cResourceManager::GetTextureTable(), "itexture");
}

void DumpGSceneList() {
    DumpReferenced(cResourceManager::GetGSceneTable(), "gscene");
}
