// The diary's creation.
#include "sources/panels/cDiary.h"

#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"
#include "sources/framework/cGameShellForm.h"

cDiary::cDiary(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {
    cResourceHandle scene;
    AssignSceneByName(scene, "diary");
    LoadFromSceneRoot(this, scene);
    scene.Release();
}

cDiary::~cDiary() {
    if (instance == this)
        instance = nullptr;
}

cDiary* cDiary::CreateInstance() {
    delete instance;
    instance = new cDiary("diary", effectLayer);
    return instance;
}
