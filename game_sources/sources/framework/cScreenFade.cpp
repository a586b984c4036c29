// The screen fade: requests, the capture into the snapshot, the switch of each mode and the end of the effect.
#include "sources/framework/cScreenFade.h"

#include "framework/MathUtils.h"
#include "framework/cLog.h"
#include "framework/win32/cWin32Application.h"
#include "graphics/directx/cDirectXTexture.h"
#include "resource_man/cResourceHandle.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/objects/cGameCamera.h"
#include "scene/objects/cGameRenderTarget.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/GameObjects.h"
#include "sources/framework/LocationLinks.h"
#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cGameCursorManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cGameShellForm.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationSound.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cGamePanel.h"
#include "sources/scenario/cScenarioManager.h"

// SetPendingLocation sets these. While pendingLocation is not empty, RequestLocationChange
// refuses, and Begin copies both into nextLocation and transitionScene.
std::string pendingLocation;
std::string pendingTransitionScene;

namespace {

// The clip plays on both animation channels of the effect, and Step ends the transition once
// neither channel plays it.
const std::string kEffectClip = "rt_effect";
// Begin writes "true" here, and IsLogicFrozen treats any value other than "false" as frozen.
const char* const kLogicFrozen = "global.logic_freezed";

cResourceHandle Sound(const std::string& name) {
    cResourceHandle handle;
    handle.AssignSound(name);
    return handle;
}

void PlayOnce(const std::string& name) {
    if (cResourceHandle sound = Sound(name))
        cSoundPlayer::Instance()->PlaySound(sound, false, 0.0f);
}

void SaveProfile() {
    if (currentGameProfile)
        currentGameProfile->SaveToFile();
}

// Hides, detaches and deletes the location; its destructor stores it in the profile.
void DropLocation(cLocationForm* location) {
    if (!location)
        return;
    location->Hide();
    // Capture may have put the location under the render target's "target", so it is taken out of
    // the tree before deletion.
    location->node.SetParent(nullptr, false);
    delete location;
}

cGameObject* LocationParent() {
    // Locations and the game panel go under the effect layer when it exists, else under the
    // default camera.
    return effectLayer ? static_cast<cGameObject*>(effectLayer) : cSceneManager::Instance()->GetDefaultCamera();
}

} // namespace

cScreenFade::cScreenFade() {
    // If the render-target texture cannot be made, snapshot stays empty.
    if (std::unique_ptr<cDirectXTexture> texture = cDirectXTexture::CreateRenderTargetTexture())
        snapshot = cSharedPtr<cDirectXTexture>(texture.release());
    defaultEffect = CreateEffect("rt_screen_fade");
    effect = defaultEffect;
}

cScreenFade::~cScreenFade() = default;

cGameObject* cScreenFade::CreateEffect(const std::string& sceneName) {
    cResourceHandle scene;
    scene.AssignScene(sceneName);
    const cSceneNode* root = scene ? scene.GetAs<cSceneResource>()->GetRoot() : nullptr;
    // A missing scene, or one without a root, gives a warning and null, and Begin then keeps the
    // default effect.
    if (!root) {
        KLOG(kLogWarning, "screen fade: the snapshot scene %s is missing", sceneName.c_str());
        return nullptr;
    }
    cSceneManager* manager = cSceneManager::Instance();
    cGameObject* object = manager->CreateFromNode(root, manager->GetDefaultCamera());
    // It is kept inactive so it draws nothing until Capture turns it on.
    if (object)
        object->properties.active = false;
    return object;
}

bool cScreenFade::RequestLocationChange(cLocationForm* location, const std::string& name, const std::string& scene) {
    if (Instance()->running || !pendingLocation.empty())
        return false;
    SetPendingLocation(name, location, scene);
    return true;
}

void cScreenFade::SetPendingLocation(const std::string& name, cLocationForm* location, const std::string& scene) {
    if (location) {
        // The location's scenario runner is interrupted and the location is marked as leaving
        // while the change waits for Begin.
        if (location->logic)
            location->logic->runner.interrupt = true;
        location->leaving = true;
    }
    pendingLocation = name;
    pendingTransitionScene = scene;
}

void cScreenFade::Begin(cLocationForm* location) {
    // Reset first so that the custom effect of an earlier transition is not reused; that one is
    // deleted later, below.
    effect = defaultEffect;
    running = true;
    nextLocation = pendingLocation;
    transitionScene = pendingTransitionScene;
    if (customEffect) {
        customEffect->DeleteLater();
        customEffect = nullptr;
    }
    if (!transitionScene.empty()) {
        // A custom scene that is missing falls back to the default snapshot object.
        customEffect = CreateEffect(transitionScene);
        if (customEffect)
            effect = customEffect;
    }
    // Freezes the logic for IsLogicFrozen; a value of "false" releases it.
    if (currentGameProfile)
        currentGameProfile->GetVariable(kLogicFrozen) = "true";
    mode = kLocationToLocation;
    leavingLocation = location;
    // The next Step captures the screen and starts the effect.
    startPending = true;
}

void cScreenFade::StartExit() {
    // Sounds are released even when the exit is refused because a transition runs.
    cSoundPlayer::Instance()->ReleaseSounds();
    if (running)
        return;
    effect = defaultEffect;
    startPending = true;
    running = true;
    nextLocation.clear();
    mode = kToMenu;
    leavingLocation = currentLocationForm;
}

void cScreenFade::StartFromMenu(const std::string& location) {
    if (running)
        return;
    effect = defaultEffect;
    startPending = true;
    running = true;
    nextLocation = location;
    mode = kFromMenu;
    leavingLocation = nullptr;
}

bool cScreenFade::IsLogicFrozen() const {
    if (!running)
        return false;
    const std::string* value = currentGameProfile ? &currentGameProfile->GetVariable(kLogicFrozen) : nullptr;
    // Without a profile, the logic counts as frozen for as long as the transition runs.
    return !value || *value != "false";
}

cGameRenderTarget* cScreenFade::Target() const {
    if (!effect)
        return nullptr;
    auto* rt = dynamic_cast<cGameRenderTarget*>(effect->node.FindChild("rt"));
    // The effect needs a child "rt" that is a render target and has a child "target". Otherwise
    // this is null, and Step switches screens without an effect.
    return rt && rt->node.FindChild("target") ? rt : nullptr;
}

bool cScreenFade::EffectPlays() const {
    return effect && (effect->animation.IsPlaying(kEffectClip) || effect->modelAnimation.IsPlaying(kEffectClip));
}

void cScreenFade::Capture(cGameRenderTarget* rt) {
    cGameObject* target = rt->node.FindChild("target");
    // The snapshot is rendered into the shared texture, and Step waits for rt->captured before
    // switching screens.
    rt->force = true;
    rt->RequestRender(snapshot);
    switch (mode) {
    case kLocationToLocation:
        rt->SetSortRecursive(0);
        rt->sort = -1;
        // The old screen moves under "target" so that the effect carries it while the new location
        // is built.
        if (leavingLocation)
            leavingLocation->node.SetParent(target, true);
        if (cGameCursorManager* cursor = GameCursorManager())
            cursor->FadeIn(0.5f);
        break;
    case kFromMenu:
        rt->sort = 0;
        if (mainMenuLauncher.window)
            mainMenuLauncher.window->node.SetParent(target, true);
        // The kept location stops while the menu is in the snapshot, and SwitchFromMenu
        // reactivates it.
        if (currentLocationForm)
            currentLocationForm->properties.active = false;
        break;
    case kToMenu:
        rt->sort = 0;
        if (leavingLocation)
            leavingLocation->node.SetParent(target, true);
        if (gamePanel)
            gamePanel->node.SetParent(target, true);
        if (cDiary::instance)
            cDiary::instance->node.SetParent(target, true);
        break;
    default:
        break;
    }
    effect->properties.active = true;
    PlayBoth(effect, kEffectClip);
    effect->Update(0.0f);
}

void cScreenFade::Step() {
    if (!running && mode == kIdle)
        return;
    cGameRenderTarget* rt = Target();
    if (startPending) {
        startPending = false;
        cMouseCursor::Instance()->SetCursor("cursor");
        if (rt) {
            Capture(rt);
        } else {
            // Without a snapshot object the switch happens at once, with no effect over it.
            KLOG(kLogWarning, "screen fade: no snapshot object with rt/target; switching without an effect");
        }
    }
    // Switch sets mode to kIdle, so the screens change once per transition: as soon as the
    // snapshot is captured, or in the first Step when there is no render target.
    if (mode != kIdle && (!rt || rt->captured))
        Switch(rt);
    // The transition ends when the clip stops. With no effect, EffectPlays is false, so a
    // transition without an effect ends in the same Step in which it switches.
    if (running && !EffectPlays()) {
        if (gamePanel)
            gamePanel->SetSortRecursive(0);
        if (effect) {
            effect->SetSortRecursive(0);
            effect->properties.active = false;
        }
        if (rt)
            rt->force = false;
        running = false;
    }
}

void cScreenFade::Switch(cGameRenderTarget* rt) {
    switch (mode) {
    case kLocationToLocation:
        SwitchLocations(rt);
        break;
    case kFromMenu:
        SwitchFromMenu(rt);
        break;
    case kToMenu:
        SwitchToMenu(rt);
        break;
    default:
        break;
    }
    mode = kIdle;
}

void cScreenFade::SwitchLocations(cGameRenderTarget* rt) {
    const cResourceHandle tops[] = {Sound("top1"), Sound("top2"), Sound("top3")};
    // One of top1 to top3 plays only when none of them is playing yet and neither the old nor the
    // next location is "figurehouse". Random() % 3 + 1 picks 1, 2 or 3.
    bool topPlaying = false;
    for (const cResourceHandle& top : tops)
        topPlaying = topPlaying || (top && cSoundPlayer::Instance()->HasSound(top));
    if (!topPlaying && nextLocation != "figurehouse" && leavingLocation && leavingLocation->name != "figurehouse")
        PlayOnce("top" + std::to_string(Random() % 3 + 1));
    // The old location is dropped, and so stored in the profile by its destructor, before the
    // profile is saved and the next location is created.
    DropLocation(leavingLocation);
    leavingLocation = nullptr;
    if (currentGameProfile)
        currentGameProfile->currentLocation = nextLocation;
    SaveProfile();
    newLocation = cLocationForm::Create(nextLocation, nullptr);
    newLocation->node.SetParent(LocationParent(), false);
    HideOpenMessageBoxes();
    newLocation->Start();
    cWin32Application::Instance()->ResetFrameTimer();
    // Sort values after the switch: effect 2000, render target 5, game panel 110. Step sets the
    // panel and the effect back to 0 at the end.
    if (effect)
        effect->SetSortRecursive(2000);
    if (rt)
        rt->SetSortRecursive(5);
    if (gamePanel)
        gamePanel->SetSortRecursive(110);
}

void cScreenFade::SwitchFromMenu(cGameRenderTarget* rt) {
    if (rt)
        rt->sort = 2000;
    if (cGameForm* menu = mainMenuLauncher.window) {
        // The menu leaves the snapshot's "target" for the default camera before it is hidden and
        // closed.
        menu->node.SetParent(cSceneManager::Instance()->GetDefaultCamera(), true);
        menu->Hide();
        menu->SelectState(cGameForm::kClosed);
    }
    if (currentGameProfile)
        currentGameProfile->currentLocation = nextLocation;
    // A game panel is made when there is none, as SwitchToMenu deletes it.
    if (!gamePanel)
        new cGamePanel(LocationParent());
    // With no location kept, the next one is built and shown, and the diary reopens when the
    // profile records it as open.
    if (!currentLocationForm) {
        newLocation = cLocationForm::Create(nextLocation, nullptr);
        newLocation->node.SetParent(LocationParent(), false);
        HideOpenMessageBoxes();
        newLocation->Show();
        if (currentGameProfile && currentGameProfile->diaryOpen && cDiary::instance) {
            cDiary::instance->Show();
            cDiary::instance->SelectState(cGameForm::kWorking);
        }
        return;
    }
    // The location kept while the menu was shown comes back as it was.
    if (currentLocationForm->ambience)
        currentLocationForm->ambience->Start();
    currentLocationForm->properties.active = true;
    // The sound plays only for an effect whose name contains "rt_trans".
    if (effect && effect->name.find("rt_trans") != std::string::npos)
        PlayOnce("trance_location");
}

void cScreenFade::SwitchToMenu(cGameRenderTarget* rt) {
    if (rt)
        rt->sort = 99;
    // Same order as in SwitchLocations: the location is stored by its deletion before the profile
    // is saved.
    DropLocation(leavingLocation);
    leavingLocation = nullptr;
    SaveProfile();
    delete gamePanel;
    // Capture moved the diary under "target", and here it goes back under the location parent.
    if (cDiary::instance)
        cDiary::instance->node.SetParent(LocationParent(), true);
    cScenarioManager::Instance()->Clear();
    mainMenuLauncher.Show();
    if (cGameForm* menu = mainMenuLauncher.window)
        PlayBoth(menu, "working");
    cMouseCursor::Instance()->SetCursor("hand");
}
