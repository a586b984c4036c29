// The game's start function: the engine's services created in a fixed order and plugged into the game, the loop,
// and the orderly end.
#include "GameMain.h"

#include "framework/MathUtils.h"
#include "framework/SavedFiles.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cFunctionDelegate.h"
#include "framework/cInputManager.h"
#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "framework/cSettings.h"
#include "framework/cSingleton.h"
#include "framework/cThread.h"
#include "framework/win32/cWin32Application.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/text/cGraphicsTextBase.h"
#include "movie/MoviePlayback.h"
#include "platform/MessageBox.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cTextManager.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/cObjectFactory.h"
#include "scene/core/cSceneManager.h"
#include "scene/objects/cGameCamera.h"
#include "scene/profiles/cProfileManager.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"
#include "sources/bonus/cPlaylistEntry.h"
#include "sources/framework/GameCommandLine.h"
#include "sources/framework/GameConfig.h"
#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cCharacter.h"
#include "sources/framework/cGameApplication.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cGameShellForm.h"
#include "sources/framework/cLightObject.h"
#include "sources/framework/cLocationForm.h"
#include "sources/minigames/cClockScene.h"
#include "sources/minigames/cCodeLock.h"
#include "sources/minigames/cDiaryFragment.h"
#include "sources/minigames/cFigureHouse.h"
#include "sources/minigames/cFlashlight.h"
#include "sources/minigames/cKeyLock.h"
#include "sources/minigames/cMorphingObject.h"
#include "sources/minigames/cRoom.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventorySlot.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::unique_ptr<cGameApplication> g_application;
std::vector<std::string> g_arguments;
cGameShellForm* g_shell = nullptr;
// Set from the end of start-up until shut-down has saved: whatever ends the process in between (the X connection
// lost, an exit from a library) still saves the game and the settings as they are.
bool g_unsaved = false;

// The location goes, storing its state in the profile as it goes.
void CloseLocation() {
    if (cLocationForm* location = currentLocationForm) {
        location->Hide();
        delete location;
    }
    if (gamePanel)
        gamePanel->optionsWindow = nullptr;
}

// The location closed (when still open), then the profile and the settings written.
void SaveGameAndSettings() {
    CloseLocation();
    if (cProfile* profile = cProfile::GetCurrent())
        profile->SaveToFile();
    cSettings::Instance()->Save();
}

void SaveAtExit() {
    if (!g_unsaved || !cSettings::Exists())
        return;
    g_unsaved = false;
    // The game's threads stop first: they use what is saved.
    cThread::StopAll();
    SaveGameAndSettings();
    // Then the process ends at once. Taking the services down would talk to the window, and what ends a running
    // game this way is most often the display connection gone, where that never returns.
    std::fflush(nullptr);
    std::_Exit(1);
}

// Registered once start-up has made the services: an exit runs it before the services' own statics go.
void WatchExit() {
    static bool registered = false;
    if (!registered)
        registered = std::atexit(&SaveAtExit) == 0;
    g_unsaved = true;
}

// The box logs its text before it shows.
void ReportStartFailure(const std::string& text) {
    plat::ShowMessageBox("Vesperhall Lodge", text, plat::MessageBoxIcon::Error);
}

} // namespace

// The game's object types in their order; a type whose class has not come yet makes a plain object.
void RegisterGameObjectTypes() {
    using Creator = cObjectFactory::Creator;
    static const std::pair<const char*, Creator> kTypes[] = {
        {"light", &cObjectFactory::Create<cLightObject>},
        {"inventory", &cObjectFactory::Create<cInventorySlot>},
        {"character", &cObjectFactory::Create<cCharacter>},
        {"room", &cObjectFactory::Create<cRoom>},
        {"figurehouse_hardcode", &cObjectFactory::Create<cFigureHouse>},
        {"diary_fragment", &cObjectFactory::Create<cDiaryFragment>},
        {"morphing_object", &cObjectFactory::Create<cMorphingObject>},
        {"codelock_hardcode", &cObjectFactory::Create<cCodeLock>},
        {"keylock_hardcode", &cObjectFactory::Create<cKeyLock>},
        {"clockscene_hardcode", &cObjectFactory::Create<cClockScene>},
        {"flashlight_hardcode", &cObjectFactory::Create<cFlashlight>},
        {"playlist_entry", &cObjectFactory::Create<cPlaylistEntry>}};
    cObjectFactory& factory = cSceneManager::Instance()->factory;
    for (const auto& [type, creator] : kTypes)
        factory.Register(type, creator);
}

namespace {

void CreateGraphics() {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    graphics->SetLogicalScreen(0, 0, 1024, 768);
    graphics->SetFullViewport(true);
    cVideoMode mode = graphics->GetRequestedMode();
    mode.width = 1024;
    mode.height = 768;
    graphics->CreateDevice(mode);
    const bool shaders = graphics->CheckShaderSupport(512, 512);
    graphics->EnableLighting(shaders);
    cInputManager::Instance()->Init(false);
    if (!shaders)
        graphics->SetAmbient(cColor{0.1f, 0.1f, 0.1f, 0.1f});
}

void SetUpCamera() {
    // The screen: x 0..1024 and y 0..768 with y up, seen from z -1800 towards the origin.
    cCamera& camera = cSceneManager::Instance()->GetDefaultCamera()->camera;
    camera.SetOrtho(0.5f, -0.5f, 1024, 768, 1, 2000);
    cMatrix view;
    view.InitTranslation(cVector3{0, 0, -1800});
    view.RotateTowards(cVector3{0, 0, 0});
    camera.SetViewMatrix(view);
}

void SetUpCursors() {
    static const std::pair<const char*, int> kCursors[] = {{"cursor", 102}, {"light", 101}, {"lens", 108},
                                                           {"hand", 107},   {"down", 103},  {"up", 104},
                                                           {"ul", 105},     {"ur", 106},    {"hot_animation", 102}};
    cMouseCursor* cursor = cMouseCursor::Instance();
    for (const auto& [name, id] : kCursors)
        cursor->AddSystemCursor(name, id);
    cursor->LoadCursorObjects(true);
    cursor->SetCursor("cursor");
    cursor->SetupCamera();
    cursor->SetVisible(true);
}

bool ForgetShell(cGameObject*) {
    g_shell = nullptr;
    return true;
}

} // namespace

std::unique_ptr<cProfile> CreateGameProfile() {
    return std::make_unique<cGameProfile>();
}

cGameApplication* GetGameApplication() {
    return g_application.get();
}

cGameShellForm* GetGameShell() {
    return g_shell;
}

bool GameStartUp(const cStartInfo& startInfo, int& exitCode) {
    exitCode = 0;
    cSettings* settings = cSettings::Instance();
    settings->SetTextValue("short_name", "Vesperhall_CE");
    if (!settings->Load()) {
        // The settings' own box has told the player which folder could not be made.
        KLOG(kLogError, "The settings folder could not be made; the game cannot keep its settings");
        exitCode = 1;
        return false;
    }
    cLog::Instance()->Open(false);
    KLOG(kLogInfo, "Version: %s\n", GetBuildDate().c_str());
    SeedRandom();

    cWin32Application* application = cWin32Application::Instance();
    if (!application->CreateMainWindow(startInfo, "Vesperhall_CE", "Loading...")) {
        // Nothing is written on the way out: the services that own the saved settings never came, so a save would
        // leave the file without them, and a second start's folder belongs to the running game.
        if (application->IsSecondInstance()) {
            // Nothing opens here: the player learns why, and finds the running game in front.
            KLOG(kLogInfo, "%s",
                 application->IsFirstInstanceRaised()
                     ? "The game is already running: its window is brought to the front"
                     : "The game is already running");
        } else {
            ReportStartFailure("The game window could not be opened. A display is needed: is DISPLAY (or "
                               "WAYLAND_DISPLAY) set to a running one?");
            exitCode = 1;
        }
        return false;
    }

    CreateGraphics();
    cProfileManager::Instance()->Init(&CreateGameProfile, 1, 1);

    cSoundManager::Instance();
    cSoundPlayer::Instance();
    cResourceManager* resources = cResourceManager::Instance();
    cSceneManager* scene = cSceneManager::Instance();
    scene->loadModelsNow = true;
    scene->culling = true;
    cTextManager::RegisterResourceType();
    cTextManager::Instance();

    RegisterGameObjectTypes();
    InitMoviePlayback("movie_shader");
    for (const char* source : {"data", "wallpapers", "localization", "splash"})
        resources->AddSource(source);
    AddEditorResources();
    if (!ProcessPackCommandLine(startInfo.commandLine, exitCode))
        return false; // the packed files are built: nothing of a game was changed, nothing is saved
    cSoundPlayer::Instance()->musicFadeTime = 3.0f;

    g_application = std::make_unique<cGameApplication>();
    const cDirectXGraphics::LogicalScreen& screen = cDirectXGraphics::Instance()->GetLogicalScreen();
    cGraphicsTextBase::Instance()->SetBox({screen.x, screen.y, screen.x + screen.width, screen.y + screen.height});
    SetUpCamera();
    SetUpCursors();

    WatchExit();
    SplitCommandLine(g_arguments, startInfo.commandLine.c_str());
    cSharedPtr<cDelegate> onComplete;
    if (!ParseCommandLine(*g_application, g_arguments, onComplete)) {
        g_shell = new cGameShellForm();
        g_shell->SetEventHandler("on_delete", MakeFunctionDelegate(&ForgetShell));
        g_shell->SetEventHandler("on_game", MakeDelegate(g_application.get(), &cGameApplication::OnGameStart));
        if (onComplete)
            g_shell->SetEventHandler("on_complete", onComplete);
        g_shell->loader.Resume();
    }
    return true;
}

void GameRunLoop() {
    // The loop's own result is the last message's code, not the program's.
    cWin32Application::Instance()->Run(g_application.get());
}

int GameShutDown() {
    // The loader thread builds into the scene: it stops before anything is taken down.
    cThread::StopAll();
    CloseLocation();
    g_arguments.clear();
    g_application.reset();
    SaveGameAndSettings();
    g_unsaved = false;
    // The player was told when a save failed; the status tells whoever started the game.
    return SaveFailedThisRun() ? 1 : 0;
}

void GameReleaseServices() {
    // The main menu goes first, while the scene still runs: it takes its options and profile menus with it in
    // order, instead of leaving the order to the tree's teardown.
    if (cSceneManager::Exists()) {
        for (cOptionsLauncher* launcher : {&mainMenuLauncher, &extraContentLauncher, &strategyGuideLauncher})
            launcher->Destroy();
        cSceneManager::Instance()->Update(0.0f);
    }
    cThread::StopAll();
    cSingleton::DestroyAll();
    g_shell = nullptr;
    effectLayer = nullptr;
}

int GameMain(const cStartInfo& startInfo) {
    int exitCode = 0;
    if (!GameStartUp(startInfo, exitCode))
        return exitCode;
    GameRunLoop();
    return GameShutDown();
}
