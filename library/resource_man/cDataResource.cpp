// Raw-bytes resources.
#include "resource_man/cDataResource.h"

#include "resource_man/cResourceManager.h"

cDataResource::cDataResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {
}

std::unique_ptr<cResource> cDataResource::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cDataResource>(name, source);
}

bool cDataResource::Load() {
    // Fetch fills data_ from the source. The rewind lets readers of GetStream start at the first
    // byte.
    if (!GetSource().Fetch(data_))
        return false;
    data_.Seek(0, cStream::kSeekBegin);
    return true;
}

bool cDataResource::Unload() {
    // Only the bytes go; the object stays, so the next first reference can Load it again.
    data_.SetSize(0);
    return true;
}

void cDataResource::AddToTable() {
    EnterTable(cResourceManager::GetDataTable());
}

void cDataResource::RemoveFromTable() {
    LeaveTable(cResourceManager::GetDataTable());
}

std::string cDataResource::GetTypeName() {
    return "data";
}
