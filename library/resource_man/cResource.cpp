// Reference counting, loading on first reference and the base behaviour of resources.
#include "resource_man/cResource.h"

#include "framework/XmlDocument.h"
#include "framework/cFileStream.h"
#include "framework/cMemoryStream.h"
#include "resource_man/cResourceManager.h"

#include <mutex>

cResource* FindInTable(const cResourceTable& table, const std::string& name) {
    auto found = table.find(name);
    return found == table.end() ? nullptr : found->second;
}

cResource::cResource(const std::string& name, const cResourceSource& source) : name_(name), source_(source) {
}

cResource::~cResource() = default;

int cResource::AddRef() {
    // Raising a count that is already above 0 needs no lock; the step from 0 always takes it.
    int count = refCount_.load(std::memory_order_acquire);
    while (count > 0) {
        if (refCount_.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel))
            return count + 1;
    }
    std::lock_guard hold(cResourceManager::GetLock());
    if (refCount_.load(std::memory_order_acquire) == 0) {
        if (source_.declared)
            LoadDeclared();
        else
            Load();
    }
    return refCount_.fetch_add(1, std::memory_order_acq_rel) + 1;
}

int cResource::Release() {
    int count = refCount_.load(std::memory_order_acquire);
    while (count > 1) {
        if (refCount_.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel))
            return count - 1;
    }
    if (count < 1)
        return count;
    // The step to 0 is taken under the lock, so an unload never runs beside a load of the same resource.
    std::lock_guard hold(cResourceManager::GetLock());
    count = refCount_.load(std::memory_order_acquire);
    if (count < 1)
        return count;
    count = refCount_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0)
        Unload();
    return count;
}

void cResource::LoadDeclared() {
    cFileStream file(source_.path, 3, 2, 2);
    if (!file.HasFile())
        return;
    XmlDocument document;
    if (!document.Load(file))
        return;
    for (const XmlNode* element = document.GetRoot().firstChild; element; element = element->next) {
        const XmlNode* name = element->FindAttribute("name");
        if (name && name->text == name_) {
            LoadFromXml(*element);
            return;
        }
    }
}

void cResource::AddToTable() {
    EnterTable(cResourceManager::GetCommonTable());
}

void cResource::RemoveFromTable() {
    LeaveTable(cResourceManager::GetCommonTable());
}

void cResource::EnterTable(cResourceTable& table) {
    table[name_] = this;
}

void cResource::LeaveTable(cResourceTable& table) {
    // Also while the manager is being destroyed: the tables outlive it, and a later manager or a walk over a
    // table (texture reloading) must never reach a deleted resource.
    auto found = table.find(name_);
    // Another source's resource of the same name keeps its entry.
    if (found != table.end() && found->second == this)
        table.erase(found);
}

void cResource::WriteToStream(cStream& target) {
    cMemoryStream bytes;
    source_.Fetch(bytes);
    target.CopyFrom(bytes, cStream::kWholeStream);
}

void cResource::LoadFromXml(const XmlNode&) {
}

void cResource::GetInfo(cResourceInfo& info) {
    info.name = name_;
    info.size = source_.GetSize();
}

bool cResource::IsCompressible() {
    return true;
}

bool cResource::IsRawCopy() {
    return true;
}
