// The subscene object: finding the copied node and building its children.
#include "scene/objects/cGameSubscene.h"

#include "framework/cLog.h"
#include "resource_man/cResourceHandle.h"
#include "scene/data/cSceneResource.h"

cGameSubscene::cGameSubscene(const std::string& name, cGameObject* parent) : cGameGeometry(name, parent) {
    properties.map.AddCallback("scene", this, &cGameSubscene::SetScene);
}

cGameSubscene::~cGameSubscene() = default;

const char* cGameSubscene::GetTypeName() {
    return "subscene";
}

void cGameSubscene::SetScene(const std::string& path) {
    const size_t slash = path.find('/');
    cResourceHandle scene;
    scene.AssignScene(slash == std::string::npos ? path : path.substr(0, slash));
    const cSceneNode* found = nullptr;
    if (scene) {
        const auto* resource = scene.GetAs<cSceneResource>();
        found = slash == std::string::npos ? resource->GetRoot() : resource->FindNode(path);
    }
    if (!found)
        cLog::Instance()->Report(kLogError, "cGameSubscene", 47, "missing subscene: %s", path.c_str());
    else
        CreateChildObjects(*found, "cGameSubscene", 33, 34);
    // The copies hold nothing of the scene: it may unload now.
    scene.Release();
}
