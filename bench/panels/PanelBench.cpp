// One update of the in-game panel with a full inventory strip and two items flying in, against the plain update of
// the same object tree (the scene objects' own walk without the panel's work); then the same with an open
// hidden-object list of eight texts, two found items flying to it and the hint panel refilling with its effect
// over an item. The closing lines print the ratios of the best frame times. Runs on the demo data with the
// software device and no display.
#include "framework/cSingleton.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/resource/cResourceGScene.h"
#include "graphics/resource/cResourceTexture.h"
#include "graphics/text/cGraphicsTextBase.h"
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
#include "sources/panels/cHintPanel.h"
#include "sources/panels/cInventoryAdd.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/panels/cInventorySlot.h"
#include "sources/panels/cIspyFlight.h"
#include "sources/panels/cIspyItem.h"
#include "sources/panels/cIspyListPanel.h"
#include "sources/panels/cIspyPanel.h"
#include "sources/panels/cSlotFlyLayer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kItems[] = {"lantern", "lamp_base", "lamp_glass", "study_key", "crank",
                              "compass", "clock_key", "iron_key",   "star_map"};

cGamePanel* BuildPanel() {
    static cGamePanel* panel = nullptr;
    if (panel)
        return panel;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The game reads some of its data by paths from the current folder, as it does when it runs.
    std::filesystem::current_path(KARVEL_DEMO_DIR);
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
    // The texts and the fonts by id, as the game's configuration gives them (the list's texts use font 62).
    cResourceHandle strings;
    strings.AssignByName("strings");
    cTextManager::Instance()->LoadTexts(strings);
    strings.Release();
    for (const auto& [id, font] : {std::pair<int, const char*>{0, "font_main"},
                                   {1, "font_title"},
                                   {6, "font_tooltip"},
                                   {22, "font_prompt"},
                                   {62, "font_list"}})
        cGraphicsTextBase::Instance()->AddFont(id, font);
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
    // What the game's frame does besides the panel, untimed: the objects queued for attaching or deleting go.
    cSceneManager::Instance()->Update(0.0f);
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

// Eight items in a room of the scene, each with a text of its own, on an open list of the hidden-object panel.
std::vector<cIspyItem> g_items;
cGameObject* g_room = nullptr;

cIspyListPanel* OpenList(cGamePanel* panel) {
    cIspyPanel* ispy = panel->ispyPanel.get();
    if (!g_items.empty())
        return static_cast<cIspyListPanel*>(ispy->currentList);
    g_room = new cGameObject("bench_room", cSceneManager::Instance()->GetDefaultCamera());
    for (int i = 0; i < 8; ++i) {
        auto* object = new cGameObject("bench_item_" + std::to_string(i), g_room);
        object->SetModel("panel.slot");
        cMatrix at;
        at.InitTranslation({120.0f + 110.0f * float(i), 450.0f + 40.0f * float(i % 3), 20.0f});
        object->transform.SetLocalMatrix(at);
        object->properties.SetProperty("ispy", "true");
        cIspyItem item = cIspyItem::Bind(currentLocationForm, object);
        item.text = u"Item " + std::u16string(1, char16_t(u'A' + i));
        g_items.push_back(item);
    }
    ispy->BindLocation(currentLocationForm);
    ispy->BeginScene("text", "bench");
    auto* list = static_cast<cIspyListPanel*>(ispy->currentList);
    // Entered in the scene's record first, then counted: eight texts on the list's eight slots.
    for (const cIspyItem& item : g_items)
        ispy->AddItem(item);
    list->pendingItems.clear();
    for (const cIspyItem& item : g_items)
        ispy->AddItem(item);
    // Arrivals count off; the texts stay up however long the bench runs.
    for (auto& [text, count] : list->textCounts)
        count = 1 << 30;
    list->UpdateTexts();
    return list;
}

// Two found items on their way to the list, started again once landed; the hint charge refilling with the hint
// effect over the first item.
void KeepListBusy(cGamePanel* panel, cIspyListPanel* list) {
    for (size_t i = 0; list->flights.size() < 2 && i < g_items.size(); ++i) {
        bool flying = false;
        for (const auto& flight : list->flights)
            flying |= flight->item.object == g_items[i].object;
        if (!flying)
            g_items[i].FlyToList(list);
    }
    // The found items' trails hang in the room: stepped as the game's frame would.
    g_room->Update(1.0f / 60.0f);
    cHintPanel* hints = panel->hintPanel.get();
    if (currentGameProfile->hintProgress >= 1.0f) {
        currentGameProfile->hintProgress = 0.0f;
        hints->ShowHintAt(cHintPanel::kIspyTarget, g_items[0].object->transform.worldMatrix.GetTranslation());
    }
}

double g_panelSeconds = 0, g_treeSeconds = 0, g_listSeconds = 0, g_listTreeSeconds = 0;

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

void BM_ListFrame(benchmark::State& state) {
    cGamePanel* panel = BuildPanel();
    cIspyListPanel* list = OpenList(panel);
    for (auto _ : state) {
        KeepTwoFlights(panel);
        KeepListBusy(panel, list);
        const auto start = std::chrono::steady_clock::now();
        panel->Update(1.0f / 60.0f);
        RecordBest(g_listSeconds, std::chrono::steady_clock::now() - start);
    }
}
BENCHMARK(BM_ListFrame)->Unit(benchmark::kMicrosecond);

void BM_ListPlainTreeUpdate(benchmark::State& state) {
    cGamePanel* panel = BuildPanel();
    cIspyListPanel* list = OpenList(panel);
    for (auto _ : state) {
        KeepTwoFlights(panel);
        KeepListBusy(panel, list);
        const auto start = std::chrono::steady_clock::now();
        panel->cGameObject::Update(1.0f / 60.0f);
        RecordBest(g_listTreeSeconds, std::chrono::steady_clock::now() - start);
    }
}
BENCHMARK(BM_ListPlainTreeUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_panelSeconds > 0 && g_treeSeconds > 0)
        std::printf("panel frame, full strip and two flights: panel update / plain tree update: %.2f  (%.1f us vs "
                    "%.1f us)\n",
                    g_panelSeconds / g_treeSeconds, g_panelSeconds * 1e6, g_treeSeconds * 1e6);
    if (g_listSeconds > 0 && g_listTreeSeconds > 0)
        std::printf("panel frame, 8-text list, two found items flying and the hint panel: panel update / plain tree "
                    "update: %.2f  (%.1f us vs %.1f us)\n",
                    g_listSeconds / g_listTreeSeconds, g_listSeconds * 1e6, g_listTreeSeconds * 1e6);
    // The scene goes while the services it reports to still exist.
    delete currentLocationForm;
    cSingleton::DestroyAll();
    return 0;
}
