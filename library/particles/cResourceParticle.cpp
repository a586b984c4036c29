// Loading and table entry of "particle" resources.
#include "particles/cResourceParticle.h"

#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "resource_man/cResourceManager.h"

cResourceParticle::~cResourceParticle() = default;

std::unique_ptr<cResource> cResourceParticle::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cResourceParticle>(name, source);
}

bool cResourceParticle::Load() {
    cMemoryStream bytes;
    // A source that cannot be fetched still reports success and keeps the current description.
    if (!GetSource().Fetch(bytes))
        return true;
    // The description is read in place, because emitters point into it and it must not move.
    if (!desc_.Read(bytes)) {
        KLOG(kLogError, "particle %s is damaged", GetName().c_str());
        return false;
    }
    return true;
}

void cResourceParticle::AddToTable() {
    EnterTable(cResourceManager::GetParticleTable());
}

void cResourceParticle::RemoveFromTable() {
    LeaveTable(cResourceManager::GetParticleTable());
}

void RegisterParticleResources() {
    cResourceManager* manager = cResourceManager::Instance();
    manager->RegisterType("particle", &cResourceParticle::Create);
    // Files with the extension "psys" load as the type "particle".
    manager->RegisterExtension("psys", "particle");
}
