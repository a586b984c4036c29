// Loading, unloading, writing and compiling "scene_resource" resources.
#include "scene/data/cSceneResource.h"

#include "framework/cLog.h"
#include "framework/cMemoryStream.h"
#include "resource_man/cResourceManager.h"
#include "scene/data/cSceneCompiler.h"

cSceneResource::cSceneResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {
}

cSceneResource::~cSceneResource() = default;

std::unique_ptr<cResource> cSceneResource::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cSceneResource>(name, source);
}

// The bytes are fetched whole into memory, then parsed; data_ is replaced only after both steps
// succeed, so a failed reload keeps the scene held before.
bool cSceneResource::Load() {
    cMemoryStream bytes;
    if (!GetSource().Fetch(bytes)) {
        KLOG(kLogError, "Could not read scene %s\n", GetName().c_str());
        return false;
    }
    std::unique_ptr<cSceneData> data = ReadCompiledScene(bytes);
    if (!data) {
        KLOG(kLogError, "Scene %s is damaged\n", GetName().c_str());
        return false;
    }
    // Ownership moves here and any earlier scene is freed at this point, so nodes taken from it
    // must not be used after a successful reload.
    data_ = std::move(data);
    return true;
}

// Returns true whether or not the data was freed.
bool cSceneResource::Unload() {
    // Without a stream or a path there is no way back to the data: keep it.
    if (GetSource().stream || !GetSource().path.empty())
        data_.reset();
    return true;
}

void cSceneResource::AddToTable() {
    EnterTable(cResourceManager::GetSceneTable());
}

void cSceneResource::RemoveFromTable() {
    LeaveTable(cResourceManager::GetSceneTable());
}

// A scene compiled from its element is written in the compiled file format that Load reads back
// through ReadCompiledScene.
void cSceneResource::WriteToStream(cStream& target) {
    if (data_)
        WriteCompiledScene(target, *data_);
    else
        cResource::WriteToStream(target);
}

// A failed compile is only logged: the previous data stays, and the caller gets no result to
// check.
void cSceneResource::LoadFromXml(const XmlNode& element) {
    std::unique_ptr<cSceneData> data = cSceneCompiler::CompileScene(element, GetName());
    if (!data) {
        KLOG(kLogError, "Could not compile scene %s\n", GetName().c_str());
        return;
    }
    data_ = std::move(data);
}

std::string cSceneResource::GetTypeName() {
    return "scene_resource";
}

// Null for any path and start while no data is held.
const cSceneNode* cSceneResource::FindNode(std::string_view path, const cSceneNode* start) const {
    return data_ ? data_->FindNode(path, start) : nullptr;
}
