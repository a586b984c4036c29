// Loading, table entry and pack writing of "gscene" resources.
#include "graphics/resource/cResourceGScene.h"

#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "graphics/mesh/GSceneFile.h"
#include "resource_man/cResourceManager.h"

cResourceGScene::~cResourceGScene() = default;

std::unique_ptr<cResource> cResourceGScene::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cResourceGScene>(name, source);
}

// If the file cannot be fetched, the load counts as done and the current data stays. The file is
// parsed into a fresh object so that a damaged file never touches data_.
bool cResourceGScene::Load() {
    cMemoryStream bytes;
    if (!GetSource().Fetch(bytes))
        return true;
    auto data = std::make_unique<cGSceneData>();
    if (!data->Read(bytes)) {
        KLOG(kLogError, "gscene %s is damaged\n", GetName().c_str());
        return false;
    }
    // The data is replaced only after a complete, successful read.
    data_ = std::move(data);
    return true;
}

bool cResourceGScene::Unload() {
    data_.reset();
    return true;
}

void cResourceGScene::AddToTable() {
    EnterTable(cResourceManager::GetGSceneTable());
}

void cResourceGScene::RemoveFromTable() {
    LeaveTable(cResourceManager::GetGSceneTable());
}

// Little-endian builds pack the file unchanged through the base class. Big-endian builds pack
// ConvertGScene's output instead; a failed fetch writes nothing and logs nothing, and only a
// failed conversion is logged.
void cResourceGScene::WriteToStream(cStream& target) {
    if (!g_bigEndian) {
        cResource::WriteToStream(target);
        return;
    }
    cMemoryStream bytes;
    if (GetSource().Fetch(bytes) && !ConvertGScene(bytes, target))
        KLOG(kLogError, "gscene %s was not written\n", GetName().c_str());
}

// The renderer's registration adds the "gscene" type and maps its extension to it.
void RegisterGSceneResources() {
    cResourceManager* manager = cResourceManager::Instance();
    manager->RegisterType("gscene", &cResourceGScene::Create);
    manager->RegisterExtension("gscene", "gscene");
}
