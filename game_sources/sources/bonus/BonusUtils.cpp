// Small helpers the bonus windows share.
#include "sources/bonus/BonusUtils.h"

#include "framework/cInputManager.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"

namespace bonus {

void SetColour(cGameObject* object, const cColor& colour) {
    if (object)
        object->transform.SetLocalColour(colour);
}

cGameObject* CreateSceneUnder(const std::string& sceneName, cGameObject* parent) {
    cResourceHandle scene;
    AssignSceneByName(scene, sceneName.c_str());
    if (!scene)
        return nullptr;
    cGameObject* object = cSceneManager::Instance()->CreateFromNode(scene.GetAs<cSceneResource>()->GetRoot(), parent);
    scene.Release();
    return object;
}

bool LeftWentDown() {
    return cInputManager::Exists() && cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentDown(0);
}

void PlaceAt(cGameObject* object, const cVector3& position) {
    if (!object)
        return;
    cMatrix local;
    local.InitTranslation(position);
    object->transform.SetLocalMatrix(local);
}

} // namespace bonus
