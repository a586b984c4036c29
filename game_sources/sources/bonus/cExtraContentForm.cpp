// The bonus-content window.
#include "sources/bonus/cExtraContentForm.h"

#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"

cExtraContentForm::cExtraContentForm(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {
    cResourceHandle scene;
    AssignSceneByName(scene, name.c_str());
    LoadFromSceneRoot(this, scene);
    scene.Release();
}
