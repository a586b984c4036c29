// The preload list's objects and resources.
#include "sources/framework/cEmitterList.h"

#include "resource_man/cResource.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "scene/objects/cGameEmitter.h"

cEmitterList::cEmitterList() = default;

cEmitterList::~cEmitterList() {
    // The objects go before the resources they show.
    objects.clear();
    resources.clear();
}

// The handle is kept even when no object comes from its root, so the scene stays loaded either
// way.
void cEmitterList::Add(const cResourceHandle& scene) {
    if (!scene)
        return;
    resources.push_back(scene);
    const cSceneNode* root = scene.GetAs<cSceneResource>()->GetRoot();
    cGameObject* object = cSceneManager::Instance()->CreateFromNode(root, nullptr);
    if (!object)
        return;
    object->properties.active = false;
    objects.emplace_back(object);
}

void cEmitterList::AddEmitter(const cResourceHandle& emitter) {
    if (!emitter)
        return;
    // The object has no parent and is owned by the list alone; only the emitter's resource name is
    // passed, and the handle is not added to resources.
    auto object = std::make_unique<cGameEmitter>("emitter", nullptr);
    object->SetEmitter(emitter.Get()->GetName());
    object->properties.active = false;
    objects.push_back(std::move(object));
}
