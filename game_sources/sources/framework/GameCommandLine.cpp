// The options of the game's command line.
#include "sources/framework/GameCommandLine.h"

#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "framework/win32/cWin32Application.h"
#include "resource_man/cResourceHandle.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cSceneManager.h"
#include "scene/data/cSceneResource.h"
#include "scene/objects/cGameCamera.h"
#include "scene/profiles/cProfileManager.h"
#include "sources/framework/MinigameCreation.h"
#include "sources/framework/cGameApplication.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cResourceForm.h"
#include "sources/minigames/cMinigameFactory.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool SceneExists(const std::string& name) {
    // The scene is looked up only to test that it exists; the handle is released at once.
    cResourceHandle scene;
    AssignSceneByName(scene, name.c_str());
    const bool exists = bool(scene);
    scene.Release();
    return exists;
}

bool StartInLocation(cGameApplication& application, const std::vector<std::string>& arguments,
                     cSharedPtr<cDelegate>& onComplete) {
    // This returns false on every path. The shell is still made, and play begins through
    // onComplete once it has loaded.
    if (arguments.size() < 2) {
        KLOG(kLogError, "-location needs the name of a location");
        return false;
    }
    cProfileManager* profiles = cProfileManager::Instance();
    // Without a current profile, a "Test" profile is created and selected, so the reset below has
    // a profile to act on.
    if (!currentGameProfile) {
        profiles->CreateProfile(u"Test");
        profiles->SelectProfile(u"Test");
    }
    if (cGameProfile* profile = currentGameProfile)
        profile->Reset();
    if (gamePanel && gamePanel->inventoryPanel)
        gamePanel->inventoryPanel->Clear();
    // The location name is stored on the application, and OnGameStart is left as the handler for
    // the shell's completion.
    application.startLocation = arguments[1];
    onComplete = MakeDelegate(&application, &cGameApplication::OnGameStart);
    return false;
}

bool ShowMinigame(const std::string& name) {
    cGameForm* minigame =
        CreateMinigameByName(name, cMinigameFactory::Instance(), cSceneManager::Instance()->GetDefaultCamera());
    if (!minigame) {
        KLOG(kLogError, "There is no minigame %s", name.c_str());
        return false;
    }
    cMatrix place;
    // The minigame is placed 500 units along negative z.
    place.InitTranslation(cVector3{0.0f, 0.0f, -500.0f});
    minigame->transform.SetWorldMatrix(place);
    minigame->Show();
    return true;
}

bool ShowForm(const std::vector<std::string>& arguments) {
    // The scene is checked before any form is created, so a bad name leaves nothing behind.
    if (arguments.size() < 2 || !SceneExists(arguments[1])) {
        KLOG(kLogError, "-form names no scene: %s", arguments.size() < 2 ? "" : arguments[1].c_str());
        return false;
    }
    // Under the camera, as every form on screen, so it is updated and drawn.
    auto* form = new cGameForm(arguments[1], cSceneManager::Instance()->GetDefaultCamera());
    cResourceHandle scene;
    AssignSceneByName(scene, arguments[1].c_str());
    // The scene's content is loaded into the new form, and then the handle is released.
    LoadFromSceneRoot(form, scene);
    scene.Release();
    form->Show();
    // The form takes "-play <clip>" as arguments 2 and 3. A "-play" with no clip name plays
    // nothing.
    if (arguments.size() > 3 && arguments[2] == "-play") {
        form->modelAnimation.Play(arguments[3]);
        form->animation.Play(arguments[3]);
    }
    return true;
}

bool ShowMovieForm(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2 || !SceneExists(arguments[1])) {
        KLOG(kLogError, "-movie names no form: %s", arguments.size() < 2 ? "" : arguments[1].c_str());
        return false;
    }
    // Unlike -form, no scene is loaded here; the form gets only the name.
    auto* form = new cResourceForm(arguments[1], cSceneManager::Instance()->GetDefaultCamera());
    form->Show();
    return true;
}

[[noreturn]] void TimeSceneLoads() {
    static const char* const kScenes[] = {"mainmenu",       "gamepanel",      "location_1_1",
                                          "location_2_2_1", "location_2_2_2", "location_2_3",
                                          "location_3_2",   "location_4_2",   "location_4_1"};
    cWin32Application* application = cWin32Application::Instance();
    cSceneManager* sceneManager = cSceneManager::Instance();
    float total = 0.0f;
    // Each scene is timed in two parts: t0 to t1 is the lookup plus creating its tree, and t1 to
    // t2 is deleting it. A missing scene keeps t1 = t0, so its load time reads 0.
    for (const char* name : kScenes) {
        const double t0 = application->GetTime();
        cResourceHandle scene;
        AssignSceneByName(scene, name);
        double t1 = t0;
        if (scene) {
            cGameObject* tree = sceneManager->CreateFromNode(scene.GetAs<cSceneResource>()->GetRoot(),
                                                             sceneManager->GetDefaultCamera());
            t1 = application->GetTime();
            delete tree;
        }
        const double t2 = application->GetTime();
        KLOG(kLogInfo, "%s total: %f load: %f delete: %f", name, t2 - t0, t1 - t0, t2 - t1);
        scene.Release();
        // Only the overall time is added to the running total.
        total += static_cast<float>(t2 - t0);
    }
    KLOG(kLogInfo, "total time %f", total);
    // At once: nothing is saved, and no service is taken down.
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace

bool ParseCommandLine(cGameApplication& application, const std::vector<std::string>& arguments,
                      cSharedPtr<cDelegate>& onComplete) {
    // An empty command line gives a normal start with the main menu.
    if (arguments.empty())
        return false;
    const std::string& option = arguments[0];
    if (option == "-location")
        return StartInLocation(application, arguments, onComplete);
    if (option == "-minigame")
        return arguments.size() > 1 && ShowMinigame(arguments[1]);
    if (option == "-form")
        return ShowForm(arguments);
    if (option == "-movie")
        return ShowMovieForm(arguments);
    if (option == "-load") {
        const cGameProfile* profile = currentGameProfile;
        // "-load" starts play only when the profile has a saved location; otherwise the main menu
        // comes up as usual.
        if (profile && !profile->currentLocation.empty())
            onComplete = MakeDelegate(&application, &cGameApplication::OnGameStart);
        return false;
    }
    if (option == "-empty")
        return true;
    if (option == "-test_load")
        TimeSceneLoads();
    return false;
}
