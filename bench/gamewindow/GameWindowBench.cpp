// A game window of 500 sprites drawn through its own texture (the subtree into the texture, then the texture as
// one quad) against the same 500 sprites drawn directly by the scene manager, on the software device; the
// closing line prints the ratio of the best frame times.
#include "graphics/cCamera.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/resource/cResourceGScene.h"
#include "graphics/resource/cResourceTexture.h"
#include "platform/Monitor.h"
#include "platform/d3d9/DeviceSeams.h"
#include "resource_man/cResourceManager.h"
#include "scene/core/cSceneManager.h"
#include "scene/objects/cGameCamera.h"
#include "scene/objects/cGameGeometry.h"
#include "sources/framework/cGameWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Both subtrees get this many sprites, so the two benchmarks draw the same geometry and differ
// only in the path through the window's texture.
constexpr int kSprites = 500;

// GetScene builds this once and keeps it for the whole run; a non-null graphics pointer marks it
// as built.
struct Scene {
    cDirectXGraphics* graphics = nullptr;
    cSceneManager* scene = nullptr;
    cGameWindow* window = nullptr;
    cGameObject* plain = nullptr;
};

// 500 buttons in a grid of 25 x 20, each 40 units apart, under the parent.
void AddSprites(cGameObject* parent) {
    // The column is i % 25 and the row is i / 25, 38 units across and 36 down. Sprite 26 sits at
    // column 1, row 1, which places it at (98, 76), scaled to 0.3.
    for (int i = 0; i < kSprites; ++i) {
        auto* sprite = new cGameGeometry("sprite" + std::to_string(i), parent);
        sprite->SetModel("ui.btn_ok");
        cMatrix place;
        place.InitScaleTranslation({60.0f + 38.0f * float(i % 25), 40.0f + 36.0f * float(i / 25), 0.0f},
                                   {0.3f, 0.3f, 1.0f});
        sprite->transform.SetLocalMatrix(place);
    }
}

Scene& GetScene() {
    static Scene s;
    if (s.graphics)
        return s;
    // The metrics are static, so the address passed stays valid after GetScene returns.
    static plat::DesktopMetrics desktop{1920, 1080, 0, 0, 1920, 1080};
    plat::SetDesktopMetrics(&desktop);
    s.graphics = cDirectXGraphics::Instance();
    s.graphics->SetLogicalScreen(0, 0, 1024, 768);
    s.graphics->SetFullViewport(true);
    s.graphics->CreateDevice(cVideoMode{0, 0, 1024, 768, 32, true});
    // Shaders are switched off before any resource is registered or loaded, so the sprites draw
    // without them.
    g_shadersEnabled = false;
    RegisterTextureResources();
    RegisterGSceneResources();
    cResourceManager::Instance()->AddSource(std::string(KARVEL_DEMO_DIR) + "/data");
    s.scene = cSceneManager::Instance();
    cCamera& camera = s.scene->GetDefaultCamera()->camera;
    camera.SetOrtho(0.5f, -0.5f, 1024, 768, 1, 2000);
    cMatrix view;
    view.InitTranslation({0, 0, -1800});
    camera.SetViewMatrix(view);
    // The window hangs under the default camera and the plain object sits beside it. Each gets its
    // own 500 sprites, which puts 1000 in the scene.
    s.window = new cGameWindow("window", s.scene->GetDefaultCamera());
    s.window->renderToTexture = true;
    s.window->properties.SetProperty("skip_fade", "true");
    AddSprites(s.window);
    s.plain = new cGameObject("plain", s.scene->GetDefaultCamera());
    AddSprites(s.plain);
    s.window->Show();
    // One update with a 0.1 s step runs before any frame is timed.
    s.scene->Update(0.1f);
    return s;
}

double g_textureSeconds = 0, g_directSeconds = 0;

// A best of zero means there is no sample yet, so the first frame always sets it. After that, only
// a shorter frame replaces it.
void RecordBest(double& best, std::chrono::steady_clock::duration elapsed) {
    const double seconds = std::chrono::duration<double>(elapsed).count();
    if (best == 0 || seconds < best)
        best = seconds;
}

// One frame with only the window (through its texture) or only the plain subtree shown.
void DrawFrame(Scene& s, bool throughTexture, double& best) {
    // Only one subtree is active in each frame. The update that applies the switch stays outside
    // the timed span, which covers BeginFrame to EndFrame.
    s.window->properties.active = throughTexture;
    s.plain->properties.active = !throughTexture;
    s.scene->Update(0.0f);
    const auto start = std::chrono::steady_clock::now();
    s.graphics->BeginFrame();
    s.scene->Render();
    s.graphics->EndFrame();
    RecordBest(best, std::chrono::steady_clock::now() - start);
}

// Both benchmarks share the one scene and set both flags every frame, so the order they run in
// does not matter.
void BM_WindowThroughTexture(benchmark::State& state) {
    Scene& s = GetScene();
    for (auto _ : state)
        DrawFrame(s, true, g_textureSeconds);
}
BENCHMARK(BM_WindowThroughTexture)->Unit(benchmark::kMillisecond);

void BM_SameSpritesDirectly(benchmark::State& state) {
    Scene& s = GetScene();
    for (auto _ : state)
        DrawFrame(s, false, g_directSeconds);
}
BENCHMARK(BM_SameSpritesDirectly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps any value already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // If a filter runs only one benchmark, the other best stays at 0 and no ratio is printed.
    // Otherwise 3 ms against 1.5 ms, for example, prints 2.00.
    if (g_textureSeconds > 0 && g_directSeconds > 0)
        std::printf(
            "500 sprites, one frame: through the window's texture / drawn directly: %.2f  (%.3f ms vs %.3f ms)\n",
            g_textureSeconds / g_directSeconds, g_textureSeconds * 1e3, g_directSeconds * 1e3);
    return 0;
}
