// The game application: construction, the frame, drawing, activation and the game's start.
#include "sources/framework/cGameApplication.h"

#include "framework/cFileStream.h"
#include "framework/cInputManager.h"
#include "framework/cLog.h"
#include "framework/cMemberDelegate.h"
#include "framework/win32/cWin32Application.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "resource_man/cTextManager.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/core/cSceneManager.h"
#include "scene/objects/cGameCamera.h"
#include "scene/profiles/cProfileManager.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"
#include "sources/framework/GameConfig.h"
#include "sources/framework/ResourceDumps.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cPauseForm.h"
#include "sources/framework/cScreenFade.h"

#include <cstring>

namespace {

// Keyboard codes of the developer keys.
constexpr int kKeyD = 0x20;
constexpr int kKeyF1 = 0x3B;
constexpr int kKeyF2 = 0x3C;

// The whole of "startup.txt" up to its end or its first zero byte, untrimmed; empty when there is none.
std::string ReadStartupFile() {
    // The three numeric arguments pass straight to cFileStream. A size of zero returns the empty
    // string without a read.
    cFileStream file("startup.txt", 3, 2, 2);
    const uint32_t size = file.GetSize();
    if (size == 0)
        return std::string();
    std::string text(size, '\0');
    // Shrinks the buffer to the count Read returns, so a short read leaves no unread zero bytes in
    // the text.
    text.resize(file.Read(text.data(), size));
    // Copying through c_str stops at the first zero byte, so "location_2_3\0xyz" gives
    // "location_2_3". Nothing is trimmed, so a trailing newline in the file stays in the name.
    return std::string(text.c_str());
}

} // namespace

cGameApplication::cGameApplication() : fpsCounter(1024.0f, 768.0f, 1.0f, 2000.0f, cVector3{0.0f, 0.0f, 0.0f}) {
    // The delegate is kept in a member so that the destructor can release it. OnActivate then
    // reaches the pause form whenever the window's activation changes.
    activateListener_ = MakeDelegate(this, &cGameApplication::OnActivate);
    cWin32Application::Instance()->AddListener(activateListener_);
    ReadGameConfig();
    // The render states are set only when a device exists. Without one, the alpha test is left as
    // it was.
    if (g_device) {
        // Pixels of alpha 0 are never drawn.
        g_device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        // With reference 1 and a greater-or-equal compare, alpha 0 fails and alpha 1 of 255
        // already passes, so only fully transparent texels are dropped.
        g_device->SetRenderState(D3DRS_ALPHAREF, 1);
        g_device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    }
    menuMusic.AssignSound("music_menu_1");
    cSoundPlayer* player = cSoundPlayer::Instance();
    // The menu music starts as soon as the application exists, using the player's own fade time.
    player->PlayMusic(menuMusic, player->musicFadeTime);
    const std::u16string& title = cTextManager::Instance()->GetText("game_title");
    // An empty "game_title" text keeps the window's current title.
    if (!title.empty())
        cWin32Application::Instance()->SetWindowTitleW(title);
    showFps = false;
    pauseForm = new cPauseForm("pause_game", cSceneManager::Instance()->GetDefaultCamera());
    // The scene handle is needed only while the pause form loads from it, and is released straight
    // after.
    cResourceHandle scene;
    AssignSceneByName(scene, "pause_game");
    LoadFromSceneRoot(pauseForm, scene);
    scene.Release();
}

cGameApplication::~cGameApplication() {
    // Exists guards the removal, so nothing is removed once the Win32 application no longer
    // exists.
    if (cWin32Application::Exists())
        cWin32Application::Instance()->RemoveListener(MakeDelegate(this, &cGameApplication::OnActivate));
    activateListener_.Release();
    startLocation.clear();
    menuMusic.Release();
}

bool cGameApplication::IsDeviceReady() {
    return cDirectXGraphics::Instance()->IsDeviceReady();
}

// The FPS tick and the input update come before Step, so Step and the developer keys see this
// frame's key edges.
bool cGameApplication::Update(float dt) {
    fpsCounter.Tick(dt);
    cInputManager::Instance()->Update(dt);
    Step(dt);
    return true;
}

void cGameApplication::Step(float dt) {
    // The developer keys act only in cheat mode. F1 toggles the FPS overlay, D logs video
    // statistics, and F2 dumps both the texture list and the scene list.
    if (cProfileManager::Instance()->cheatMode) {
        const cButtonStates& keys = cInputManager::Instance()->GetRecord(cInputManager::kKeyboard);
        if (keys.WentDown(kKeyF1))
            showFps = !showFps;
        if (keys.WentDown(kKeyD))
            cDirectXGraphics::Instance()->LogVideoStats();
        if (keys.WentDown(kKeyF2)) {
            DumpTextureList();
            DumpGSceneList();
        }
    }
    cSceneManager* scene = cSceneManager::Instance();
    // The scene takes input before it updates, so objects react in the same frame. The cursor,
    // sound and screen fade follow.
    scene->ProcessInput();
    scene->Update(dt);
    cMouseCursor::Instance()->Update(dt);
    cSoundManager::Instance()->Update(dt);
    cSoundPlayer::Instance()->Update();
    cScreenFade::Instance()->Step();
}

// Idle advances the scene and the sound by zero time. It takes no input and moves neither the
// cursor nor the fade.
void cGameApplication::Idle() {
    cSceneManager::Instance()->Update(0.0f);
    cSoundManager::Instance()->Update(0.0f);
    cSoundPlayer::Instance()->Update();
}

void cGameApplication::Render() {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    graphics->BeginFrame();
    // The depth test is off for the whole scene pass. The cursor is drawn after the scene and the
    // FPS overlay last, so both sit on top.
    graphics->EnableDepthTest(false);
    cSceneManager::Instance()->Render();
    cMouseCursor::Instance()->DrawSoftwareCursor();
    if (showFps)
        fpsCounter.DrawOverlay();
    graphics->EndFrame();
}

void cGameApplication::OnActivate(bool active) {
    if (!pauseForm)
        return;
    // Losing activation while a location form exists shows the pause form directly in the working
    // state. Any other change hides the form, but only while it is appearing, working or
    // disappearing.
    if (!active && currentLocationForm) {
        pauseForm->Show();
        pauseForm->SelectState(cGameForm::kWorking);
        return;
    }
    const int32_t state = pauseForm->GetState();
    if (state == cGameForm::kAppear || state == cGameForm::kWorking || state == cGameForm::kDisappear)
        pauseForm->Hide();
}

void cGameApplication::OnGameStart(cGameObject*) {
    cGameProfile* profile = currentGameProfile;
    // Without a profile the start is refused, and the command-line location is dropped so that it
    // cannot apply to a later start.
    if (!profile) {
        KLOG(kLogError, "The game cannot start without a current player");
        startLocation.clear();
        return;
    }
    std::string name = profile->currentLocation;
    // Priority example: a startLocation of "ce_bonus" wins and sets global.ce_mode to "true". With
    // no startLocation, a saved "location_3_2" is used. With neither, the text of startup.txt is
    // used, and if that is empty, "location_1_1".
    if (!startLocation.empty()) {
        name = startLocation;
        profile->GetVariable("global.ce_mode") = name.compare(0, 2, "ce") == 0 ? "true" : "false";
    } else if (name.empty()) {
        name = ReadStartupFile();
        if (name.empty())
            name = "location_1_1";
    }
    // A switch in progress is not disturbed: this request is dropped.
    cScreenFade* fade = cScreenFade::Instance();
    // startLocation is cleared whether or not the fade starts, so a dropped request is not retried
    // later.
    if (!fade->running)
        fade->StartFromMenu(name);
    startLocation.clear();
}
