// The game's start: services in dependency order, the frame, and the end.
#include "cKarvelGame.h"

#include "cKarvelLoadingScreen.h"
#include "framework/MathUtils.h"
#include "framework/XmlNode.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cFunctionDelegate.h"
#include "framework/cInputManager.h"
#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "framework/cSettings.h"
#include "framework/cSingleton.h"
#include "framework/win32/cWin32Application.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/text/cGraphicsTextBase.h"
#include "platform/window/Messages.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cTextManager.h"
#include "resource_man/cXmlResource.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/cSceneManager.h"
#include "scene/menus/cGameMainMenu.h"
#include "scene/objects/cGameCamera.h"
#include "scene/profiles/cProfile.h"
#include "scene/profiles/cProfileManager.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The folders the game reads its data from, below the data root.
const char* const kDataFolders[] = {"data", "localization", "splash", "wallpapers"};

// The message loop's handler: the game's frame while the window is active.
class FrameHandler : public cApplicationHandler {
public:
    explicit FrameHandler(cKarvelGame* game) : game_(game) {}
    bool IsDeviceReady() override { return cDirectXGraphics::Instance()->IsDeviceReady(); }
    bool Update(float dt) override {
        game_->Update(dt);
        return true;
    }
    void Render() override { game_->Render(); }

private:
    cKarvelGame* game_;
};

bool QuitOnClose(cGameObject*) {
    return cWin32Application::Instance()->RequestQuit();
}

} // namespace

cKarvelGame::cKarvelGame() = default;

cKarvelGame::~cKarvelGame() {
    if (started_)
        Shutdown();
}

bool cKarvelGame::Start(const cStartInfo& startInfo, const std::string& dataRoot) {
    if (!StartServices(startInfo, dataRoot))
        return false;
    StartLoading();
    return true;
}

bool cKarvelGame::StartServices(const cStartInfo& startInfo, const std::string& dataRoot) {
    cSettings* settings = cSettings::Instance();
    settings->SetTextValue("short_name", "Vesperhall_CE");
    if (!settings->Load())
        return false;
    cLog::Instance()->Open(false);
    KLOG(kLogInfo, "Version: %s\n", GetBuildDate().c_str());
    SeedRandom();

    cWin32Application* app = cWin32Application::Instance();
    if (!app->CreateMainWindow(startInfo, "Vesperhall_CE", "Vesperhall Lodge")) {
        // A second instance has raised the first one and leaves without writing anything.
        if (!app->IsSecondInstance())
            KLOG(kLogError, "The game window could not be made\n");
        return false;
    }
    started_ = true;

    // A 1024 x 768 virtual screen in the saved mode; the device places the window. The device registers the
    // renderer's resource types, so it comes before the data folders are scanned.
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    graphics->SetLogicalScreen(0, 0, 1024, 768);
    graphics->SetFullViewport(true);
    cVideoMode mode = graphics->GetRequestedMode();
    mode.width = 1024;
    mode.height = 768;
    graphics->CreateDevice(mode);
    cInputManager::Instance()->Init(false);

    // The other services register their resource types before the first source is added.
    cSoundManager::Instance();
    cSoundPlayer::Instance();
    cSceneManager* scene = cSceneManager::Instance();
    cTextManager::RegisterResourceType();
    cTextManager::Instance();
    cResourceManager* resources = cResourceManager::Instance();
    for (const char* folder : kDataFolders)
        resources->AddSource(dataRoot + "/" + folder);
    LoadConfiguration();
    SetUpCamera();
    // The players' profiles, in the folder the settings named.
    cProfileManager::Instance()->Init([] { return std::make_unique<cProfile>(); }, 1, 1);
    scene->culling = false;
    return true;
}

void cKarvelGame::StartLoading() {
    cWin32Application* app = cWin32Application::Instance();
    // Closing the window before the loading screen exists ends the game; the screen installs its own listener.
    app->SetCloseListener(MakeFunctionDelegate(&QuitOnClose));
    loadingScreen_ = new cKarvelLoadingScreen([this]() -> cGameForm* {
        cGameForm* menu = BuildMainMenu();
        mainMenu_.store(menu);
        return menu;
    });
    loadingScreen_->SetEventHandler("on_delete", MakeDelegate(this, &cKarvelGame::OnLoadingScreenDeleted));
    loadingScreen_->loader.Resume();
}

void cKarvelGame::OnLoadingScreenDeleted(cGameObject*) {
    // Fired from the object's destructor: only the pointer is dropped.
    loadingScreen_ = nullptr;
    // From here on the window's close button ends the game.
    if (cWin32Application::Exists())
        cWin32Application::Instance()->SetCloseListener(MakeFunctionDelegate(&QuitOnClose));
}

cKarvelLoadingScreen* cKarvelGame::GetLoadingScreen() const {
    return loadingScreen_;
}

void cKarvelGame::LoadConfiguration() {
    cResourceHandle config;
    AssignXmlByName(config, "game_config");
    if (!config) {
        KLOG(kLogError, "The game configuration \"game_config\" is missing\n");
        return;
    }
    const XmlNode& root = config.GetAs<cXmlResource>()->GetDocument().GetRoot();
    if (const XmlNode* texts = root.FindChildByPath("texts"))
        for (const XmlNode* text = texts->firstChild; text; text = text->next) {
            cResourceHandle table;
            AssignXmlByName(table, GetXmlAttribute(text, "name", "").c_str());
            cTextManager::Instance()->LoadTexts(table);
            table.Release();
        }
    // The engine's named cursors, each a mesh with its hot-spot offset; the arrow first.
    cMouseCursor* cursor = cMouseCursor::Instance();
    if (const XmlNode* cursors = root.FindChildByPath("cursors"))
        for (const XmlNode* entry = cursors->firstChild; entry; entry = entry->next) {
            const std::string name = GetXmlAttribute(entry, "name", "");
            cursor->AddCursor(name, GetXmlAttribute(entry, "model", ""));
            cVector3 offset{0.0f, 0.0f, 0.0f};
            std::sscanf(GetXmlAttribute(entry, "offset", "0 0 0").c_str(), "%f %f %f", &offset.x, &offset.y, &offset.z);
            cursor->SetCursorOffset(name, offset);
        }
    cursor->SetupCamera();
    cursor->SetCursor("cursor");
    cursor->SetVisible(true);
    if (const XmlNode* fonts = root.FindChildByPath("fonts"))
        for (const XmlNode* font = fonts->firstChild; font; font = font->next) {
            const int id = std::atoi(GetXmlAttribute(font, "id", "-1").c_str());
            const std::string name = GetXmlAttribute(font, "name", "");
            if (id < 0 || cGraphicsTextBase::Instance()->AddFont(id, name) < 0)
                KLOG(kLogError, "The font %d \"%s\" could not be loaded\n", id, name.c_str());
        }
    config.Release();
}

void cKarvelGame::SetUpCamera() {
    // The screen camera: x 0..1024 and y 0..768 with y up, seen from z -1800; nearer objects have smaller z.
    cCamera& camera = cSceneManager::Instance()->GetDefaultCamera()->camera;
    camera.SetOrtho(0.5f, -0.5f, 1024, 768, 1, 2000);
    cMatrix view;
    view.InitTranslation(cVector3{0, 0, -1800});
    camera.SetViewMatrix(view);
}

bool cKarvelGame::PumpMessages() {
    plat::Message message;
    while (plat::PeekMessage(message)) {
        if (!plat::GetMessage(message))
            return false;
        plat::TranslateMessage(message);
        plat::DispatchMessage(message);
    }
    return !cWin32Application::Instance()->IsQuitRequested();
}

void cKarvelGame::Frame(float dt) {
    Update(dt);
    Render();
}

void cKarvelGame::Update(float dt) {
    cInputManager::Instance()->Update(dt);
    Step(dt);
}

void cKarvelGame::Step(float dt) {
    cSceneManager* scene = cSceneManager::Instance();
    scene->ProcessInput();
    scene->Update(dt);
    cMouseCursor::Instance()->Update(dt);
    cSoundManager::Instance()->Update(dt);
    cSoundPlayer::Instance()->Update();
}

void cKarvelGame::Render() {
    cSceneManager* scene = cSceneManager::Instance();
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    if (!graphics->IsDeviceReady())
        return;
    graphics->BeginFrame();
    graphics->ClearTarget(0xFF000000u);
    // The scene is drawn back to front in its sorted order.
    graphics->EnableDepthTest(false);
    graphics->EnableLighting(false);
    scene->Render();
    cMouseCursor::Instance()->DrawSoftwareCursor();
    graphics->EndFrame(nullptr);
}

int cKarvelGame::Run() {
    FrameHandler handler(this);
    return cWin32Application::Instance()->Run(&handler);
}

void cKarvelGame::Shutdown() {
    if (!started_)
        return;
    started_ = false;
    cSettings::Instance()->Save();
    cThread::StopAll();
    // The main menu goes first, while the scene still runs: it takes its options and profile menus with it in
    // order, instead of leaving the order to the tree's teardown.
    if (cGameForm* menu = mainMenu_.exchange(nullptr)) {
        delete menu;
        cSceneManager::Instance()->Update(0.0f);
    }
    cSingleton::DestroyAll();
    loadingScreen_ = nullptr;
    mainMenu_.store(nullptr);
}

cGameForm* cKarvelGame::BuildMainMenu() {
    // It queues itself for attachment under the default camera and stays hidden until loading has completed.
    return new cGameMainMenu();
}
