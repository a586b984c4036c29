// The strategy-guide window.
#include "sources/bonus/cStrategyGuideForm.h"

#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"

cStrategyGuideForm::cStrategyGuideForm(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {
    cResourceHandle scene;
    AssignSceneByName(scene, name.c_str());
    LoadFromSceneRoot(this, scene);
    scene.Release();
}
