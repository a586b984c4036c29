// Small helpers the bonus windows share.
#include "sources/bonus/BonusUtils.h"

#include "framework/cInputManager.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"

namespace bonus {

// A null object is ignored, so the result of a lookup that may have failed can be passed straight
// in.
void SetColour(cGameObject* object, const cColor& colour) {
    if (object)
        object->transform.SetLocalColour(colour);
}

cGameObject* CreateSceneUnder(const std::string& sceneName, cGameObject* parent) {
    cResourceHandle scene;
    // The handle is needed only while the objects are built from the scene's root node, and it is
    // released right after; a name with no scene returns null before anything is built.
    AssignSceneByName(scene, sceneName.c_str());
    if (!scene)
        return nullptr;
    cGameObject* object = cSceneManager::Instance()->CreateFromNode(scene.GetAs<cSceneResource>()->GetRoot(), parent);
    scene.Release();
    return object;
}

cGameObject* ReplaceThumbnails(cGameObject* old, const std::string& sceneName, cGameObject* parent) {
    // A null old row is skipped; the old row goes to DeleteLater before the new one is built.
    if (old)
        old->DeleteLater();
    cGameObject* thumbnails = CreateSceneUnder(sceneName, parent);
    if (thumbnails)
        for (cGameObject* thumbnail : thumbnails->node.children)
            SetColour(thumbnail, kDimmed);
    return thumbnails;
}

cGameObject* LightHoveredThumbnail(cGameObject* thumbnails) {
    if (!thumbnails)
        return nullptr;
    cGameObject* lit = nullptr;
    // Every child is tested, not just up to the first hit, so each one ends either lit or dimmed;
    // when several are under the cursor, the last in child order is returned.
    for (cGameObject* thumbnail : thumbnails->node.children) {
        const bool hovered = thumbnail->HitTestPickRay();
        SetColour(thumbnail, hovered ? kLit : kDimmed);
        if (hovered)
            lit = thumbnail;
    }
    return lit;
}

bool LeftWentDown() {
    return cInputManager::Exists() && cInputManager::Instance()->GetRecord(cInputManager::kMouse).WentDown(0);
}

void PlaceAt(cGameObject* object, const cVector3& position) {
    if (!object)
        return;
    // The whole local matrix is replaced, so any rotation or scale the object had is dropped.
    cMatrix local;
    local.InitTranslation(position);
    object->transform.SetLocalMatrix(local);
}

} // namespace bonus
