// The game on the demo data in-process: a temporary home for settings, log and profiles, the engine's services or
// the whole start, frames of a fixed 1/60 s with injected input, and screenshots. Nothing of the game runs on the
// real clock, so a test sees the same frames on any machine: the clock the game reads, its sound (unless a test
// listens to a real driver) and the loading screen's work keep to the frames stepped.
#pragma once

#include "FakeInput.h"
#include "cTempFolder.h"

#include "GameMain.h"
#include "framework/cFileUtils.h"
#include "framework/win32/cWin32Application.h"
#include "graphics/directx/DirectXGlobals.h"
#include "platform/Clock.h"
#include "platform/Thread.h"
#include "platform/d3d9/DeviceSeams.h"
#include "scene/core/cSceneManager.h"
#include "scene/objects/cGameCameraScreen.h"
#include "scene/objects/cGameRenderTarget.h"
#include "scene/objects/cGameTargetObject.h"
#include "sound/cSoundManager.h"
#include "sources/framework/cGameApplication.h"
#include "sources/framework/cGameShellForm.h"
#include "sources/framework/cGameWindow.h"
#include "sources/framework/cScreenFade.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

namespace e2e {

constexpr float kStep = 1.0f / 60.0f;
// The golden frames of the whole game's runs.
inline const std::string kGolden = std::string(KARVEL_TEST_DIR) + "/golden";

// The clock the game reads in place of the real one: it moves only by the frames stepped, so what the game times by
// it (its own time, the sound's fades, the pace of clicks) keeps to the frames. Read by the sound thread too, where
// a test keeps a real driver.
inline std::atomic<int64_t> g_clockFrames{0};
inline int64_t SteppedClock() {
    return 1000000000 + g_clockFrames.load() * 1000000000 / 60;
}

class GameTest : public ::testing::Test {
public:
    void SetUp() override {
        setenv("XDG_DATA_HOME", home_.Path().c_str(), 1);
        cInputManager::SetMouseThreadManual(true);
        g_clockFrames = 0;
        plat::SetCounterSource(SteppedClock);
        // The game reads its data folders from the current folder.
        previousFolder_ = GetCurrentFolder();
        SetCurrentFolder(KARVEL_DEMO_DIR);
    }
    void TearDown() override {
        Shutdown();
        cInputManager::SetMouseThreadManual(false);
        plat::SetCounterSource(nullptr);
        cSoundImpl::SetMixedByHand(false);
        cSoundManager::SetThreadEnabled(true);
        SetCurrentFolder(previousFolder_);
    }

    static cStartInfo StartInfo() {
        cStartInfo info;
        info.instance = nullptr;
        info.showCode = plat::kShowNormal;
        info.parent = 0;
        info.singleInstance = true;
        return info;
    }
    // Start-up with the command line; false when the program would end at once.
    bool StartUp(const std::string& commandLine) {
        cStartInfo info = StartInfo();
        info.commandLine = commandLine;
        exitCode_ = 0;
        // The sound device is mixed by the frames, unless the test listens to a real driver.
        cSoundImpl::SetMixedByHand(!realSoundDriver);
        cSoundManager::SetThreadEnabled(realSoundDriver);
        started_ = GameStartUp(info, exitCode_);
        return started_;
    }
    // The services with nothing on screen.
    bool StartServices() { return StartUp("-empty"); }
    // The whole start: the logos and the in-game shell.
    bool StartGame() { return StartUp(""); }
    // Shut-down, then what the process exit does; the exit status of shut-down.
    int Shutdown() {
        int code = 0;
        if (started_)
            code = GameShutDown();
        started_ = false;
        drawnItems_.clear();
        drawnFrame_ = -1;
        GameReleaseServices();
        return code;
    }
    // The messages waiting in the queue; false once the program has been asked to end.
    static bool PumpMessages() {
        plat::Message message;
        while (plat::PeekMessage(message)) {
            if (!plat::GetMessage(message))
                return false;
            plat::TranslateMessage(message);
            plat::DispatchMessage(message);
        }
        return !cWin32Application::Instance()->IsQuitRequested();
    }

    // One frame with this frame's injected input; false once the game has been asked to end. Drawing a frame in
    // software under the sanitizers costs about a second, so a frame is drawn only when something reads it: a
    // screen fade waiting for its snapshot, a test that draws every frame, or a screenshot taken afterwards.
    bool Frame() {
        if (!PumpMessages())
            return false;
        WaitForLoading();
        input.Frame();
        // The frame's time passes, and the sound plays on by as much, before the game steps.
        ++g_clockFrames;
        if (cSoundManager::Exists() && cSoundManager::Instance()->GetDevice().IsMixedByHand()) {
            cSoundImpl& device = cSoundManager::Instance()->GetDevice();
            device.Mix(kStep);
            device.Tick();
        }
        GetGameApplication()->Step(kStep);
        drawn_ = drawEveryFrame || SnapshotPending() || drawNext_;
        drawNext_ = false;
        ++frameCount_;
        if (drawn_)
            Draw();
        return true;
    }
    // The frame drawn, and what the scene queued to draw kept (in drawing order: the last is on top).
    void Draw() {
        const auto start = std::chrono::steady_clock::now();
        GetGameApplication()->Render();
        drawSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++draws_;
        drawnFrame_ = frameCount_;
        drawnItems_.clear();
        if (cSceneManager::Exists()) {
            std::unordered_set<const cGameObject*> live;
            KeepLive(&cSceneManager::Instance()->root, live);
            KeepDrawn(cSceneManager::Instance()->drawQueue, live, 0);
        }
    }
    static void KeepLive(const cGameObject* object, std::unordered_set<const cGameObject*>& live) {
        live.insert(object);
        for (const cGameObject* child : object->node.children)
            KeepLive(child, live);
    }
    // A queue's objects in order; what a render target, a screen camera or a window drew in its own pass comes
    // where that object was drawn. A pass that did not run this frame keeps what its picture last showed; of that,
    // only objects still in the tree count.
    void KeepDrawn(const cDrawQueue& queue, const std::unordered_set<const cGameObject*>& live, int depth) {
        for (const cDrawItem& item : queue) {
            if (!live.count(item.object))
                continue;
            drawnItems_.push_back(item.object);
            if (depth > 8)
                continue;
            if (auto* target = dynamic_cast<const cGameRenderTarget*>(item.object))
                KeepDrawn(target->ownQueue, live, depth + 1);
            else if (auto* screen = dynamic_cast<const cGameCameraScreen*>(item.object))
                KeepDrawn(screen->ownQueue, live, depth + 1);
            else if (auto* batch = dynamic_cast<const cGameTargetObject*>(item.object))
                KeepDrawn(batch->ownList, live, depth + 1);
            else if (auto* window = dynamic_cast<const cGameWindow*>(item.object))
                KeepDrawn(window->drawList, live, depth + 1);
        }
    }
    // The loading screen's work runs on its own thread in real time, while its logos and its bar keep to the frames:
    // the frames wait for the work to be done, as on a machine that loads at once, so that the same frames follow
    // however fast the loading goes. A work that never ends fails the test after a long while.
    static void WaitForLoading() {
        cGameShellForm* shell = GetGameShell();
        if (!shell || shell->loadDone.load())
            return;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!shell->loadDone.load()) {
            if (std::chrono::steady_clock::now() > limit) {
                ADD_FAILURE() << "the loading screen's work is not done after five minutes";
                return;
            }
            plat::SleepMilliseconds(5);
        }
    }
    static bool SnapshotPending() {
        return cScreenFade::Exists() && cScreenFade::Instance()->mode != cScreenFade::kIdle;
    }
    // Frames for the time given.
    bool Run(float seconds) {
        for (float t = 0.0f; t < seconds - kStep / 2; t += kStep)
            if (!Frame())
                return false;
        return true;
    }
    // Frames until the condition holds; false when it does not within the time.
    template <class Condition> bool RunUntil(Condition condition, float seconds) {
        for (float t = 0.0f; t < seconds; t += kStep) {
            if (condition())
                return true;
            if (!Frame())
                return false;
        }
        return condition();
    }
    // A click at a point of the 1024 x 768 screen (y down, as the window reports it): down for a frame, then up.
    void Click(float x, float y) {
        input.MoveTo(x, y);
        Frame();
        input.Button(0, true);
        Frame();
        input.Button(0, false);
        Frame();
    }

    // The last frame, drawn now when it was not.
    plat::Image Screenshot() {
        if (!drawn_) {
            Draw();
            drawn_ = true;
        }
        plat::Image image;
        EXPECT_TRUE(plat::ReadBackBuffer(g_device, image));
        return image;
    }

    cTempFolder home_{"karvel_e2e"};
    testsupport::FakeInput input;
    // The sound goes to the OpenAL driver the environment names, which plays in real time, for a test of what a
    // driver does; set before the start.
    bool realSoundDriver = false;
    bool started_ = false;
    // Every frame is drawn (a test that watches the device's own work).
    bool drawEveryFrame = false;
    bool drawn_ = false;
    // The next frame is drawn (a move or a wait reads it).
    bool drawNext_ = false;
    // Frames stepped, frames drawn, and the frame last drawn with the objects it drew, in drawing order. The
    // pointers are compared with live objects only: one may have been deleted since.
    int64_t frameCount_ = 0;
    int64_t draws_ = 0;
    double drawSeconds_ = 0.0;
    int64_t drawnFrame_ = -1;
    std::vector<const cGameObject*> drawnItems_;
    // The exit status start-up gave when it ended the program at once.
    int exitCode_ = 0;
    std::string previousFolder_;
};

} // namespace e2e
