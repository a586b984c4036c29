// XML document resources.
#include "resource_man/cXmlResource.h"

#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "resource_man/BinaryXml.h"
#include "resource_man/cResourceManager.h"

cXmlResource::cXmlResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {
}

std::unique_ptr<cResource> cXmlResource::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cXmlResource>(name, source);
}

bool cXmlResource::Load() {
    cMemoryStream bytes;
    if (!GetSource().Fetch(bytes))
        return false;
    // A path means a loose or declared file, read as XML text. The result of Read is not checked,
    // so this branch always reports success.
    if (!GetSource().path.empty()) {
        document_.Read(bytes);
        return true;
    }
    // Without a path the bytes come from a pack entry, which holds binary XML.
    if (!ReadBinaryXml(bytes, document_.GetRoot())) {
        KLOG(kLogError, "damaged binary XML in resource %s", GetName().c_str());
        // Whatever the damaged input had already added is removed.
        document_.GetRoot().DeleteChildren();
        return false;
    }
    return true;
}

bool cXmlResource::Unload() {
    document_.GetRoot().DeleteChildren();
    return true;
}

void cXmlResource::AddToTable() {
    EnterTable(cResourceManager::GetXmlTable());
}

void cXmlResource::RemoveFromTable() {
    LeaveTable(cResourceManager::GetXmlTable());
}

void cXmlResource::WriteToStream(cStream& target) {
    WriteBinaryXml(target, document_.GetRoot());
}

bool cXmlResource::IsRawCopy() {
    // Keeps Write from copying the raw bytes: a loose text file is loaded and written as binary
    // XML.
    return false;
}

std::string cXmlResource::GetTypeName() {
    return "xml";
}
