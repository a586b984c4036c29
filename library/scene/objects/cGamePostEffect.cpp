// The post-effect object.
#include "scene/objects/cGamePostEffect.h"

#include "scene/core/cSceneManager.h"
#include "scene/objects/cGameCamera.h"

cGamePostEffect::cGamePostEffect(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    model = &postEffectModel;
    postEffectModel.AttachToOwner(this);
}

cGamePostEffect::~cGamePostEffect() {
    // The children and the "on_delete" handler run in the base destructor: they must not find the model.
    model = nullptr;
}

const char* cGamePostEffect::GetTypeName() {
    return "posteffect";
}

void cGamePostEffect::CollectDrawItems(cDrawQueue& queue, cCamera** camera) {
    if (transform.worldColour.a > 0.0001f)
        postEffectModel.BeginCapture();
    cGameCamera* defaultCamera = cSceneManager::Instance()->defaultCamera;
    cCamera* context = defaultCamera ? &defaultCamera->camera : *camera;
    cGameObject::CollectDrawItems(queue, &context);
}
