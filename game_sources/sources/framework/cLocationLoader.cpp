// The location loader form's one cycle.
#include "sources/framework/cLocationLoader.h"

#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cSceneManager.h"
#include "scene/objects/cGameCamera.h"

cLocationLoader* locationLoader = nullptr;

cLocationLoader::cLocationLoader(const std::string& name, cGameObject* parent) : cGameForm(name, nullptr) {
    cResourceHandle scene;
    AssignSceneByName(scene, "location_loader");
    LoadFromSceneRoot(this, scene);
    cSceneManager::Instance()->AttachLater(this, parent, cSharedPtr<cDelegate>());
    scene.Release();
}

cLocationLoader::~cLocationLoader() {
    // The global is cleared only while it still names this form, so deleting an older loader
    // leaves a newer one registered.
    if (locationLoader == this)
        locationLoader = nullptr;
}

cLocationLoader* CreateLocationLoader() {
    locationLoader = new cLocationLoader("loading", cSceneManager::Instance()->GetDefaultCamera());
    return locationLoader;
}

// Resetting both flags lets every showing run the hide cycle again from the start.
void cLocationLoader::Show() {
    cGameForm::Show();
    hiding = false;
    hideDone = false;
}

// Once the form reaches the working state, one update starts "hide" on both animations; later
// updates wait until neither is playing, and only then, still in the working state, does the form
// hide itself.
int cLocationLoader::Update(float dt) {
    cGameForm::Update(dt);
    if (!hideDone) {
        if (hiding) {
            if (!modelAnimation.IsPlaying("hide") && !animation.IsPlaying("hide"))
                hideDone = true;
        } else if (state == kWorking) {
            modelAnimation.Play("hide");
            animation.Play("hide");
            phaseAnimated = false;
            hiding = true;
        }
    }
    if (hideDone && state == kWorking)
        Hide();
    return 0;
}
