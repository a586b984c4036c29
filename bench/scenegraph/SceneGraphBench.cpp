// One frame of a 5,000-object scene through the scene manager (the update walk with every local matrix changed,
// the refresh of world matrices, the collection and sorting of the drawing queue) against a flat loop over the
// same objects doing the same matrix products and the same sort; the closing line prints the ratio of the best
// frame times.
#include "framework/cMatrix.h"
#include "scene/core/cGameObject.h"
#include "scene/core/cSceneManager.h"
#include "scene/objects/cGameCamera.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kGroups = 50;
constexpr int kLeavesPerGroup = 99; // 50 groups + 4,950 leaves = 5,000 objects

// Moves a little every update, as an animated object does, and is queued though it draws nothing.
class MovingObject : public cGameObject {
public:
    MovingObject(const std::string& name, cGameObject* parent, float z) : cGameObject(name, parent) {
        drawWithoutModel = true;
        transform.localMatrix.m[3][2] = z;
    }
    int Update(float dt) override {
        transform.localMatrix.m[3][0] += dt;
        transform.localMatrixChanged = true;
        return cGameObject::Update(dt);
    }
    void Draw() override {}
};

float ZOf(int group, int leaf) {
    return float((group * 37 + leaf * 11) % 200);
}

cSceneManager* BuildScene() {
    static cSceneManager* scene = nullptr;
    if (scene)
        return scene;
    scene = cSceneManager::Instance();
    cGameObject* top = new cGameObject("bench", &scene->root);
    for (int g = 0; g < kGroups; ++g) {
        auto* group = new MovingObject("group" + std::to_string(g), top, ZOf(g, 0));
        group->sort = g % 4;
        for (int leaf = 0; leaf < kLeavesPerGroup; ++leaf)
            new MovingObject("leaf" + std::to_string(leaf), group, ZOf(g, leaf + 1));
    }
    scene->Update(0.0f);
    return scene;
}

// The same objects laid out flat: each with its parent's index (parents first), local and world matrix and sort.
struct FlatScene {
    std::vector<int> parent;
    std::vector<cMatrix> local, world;
    std::vector<int> sort;
};

FlatScene BuildFlat() {
    FlatScene flat;
    auto add = [&](int parent, float z, int sort) {
        flat.parent.push_back(parent);
        cMatrix m;
        m.m[3][2] = z;
        flat.local.push_back(m);
        flat.world.push_back(m);
        flat.sort.push_back(sort);
        return int(flat.parent.size()) - 1;
    };
    for (int g = 0; g < kGroups; ++g) {
        const int group = add(-1, ZOf(g, 0), g % 4);
        for (int leaf = 0; leaf < kLeavesPerGroup; ++leaf)
            add(group, ZOf(g, leaf + 1), 0);
    }
    return flat;
}

double g_sceneSeconds = 0, g_flatSeconds = 0;

void RecordBest(double& best, std::chrono::steady_clock::duration elapsed) {
    const double seconds = std::chrono::duration<double>(elapsed).count();
    if (best == 0 || seconds < best)
        best = seconds;
}

void BM_SceneManager(benchmark::State& state) {
    cSceneManager* scene = BuildScene();
    cDrawQueue& queue = scene->drawQueue;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene->Update(0.001f);
        queue.clear();
        scene->DrawTree(&scene->root, queue, nullptr);
        RecordBest(g_sceneSeconds, std::chrono::steady_clock::now() - start);
        benchmark::DoNotOptimize(queue.data());
    }
    state.counters["queued"] = double(queue.size());
}
BENCHMARK(BM_SceneManager)->Unit(benchmark::kMicrosecond);

void BM_FlatLoop(benchmark::State& state) {
    FlatScene flat = BuildFlat();
    struct Item {
        int index;
        int sort;
        float z;
    };
    std::vector<Item> queue;
    queue.reserve(flat.local.size());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        queue.clear();
        for (size_t i = 0; i < flat.local.size(); ++i) {
            flat.local[i].m[3][0] += 0.001f;
            if (flat.parent[i] < 0)
                flat.world[i] = flat.local[i];
            else
                flat.local[i].Multiply(flat.world[i], flat.world[size_t(flat.parent[i])]);
            queue.push_back({int(i), flat.sort[i], flat.world[i].m[3][2]});
        }
        std::sort(queue.begin(), queue.end(),
                  [](const Item& a, const Item& b) { return a.sort != b.sort ? a.sort < b.sort : a.z > b.z; });
        RecordBest(g_flatSeconds, std::chrono::steady_clock::now() - start);
        benchmark::DoNotOptimize(queue.data());
    }
}
BENCHMARK(BM_FlatLoop)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_sceneSeconds > 0 && g_flatSeconds > 0)
        std::printf("5,000 objects, update and draw queue: scene manager / flat loop: %.2f  (%.3f ms vs %.3f ms)\n",
                    g_sceneSeconds / g_flatSeconds, g_sceneSeconds * 1e3, g_flatSeconds * 1e3);
    return 0;
}
