// The scene-light object.
#include "scene/objects/cGameSceneLight.h"

#include "framework/cColor3CallbackProperty.h"
#include "framework/cNameRegistry.h"
#include "graphics/cLight.h"
#include "scene/core/cSceneManager.h"

#include <memory>

cGameSceneLight::cGameSceneLight(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
    cSceneLightList& lights = cSceneManager::Instance()->sceneLights;
    // The record lives in the scene manager's light list, and both pointers point into that
    // element; the destructor finds the element again by comparing addresses with record.
    lights.emplace_back();
    record = &lights.back();
    light = &record->light;
    light->SetType(0);
    cMatrix placement;
    placement.InitTranslation({512.0f, 384.0f, -600.0f});
    light->SetFromMatrix(placement);
    light->SetDiffuse({1.0f, 1.0f, 1.0f, 0.0f});
    light->SetAmbient({0.1f, 0.1f, 0.1f, 0.0f});
    light->SetSpecular({1.0f, 1.0f, 1.0f, 0.0f});
    using Property =
        cColor3CallbackProperty<cGameSceneLight, void (cGameSceneLight::*)(float, float, float), std::nullptr_t>;
    // "diffuse" gets a setter and no getter; setting it goes through SetDiffuse, which gives alpha
    // 1, while the defaults above carry alpha 0.
    properties.map.InstallProperty(cNameRegistry::Instance()->GetId("diffuse"),
                                   std::make_unique<Property>(this, &cGameSceneLight::SetDiffuse, nullptr));
}

cGameSceneLight::~cGameSceneLight() {
    // When the scene manager no longer exists, nothing is erased.
    if (!cSceneManager::Exists())
        return;
    cSceneLightList& lights = cSceneManager::Instance()->sceneLights;
    // The record is found by address; if no element matches, the list is left as it is.
    for (auto it = lights.begin(); it != lights.end(); ++it)
        if (&*it == record) {
            lights.erase(it);
            break;
        }
}

void cGameSceneLight::CollectDrawItems(cDrawQueue& queue, cCamera** camera) {
    // The light is placed from the world matrix on every collection pass, so it follows the object
    // as it moves.
    light->SetFromMatrix(transform.worldMatrix);
    // The record is flagged before the base call, so the flag is set even when the object's own
    // drawing is skipped.
    record->used = true;
    cGameObject::CollectDrawItems(queue, camera);
}

const char* cGameSceneLight::GetTypeName() {
    return "scene_light";
}

void cGameSceneLight::SetDiffuse(float red, float green, float blue) {
    light->SetDiffuse({red, green, blue, 1.0f});
}
