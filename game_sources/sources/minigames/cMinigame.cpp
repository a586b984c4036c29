// The minigame form.
#include "sources/minigames/cMinigame.h"

#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"

cMinigame::cMinigame(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {
    cResourceHandle scene;
    AssignSceneByName(scene, name.c_str());
    LoadFromSceneRoot(this, scene);
    scene.Release();
}
