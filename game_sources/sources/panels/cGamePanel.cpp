// The game panel's place as the process-wide panel, with its inventory strip.
#include "sources/panels/cGamePanel.h"

#include "resource_man/cResourceHandle.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cInventoryPanel.h"

#include <map>

cGamePanel::cGamePanel(cGameObject* parent) : cGameForm("game_panel", parent) {
    inventoryPanel = std::make_unique<cInventoryPanel>(this);
    cursorManager = new cGameCursorManager(this);
    invPanel = node.FindChild("inv_panel");
    gamePanel = this;
}

void cGamePanel::StartEffect(const std::string& sceneName) {
    cResourceHandle scene;
    scene.AssignScene(sceneName);
    if (!scene)
        return;
    cGameObject* effect =
        cSceneManager::Instance()->CreateFromNodeNamed(scene.GetAs<cSceneResource>()->GetRoot(), "endeffect", this);
    if (!effect)
        return;
    effect->animation.Play("play_effect");
    effect->modelAnimation.Play("play_effect");
    runningEffects.push_back(effect);
}

cGamePanel::~cGamePanel() {
    if (gamePanel == this)
        gamePanel = nullptr;
}
