// The whole game's frame on the demo's heaviest screens: 600 frames at a fixed 1/60 s of the Clock Tower (motion
// blur, screen camera, scene light), the Fountain (water, birds, sparkle emitter), the cellar with the panel open and
// two items flying into it, and the bonus gallery, each with the software device drawing on one thread and on all
// cores. The reference is the 16.7 ms frame of 60 Hz: the closing table prints each screen's median and
// 99th-percentile frame as a fraction of it, and the shares of the frame spent in the scene update, the draw queue
// (the walk that collects, sorts and issues the draws) and the device (transforming, rasterizing and presenting),
// with the particles' part of the update and draw. The game runs in-process, headless, on the demo data.
#include "GameMain.h"

#include "framework/cFileUtils.h"
#include "framework/cInputManager.h"
#include "framework/win32/cWin32Application.h"
#include "graphics/directx/DirectXGlobals.h"
#include "platform/d3d9/DeviceSeams.h"
#include "platform/window/Window.h"
#include "scene/models/cParticleClock.h"
#include "scene/profiles/cProfileManager.h"
#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cGameApplication.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cScreenFade.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryAdd.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cInventorySlot.h"
#include "sources/panels/cSlotFlyLayer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kFrames = 600;
constexpr double kFrameSeconds = 1.0 / 60.0;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

bool PumpMessages() {
    plat::Message message;
    while (plat::PeekMessage(message)) {
        if (!plat::GetMessage(message))
            return false;
        plat::TranslateMessage(message);
        plat::DispatchMessage(message);
    }
    return !cWin32Application::Instance()->IsQuitRequested();
}

// One frame as the game's loop makes it, untimed.
bool Frame() {
    if (!PumpMessages())
        return false;
    GetGameApplication()->Step(kStep);
    GetGameApplication()->Render();
    return true;
}

// Frames until the condition holds; false when it does not within the time.
bool RunUntil(const std::function<bool()>& condition, float seconds) {
    for (float t = 0.0f; t < seconds; t += kStep) {
        if (condition())
            return true;
        if (!Frame())
            return false;
    }
    return condition();
}

bool LocationReady(const char* name) {
    return currentLocationForm && currentLocationForm->name == name &&
           currentLocationForm->GetState() == cGameForm::kWorking && cScreenFade::Exists() &&
           !cScreenFade::Instance()->running;
}

// A screen: the command line that starts the game, what brings it to the state measured, and what each frame keeps
// going (untimed).
struct Screen {
    const char* name;
    const char* commandLine;
    std::function<bool()> prepare;
    std::function<void()> keep;
};

// Two items on their way into the panel's strip, started again whenever they have landed.
void KeepTwoFlights() {
    static const char* const kItems[] = {"lamp_glass", "crank"};
    int flying = 0;
    for (const cInventorySlot* slot : gamePanel->inventoryPanel->shownSlots)
        flying += int(!slot->flyLayer->trails.empty());
    for (int i = 0; flying < 2 && i < 2; ++i, ++flying) {
        cInventoryAdd request(kItems[i], 1);
        request.hasStart = true;
        request.startMatrix.InitTranslation({300.0f + 300.0f * float(i), 500.0f, 0.0f});
        gamePanel->inventoryPanel->AddItem(request);
    }
}

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = {
        {"tower", "-location location_4_1",
         [] {
             if (!RunUntil([] { return LocationReady("location_4_1"); }, 60))
                 return false;
             // The pendulum's motion blur, which the demo keeps hidden for its cost, shown.
             cGameObject* blur = currentLocationForm->node.FindDescendant("pendulum_blur");
             if (blur)
                 blur->properties.active = true;
             return blur != nullptr;
         },
         [] {}},
        {"fountain", "-location location_2_2_2",
         [] { return RunUntil([] { return LocationReady("location_2_2_2"); }, 60); }, [] {}},
        {"cellar", "-location l1_1_ispy_cellar",
         [] {
             if (!RunUntil([] { return LocationReady("l1_1_ispy_cellar") && gamePanel; }, 60))
                 return false;
             if (gamePanel->GetState() == cGameForm::kIdle)
                 gamePanel->Show();
             if (!RunUntil([] { return gamePanel->GetState() == cGameForm::kWorking; }, 10))
                 return false;
             gamePanel->ShowPanel(true);
             KeepTwoFlights();
             return RunUntil([] { return gamePanel->IsPanelVisible(); }, 5);
         },
         KeepTwoFlights},
        {"gallery", "",
         [] {
             if (!RunUntil([] { return GetGameShell() == nullptr && mainMenuLauncher.window; }, 60))
                 return false;
             cProfileManager* profiles = cProfileManager::Instance();
             if (profiles->GetCurrentName().empty()) {
                 profiles->CreateProfile(u"Bench");
                 profiles->SelectProfile(u"Bench");
             }
             extraContentLauncher.Show();
             return RunUntil(
                 [] {
                     return extraContentLauncher.window &&
                            extraContentLauncher.window->GetState() == cGameForm::kWorking;
                 },
                 20);
         },
         [] {}},
    };
    return screens;
}

struct Figures {
    double median = 0, p99 = 0;
    double update = 0, drawQueue = 0, device = 0, particles = 0;
};
std::map<std::string, Figures> g_figures;

void BM_GameFrame(benchmark::State& state, const Screen* screen, unsigned threads) {
    const std::string home = (std::filesystem::temp_directory_path() / "karvel_bench_gameframe").string();
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    cInputManager::SetMouseThreadManual(true);
    SetCurrentFolder(KARVEL_DEMO_DIR);

    cStartInfo info;
    info.instance = nullptr;
    info.showCode = plat::kShowNormal;
    info.parent = 0;
    info.singleInstance = true;
    info.commandLine = screen->commandLine;
    int exitCode = 0;
    const bool started = GameStartUp(info, exitCode);
    if (!started || !screen->prepare()) {
        state.SkipWithError("the screen was not reached");
        for (auto _ : state) {
        }
        if (started)
            GameShutDown();
        GameReleaseServices();
        return;
    }
    plat::SetDeviceThreads(g_device, threads);
    // A second of frames settles the screen before the timed ones.
    for (int i = 0; i < 60; ++i) {
        screen->keep();
        Frame();
    }

    std::vector<double> frames;
    double update = 0, render = 0, device = 0, deviceInStep = 0;
    cParticleClock::enabled = true;
    const int64_t particlesBefore = cParticleClock::nanoseconds;
    for (auto _ : state) {
        screen->keep();
        PumpMessages();
        const uint64_t busy0 = plat::GetDeviceStats(g_device).busyNanoseconds;
        const auto t0 = Clock::now();
        GetGameApplication()->Step(kStep);
        const auto t1 = Clock::now();
        const uint64_t busy1 = plat::GetDeviceStats(g_device).busyNanoseconds;
        GetGameApplication()->Render();
        const auto t2 = Clock::now();
        const uint64_t busy2 = plat::GetDeviceStats(g_device).busyNanoseconds;
        const double frame = Seconds(t2 - t0);
        state.SetIterationTime(frame);
        frames.push_back(frame);
        update += Seconds(t1 - t0);
        render += Seconds(t2 - t1);
        deviceInStep += double(busy1 - busy0) * 1e-9;
        device += double(busy2 - busy0) * 1e-9;
    }
    cParticleClock::enabled = false;
    const double particles = double(cParticleClock::nanoseconds - particlesBefore) * 1e-9;

    std::sort(frames.begin(), frames.end());
    Figures figures;
    double total = 0;
    for (double f : frames)
        total += f;
    if (!frames.empty() && total > 0) {
        figures.median = frames[frames.size() / 2] / kFrameSeconds;
        figures.p99 = frames[std::min(frames.size() - 1, size_t(double(frames.size()) * 0.99))] / kFrameSeconds;
        figures.update = (update - deviceInStep) / total;
        figures.drawQueue = (render - (device - deviceInStep)) / total;
        figures.device = device / total;
        figures.particles = particles / total;
    }
    state.counters["median_of_16.7ms"] = figures.median;
    state.counters["p99_of_16.7ms"] = figures.p99;
    g_figures[std::string(screen->name) + (threads == 1 ? " / 1 thread" : " / all cores")] = figures;

    // The last frame of each screen, for whoever looks at what was measured.
    if (const char* shots = std::getenv("KARVEL_BENCH_SHOTS"))
        plat::SaveScreenshot(g_device, std::string(shots) + "/" + screen->name + ".png");

    GameShutDown();
    GameReleaseServices();
}

} // namespace

int main(int argc, char** argv) {
    // Headless, silent and unpaced: the device does not wait for a display's refresh.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("KARVEL_PRESENT_WAIT", "0", 1);
    for (const Screen& screen : Screens())
        for (unsigned threads : {1u, 0u})
            benchmark::RegisterBenchmark(
                (std::string("BM_GameFrame/") + screen.name + (threads == 1 ? "/1_thread" : "/all_cores")).c_str(),
                BM_GameFrame, &screen, threads)
                ->Iterations(kFrames)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nframe time as a fraction of the 16.7 ms frame of 60 Hz; shares of the frame\n");
    std::printf("%-24s %8s %8s %8s %10s %8s %10s\n", "screen", "median", "p99", "update", "draw queue", "device",
                "particles");
    for (const auto& [name, f] : g_figures)
        std::printf("%-24s %8.3f %8.3f %7.0f%% %9.0f%% %7.0f%% %9.0f%%\n", name.c_str(), f.median, f.p99,
                    100 * f.update, 100 * f.drawQueue, 100 * f.device, 100 * f.particles);
    return 0;
}
