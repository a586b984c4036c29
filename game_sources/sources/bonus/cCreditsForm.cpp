// The credits form.
#include "sources/bonus/cCreditsForm.h"

#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"

cCreditsForm::cCreditsForm(cGameObject* parent) : cModalForm("credits_scene", parent) {
    cResourceHandle scene;
    AssignSceneByName(scene, "credits_scene");
    LoadFromSceneRoot(this, scene);
    scene.Release();
}
