// Loading and table entry of "emitter" resources.
#include "particles/cResourceEmitter.h"

#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "resource_man/cResourceManager.h"

cResourceEmitter::~cResourceEmitter() = default;

std::unique_ptr<cResource> cResourceEmitter::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cResourceEmitter>(name, source);
}

bool cResourceEmitter::Load() {
    cMemoryStream bytes;
    // A source that cannot be fetched still counts as loaded and leaves any previous set in place.
    if (!GetSource().Fetch(bytes))
        return true;
    // A fresh set replaces the old one before reading, so a damaged file drops the previous set
    // instead of keeping it.
    set_ = std::make_unique<cEmitterSet>();
    if (!ReadEmitters(*set_, bytes)) {
        KLOG(kLogError, "emitter %s is damaged", GetName().c_str());
        set_.reset();
        return false;
    }
    return true;
}

bool cResourceEmitter::ReadEmitters(cEmitterSet& set, cStream& stream) {
    if (!set.Read(stream))
        return false;
    // The texture is bound by the name the file gave, only after the whole set has been read.
    set.texture.AssignTexture(set.textureName);
    return true;
}

bool cResourceEmitter::Unload() {
    // No particle system may use this set after it is deleted.
    set_.reset();
    return true;
}

void cResourceEmitter::AddToTable() {
    EnterTable(cResourceManager::GetEmitterTable());
}

void cResourceEmitter::RemoveFromTable() {
    LeaveTable(cResourceManager::GetEmitterTable());
}

void RegisterEmitterResources() {
    cResourceManager* manager = cResourceManager::Instance();
    manager->RegisterType("emitter", &cResourceEmitter::Create);
    manager->RegisterExtension("emitter", "emitter");
}
