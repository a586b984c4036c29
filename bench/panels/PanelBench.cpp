// One update of the in-game panel with a full inventory strip and two items flying in, against the plain update of
// the same object tree (the scene objects' own walk without the panel's work); the closing line prints the ratio of
// the best frame times. Runs on the demo data with the software device and no display.
#include "framework/cSingleton.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/resource/cResourceGScene.h"
#include "graphics/resource/cResourceTexture.h"
#include "graphics/text/cResourceFont.h"
#include "particles/cResourceEmitter.h"
#include "particles/cResourceParticle.h"
#include "platform/Monitor.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "resource_man/cTextManager.h"
#include "scene/core/cSceneManager.h"
#include "scene/objects/cGameCamera.h"
#include "sound/cSoundResource.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryAdd.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cInventorySlot.h"
#include "sources/panels/cSlotFlyLayer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kItems[] = {"lantern", "lamp_base", "lamp_glass", "study_key", "crank",
                              "compass", "clock_key", "iron_key",   "star_map"};

cGamePanel* BuildPanel() {
    static cGamePanel* panel = nullptr;
    if (panel)
        return panel;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    static plat::DesktopMetrics desktop{1920, 1080, 0, 0, 1920, 1080};
    plat::SetDesktopMetrics(&desktop);
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    graphics->SetLogicalScreen(0, 0, 1024, 768);
    graphics->SetFullViewport(true);
    graphics->CreateDevice(cVideoMode{0, 0, 1024, 768, 32, true});
    RegisterTextureResources();
    RegisterFontResources();
    RegisterGSceneResources();
    RegisterParticleResources();
    RegisterEmitterResources();
    RegisterSoundResources();
    // The scene manager knows the scene resources: it comes before the sources are read.
    cSceneManager* scene = cSceneManager::Instance();
    cResourceManager* resources = cResourceManager::Instance();
    resources->AddSource(std::string(KARVEL_DEMO_DIR) + "/data");
    resources->AddSource(std::string(KARVEL_DEMO_DIR) + "/localization");
    scene->factory.Register("inventory", cObjectFactory::Create<cInventorySlot>);
    graphics->SetCurrentCamera(&scene->GetDefaultCamera()->camera);

    auto* profile = new cGameProfile();
    profile->ApplySettings();
    new cLocationForm("location_2_1", nullptr);
    panel = new cGamePanel(nullptr);
    scene->Update(0.0f);
    panel->Show();
    scene->Update(0.0f);
    for (const char* item : kItems)
        panel->inventoryPanel->AddItem(cInventoryAdd(item, 1));
    return panel;
}

// Two flights on their way, started again whenever they have landed.
void KeepTwoFlights(cGamePanel* panel) {
    int flying = 0;
    for (const cInventorySlot* slot : panel->inventoryPanel->shownSlots)
        flying += int(!slot->flyLayer->trails.empty());
    for (int i = 0; flying < 2 && i < 2; ++i, ++flying) {
        cInventoryAdd request(kItems[i], 1);
        request.hasStart = true;
        request.startMatrix.InitTranslation({200.0f + 300.0f * float(i), 600.0f, 0.0f});
        panel->inventoryPanel->AddItem(request);
    }
}

double g_panelSeconds = 0, g_treeSeconds = 0;

void RecordBest(double& best, std::chrono::steady_clock::duration elapsed) {
    const double seconds = std::chrono::duration<double>(elapsed).count();
    if (best == 0 || seconds < best)
        best = seconds;
}

void BM_PanelFrame(benchmark::State& state) {
    cGamePanel* panel = BuildPanel();
    for (auto _ : state) {
        KeepTwoFlights(panel);
        const auto start = std::chrono::steady_clock::now();
        panel->Update(1.0f / 60.0f);
        RecordBest(g_panelSeconds, std::chrono::steady_clock::now() - start);
    }
}
BENCHMARK(BM_PanelFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainTreeUpdate(benchmark::State& state) {
    cGamePanel* panel = BuildPanel();
    for (auto _ : state) {
        KeepTwoFlights(panel);
        const auto start = std::chrono::steady_clock::now();
        panel->cGameObject::Update(1.0f / 60.0f);
        RecordBest(g_treeSeconds, std::chrono::steady_clock::now() - start);
    }
}
BENCHMARK(BM_PlainTreeUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_panelSeconds > 0 && g_treeSeconds > 0)
        std::printf("panel frame, full strip and two flights: panel update / plain tree update: %.2f  (%.1f us vs "
                    "%.1f us)\n",
                    g_panelSeconds / g_treeSeconds, g_panelSeconds * 1e6, g_treeSeconds * 1e6);
    // The scene goes while the services it reports to still exist.
    delete currentLocationForm;
    cSingleton::DestroyAll();
    return 0;
}
