// One frame of a location holding 500 scriptable objects (its input walk with the pick, and its update), against a
// flat loop of the same 500 pick-ray tests; the closing line prints the ratio of the best frame times. The objects
// stand nearer one after the other, so the pick has to test every one of them, as the flat loop does. Runs on the
// demo data with the software device and no display.
#include "framework/cBoundingBox.h"
#include "framework/cSingleton.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/resource/cResourceGScene.h"
#include "graphics/resource/cResourceTexture.h"
#include "graphics/text/cResourceFont.h"
#include "particles/cResourceEmitter.h"
#include "particles/cResourceParticle.h"
#include "platform/Monitor.h"
#include "resource_man/cResourceManager.h"
#include "scene/core/cSceneManager.h"
#include "scene/models/cCollisionShape.h"
#include "scene/objects/cGameCamera.h"
#include "sound/cSoundResource.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cLocationForm.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kObjects = 500;

// A pick area: the box in the object's own space.
class BoxShape : public cCollisionShape {
public:
    explicit BoxShape(const cBoundingBox& box) : box(box) {}
    cBoundingBox GetBounds() const override { return box; }
    bool IntersectsSegment(const cRay& ray) const override { return box.IntersectsSegment(ray); }
    bool IntersectRay(const cRay& ray, cVector3& point) const override {
        float distance = 0.0f;
        if (!box.IntersectRay(ray, distance))
            return false;
        point = ray.origin;
        return true;
    }
    cBoundingBox box;
};

std::vector<std::unique_ptr<BoxShape>> g_shapes;
std::vector<cGameObject*> g_objects;

cLocationForm* BuildLocation() {
    static cLocationForm* location = nullptr;
    if (location)
        return location;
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
    cSceneManager* scene = cSceneManager::Instance();
    cResourceManager* resources = cResourceManager::Instance();
    resources->AddSource(std::string(KARVEL_DEMO_DIR) + "/data");
    resources->AddSource(std::string(KARVEL_DEMO_DIR) + "/localization");
    graphics->SetCurrentCamera(&scene->GetDefaultCamera()->camera);

    auto* profile = new cGameProfile();
    profile->ApplySettings();
    location = new cLocationForm("bench", nullptr);
    location->node.SetParent(&scene->GetRoot(), false);
    location->properties.active = true;
    location->state = cGameForm::kWorking;
    // A grid of 20 x 25 pick areas of 40 units, each nearer than the one before; the ray goes through one.
    for (int i = 0; i < kObjects; ++i) {
        auto* object = new cGameObject("object_" + std::to_string(i), location);
        const float x = 40.0f * float(i % 25);
        const float y = 40.0f * float(i / 25);
        cBoundingBox box;
        box.min = {x, y, -1.0f};
        box.max = {x + 40.0f, y + 40.0f, 1.0f};
        g_shapes.push_back(std::make_unique<BoxShape>(box));
        object->transform.collision.ResetToCustomShape(g_shapes.back().get());
        object->transform.localBox = box;
        cMatrix matrix;
        matrix.m[3][2] = float(kObjects - i);
        object->transform.SetLocalMatrix(matrix);
        object->properties.SetProperty("scriptable", "true");
        object->properties.SetProperty("tooltip", "true");
        object->properties.SetProperty("click_enable", "true");
        location->scriptableObjects.Add(object);
        location->logic->RegisterSceneObject(object);
        g_objects.push_back(object);
    }
    scene->GetRoot().RefreshTree(true, true);
    scene->pickRay.origin = {500.0f, 300.0f, -1800.0f};
    scene->pickRay.direction = {0.0f, 0.0f, 4000.0f};
    // The first updates settle the location (the second runs with 0) and make the screen fade.
    location->Update(0.0f);
    location->Update(0.0f);
    return location;
}

double g_frameSeconds = 0, g_flatSeconds = 0;

void RecordBest(double& best, std::chrono::steady_clock::duration elapsed) {
    const double seconds = std::chrono::duration<double>(elapsed).count();
    if (best == 0 || seconds < best)
        best = seconds;
}

void BM_LocationFrame(benchmark::State& state) {
    cLocationForm* location = BuildLocation();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        location->OnInput();
        location->Update(1.0f / 60.0f);
        RecordBest(g_frameSeconds, std::chrono::steady_clock::now() - start);
    }
    if (location->logic->hoveredName.empty())
        state.SkipWithError("the pick found nothing");
}
BENCHMARK(BM_LocationFrame)->Unit(benchmark::kMicrosecond);

void BM_FlatRayTests(benchmark::State& state) {
    BuildLocation();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int hits = 0;
        for (cGameObject* object : g_objects)
            hits += int(object->HitTestPickRay());
        benchmark::DoNotOptimize(hits);
        RecordBest(g_flatSeconds, std::chrono::steady_clock::now() - start);
    }
}
BENCHMARK(BM_FlatRayTests)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_frameSeconds > 0 && g_flatSeconds > 0)
        std::printf("location frame, %d scriptable objects: frame / flat ray tests: %.2f  (%.1f us vs %.1f us)\n",
                    kObjects, g_frameSeconds / g_flatSeconds, g_frameSeconds * 1e6, g_flatSeconds * 1e6);
    delete currentLocationForm;
    cSingleton::DestroyAll();
    return 0;
}
