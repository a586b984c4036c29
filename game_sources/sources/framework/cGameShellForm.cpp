// The in-game shell's load steps, its completion and the handlers of the windows it wires.
#include "sources/framework/cGameShellForm.h"

#include "framework/cFunctionDelegate.h"
#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "framework/win32/cWin32Application.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cTextManager.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cSceneManager.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/objects/cGameCamera.h"
#include "sources/bonus/cCreditsForm.h"
#include "sources/bonus/cExtraContentForm.h"
#include "sources/bonus/cMainMenuForm.h"
#include "sources/bonus/cStrategyGuideForm.h"
#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cLocationLoader.h"
#include "sources/framework/cPreloadedEmitters.h"
#include "sources/framework/cScreenFade.h"
#include "sources/panels/cDiary.h"

cGameForm* effectLayer = nullptr;

namespace {

// The launchers' creators: each launcher makes its own kind of window.
void SetLauncher(cOptionsLauncher& launcher, const char* name, cOptionsLauncher::WindowCreator creator,
                 void (*onOpened)(cGameForm*)) {
    launcher.parent = cSceneManager::Instance()->GetDefaultCamera();
    launcher.windowName = name;
    launcher.createWindow = creator;
    launcher.onCreated = MakeFunctionDelegate(onOpened);
}

void BuildEffectLayer(cGameShellForm& shell) {
    auto* layer = new cGameForm("effect", nullptr);
    shell.effectLayerOwned = layer;
    effectLayer = layer;
    layer->keepWorking = true;
    layer->hideSound.AssignSound("journal_page");
    layer->Show();
    // Inactive for good: it only keeps the resources of the hidden-object completion scene loaded.
    auto* cache = new cGameObject("cach", layer);
    cache->properties.active = false;
    cResourceHandle scene;
    AssignSceneByName(scene, "ispy_complete");
    LoadFromSceneRoot(cache, scene);
    cache->ApplyPendingModel();
    scene.Release();
}

// The item trail's emitter, kept loaded for the whole run; a missing one adds nothing.
void PreloadTrailEmitter() {
    cResourceHandle trail;
    trail.AssignEmitter("i_spy_trail");
    cPreloadedEmitters::Instance()->AddEmitter(trail);
    trail.Release();
}

} // namespace

cGameShellForm::cGameShellForm() : cLoadingScreen(true, true) {
    SetEventHandler("on_complete", MakeDelegate(this, &cGameShellForm::OnComplete));
}

cGameShellForm::~cGameShellForm() {
    // The steps are this class's own: the thread stops before they go.
    loader.Stop();
    delete effectLayerOwned;
}

void cGameShellForm::LoadStep() {
    static const float kProgress[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 1.0f};
    const int32_t current = step.load();
    switch (current) {
    case 0:
        SetMessageBoxShowSound("window");
        SetMessageBoxHideSound("close_window");
        break;
    case 1:
        BuildEffectLayer(*this);
        break;
    case 3:
        new cDialogManager(effectLayerOwned);
        PreloadTrailEmitter();
        break;
    case 4:
        cDiary::CreateInstance();
        break;
    case 5:
        CreateLocationLoader();
        break;
    case 6: {
        // Through the queue like the diary: the main thread attaches the diary under the layer meanwhile, and two
        // threads growing the layer's child list at once corrupt it.
        auto* help = new cHelpManager(nullptr);
        cSceneManager::Instance()->AttachLater(help, effectLayerOwned, cSharedPtr<cDelegate>());
        break;
    }
    case 7:
        SetLauncher(extraContentLauncher, "extra_content", &cOptionsLauncher::Create<cExtraContentForm>,
                    &OnExtraContentOpened);
        SetLauncher(strategyGuideLauncher, "strategy_guide", &cOptionsLauncher::Create<cStrategyGuideForm>,
                    &OnStrategyGuideOpened);
        break;
    case 8:
        SetLauncher(mainMenuLauncher, "", &cOptionsLauncher::Create<cMainMenuForm>, &OnMainMenuOpened);
        mainMenuLauncher.OpenOptions(false);
        break;
    default:
        // 2 has no work.
        break;
    }
    if (current < 9)
        loadProgress.store(kProgress[current]);
    else
        loadDone.store(true);
    step.store(current + 1);
}

void cGameShellForm::OnLoadComplete() {
    cWin32Application::Instance()->SetCloseListener(MakeFunctionDelegate(&RequestQuitOnClose));
    if (effectLayerOwned) {
        effectLayerOwned->node.SetParent(cSceneManager::Instance()->GetDefaultCamera(), false);
        effectLayerOwned = nullptr;
    }
}

void cGameShellForm::OnComplete(cGameObject*) {
    mainMenuLauncher.Show();
    if (cGameForm* menu = mainMenuLauncher.window) {
        menu->animation.Play("firstrun");
        menu->modelAnimation.Play("firstrun");
    }
    cMouseCursor::Instance()->SetCursor("hand");
}

void OnMainMenuOpened(cGameForm* window) {
    auto* menu = static_cast<cMainMenuForm*>(window);
    menu->removeOnClose = true;
    menu->consoleWord = u"mudlow";
    if (cGameObject* start = menu->node.FindByPath("main_menu_back/start"))
        start->properties.SetProperty("click_snd", "");
    if (cGameObject* credits = menu->node.FindDescendant("credits"))
        credits->SetEventHandler("on_click", MakeFunctionDelegate(&OpenCredits));
    menu->hideSound.AssignSound("journal_page");
    menu->startSound.AssignSound("start_game");
    menu->SetEventHandler("on_game", MakeFunctionDelegate(&OnMainMenuGame));
    menu->music.AssignSound("music_menu_1");
}

namespace {

// The menu faded its column out for the start: when no game starts, the column comes back as the menu's show
// brings it in, so the player keeps a menu to use.
void BringBackTheMenu(cGameObject* menu) {
    if (!menu)
        menu = mainMenuLauncher.window;
    if (!menu)
        return;
    menu->animation.Play("start");
    menu->modelAnimation.Play("start");
}

} // namespace

void OnMainMenuGame(cGameObject* menu) {
    cGameProfile* profile = currentGameProfile;
    if (!profile) {
        KLOG(kLogError, "The game cannot start without a current player");
        BringBackTheMenu(menu);
        return;
    }
    if (profile->GetVariable("global.ce_finished") == "true") {
        ShowOkBox(u"", cTextManager::Instance()->GetText("extracontent_finishgame_text"));
        BringBackTheMenu(menu);
        return;
    }
    std::string target = profile->currentLocation;
    if (target.empty())
        target = profile->GetVariable("global.ce_mode") == "true" ? "ce_location_3_2" : "location_1_1";
    cScreenFade::Instance()->StartFromMenu(target);
}

void OpenCredits(cGameObject*) {
    auto* credits = new cCreditsForm(mainMenuLauncher.window);
    credits->Show();
}

void OnExtraContentOpened(cGameForm* window) {
    // The launcher's show gives the window the launcher's own flag (false) afterwards: the window is kept between
    // openings.
    window->removeOnClose = true;
}

void OnStrategyGuideOpened(cGameForm* window) {
    // Kept between openings as the bonus window is, so the guide stays at its page.
    window->removeOnClose = true;
    window->transform.localMatrix.InitScaleTranslation(cVector3{0.0f, 0.0f, -1700.0f}, cVector3{1.0f, 1.0f, 0.01f});
    window->transform.localMatrixChanged = true;
}

bool RequestQuitOnClose(cGameObject*) {
    return cWin32Application::Instance()->RequestQuit();
}
