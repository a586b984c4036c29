// 20,000 live particles of one emitter set, updated and drawn per frame on one thread of a 1024x768 software
// device. The parts of a frame are timed apart: the update (modifiers and closed-form motion), the far-to-near
// sort as the draw does it, and the draw (vertex copy and rasterizing). The reference is the bare closed-form
// motion of the same particles in a plain loop, without modifiers or quads.
#include "framework/cMemoryStream.h"
#include "framework/cSingleton.h"
#include "graphics/cCamera.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "particles/cEmitterSet.h"
#include "particles/cParticleSystem.h"
#include "platform/Random.h"
#include "platform/d3d9/DeviceSeams.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kParticles = 20000;

struct Writer {
    std::vector<uint8_t> bytes;
    Writer& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    Writer& F32(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    Writer& Header(uint32_t property, uint32_t source, uint32_t keys) {
        U32(property).U32(source);
        bytes.push_back(0);
        return U32(keys);
    }
};

// A burst of 20,000 at the start of a long cycle into a screen-sized box; colour, size and a velocity range per
// particle, a size for the emitter.
std::vector<uint8_t> TheSet() {
    Writer w;
    w.U32(1);
    w.U32(3);
    w.Header(9, 3, 1).F32(0.001f).F32(float(kParticles));
    w.Header(20, 0, 1).F32(0.0f).F32(500.0f).F32(360.0f).F32(100.0f);
    w.Header(7, 0, 2).F32(0.0f).F32(6.0f).F32(1000.0f).F32(6.0f);
    w.U32(3);
    w.Header(8, 6, 2).F32(0.0f).F32(1.0f).F32(1.0f).F32(0.9f).F32(0.5f).F32(1.0f).F32(0.0f).F32(1.0f).F32(0.4f).F32(
        0.2f);
    w.Header(7, 6, 2).F32(0.0f).F32(2.0f).F32(1.0f).F32(-2.0f);
    w.Header(15, 7, 2).F32(0.0f).F32(-5.0f).F32(0.0f).F32(5.0f);
    w.U32(0).U32(2).bytes.insert(w.bytes.end(), {'f', 'x'});
    w.bytes.push_back(1);
    return w.bytes;
}

struct Rig {
    cDirectXGraphics* graphics = nullptr;
    cCamera camera;
    cEmitterSet set;
    std::unique_ptr<cParticleSystem> system;

    Rig() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        plat::AdapterConfig config = plat::DefaultAdapterConfig();
        config.threads = 1;
        plat::SetAdapterConfig(config);
        graphics = cDirectXGraphics::Instance();
        graphics->SetLogicalScreen(0, 0, 1024, 768);
        graphics->SetFullViewport(true);
        graphics->CreateDevice(cVideoMode{0, 0, 1024, 768, 32, true});
        camera.SetOrtho(-512.0f, -384.0f, 1024.0f, 768.0f, 1.0f, 2000.0f);
        cMatrix eye;
        eye.InitTranslation({0.0f, 0.0f, -1000.0f});
        camera.SetViewMatrix(eye);
        camera.Apply();
        const std::vector<uint8_t> bytes = TheSet();
        cMemoryStream stream;
        stream.Write(bytes.data(), uint32_t(bytes.size()));
        stream.Seek(0, cStream::kSeekBegin);
        set.Read(stream);
        plat::SeedRand(1);
        system = std::make_unique<cParticleSystem>(&set);
        system->looping = true;
        system->playing = true;
        system->Update(0.002f, cColor{1, 1, 1, 1});
        system->Update(0.002f, cColor{1, 1, 1, 1});
        // Every particle lives on through the run.
        for (cParticle& p : system->emitters[0]->particles)
            p.lifetime = 1.0e9f;
    }
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

void Report(benchmark::State& state) {
    state.counters["particles_per_ms"] =
        benchmark::Counter(double(kParticles) * double(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}

void BM_Update(benchmark::State& state) {
    Rig& rig = TheRig();
    for (auto _ : state)
        rig.system->Update(1.0f / 60.0f, cColor{1, 1, 1, 1});
    Report(state);
}
BENCHMARK(BM_Update)->Unit(benchmark::kMillisecond);

// The sort of the draw on its own: pointers to one emitter's particles by ascending depth.
void BM_Sort(benchmark::State& state) {
    Rig& rig = TheRig();
    std::vector<const cParticle*> order;
    order.reserve(kParticles);
    for (auto _ : state) {
        order.clear();
        for (const cParticle& p : rig.system->emitters[0]->particles)
            order.push_back(&p);
        std::sort(order.begin(), order.end(),
                  [](const cParticle* a, const cParticle* b) { return a->depth < b->depth; });
        benchmark::DoNotOptimize(order.data());
    }
    Report(state);
}
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond);

void BM_Draw(benchmark::State& state) {
    Rig& rig = TheRig();
    for (auto _ : state) {
        rig.graphics->BeginFrame();
        rig.camera.Apply();
        rig.system->Draw();
        rig.graphics->EndFrame();
    }
    Report(state);
}
BENCHMARK(BM_Draw)->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state) {
    Rig& rig = TheRig();
    for (auto _ : state) {
        rig.system->Update(1.0f / 60.0f, cColor{1, 1, 1, 1});
        rig.graphics->BeginFrame();
        rig.camera.Apply();
        rig.system->Draw();
        rig.graphics->EndFrame();
    }
    Report(state);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

// Reference: the same closed-form motion in a plain loop over the particles' own values.
void BM_ReferenceMotion(benchmark::State& state) {
    Rig& rig = TheRig();
    std::vector<cParticle>& particles = rig.system->emitters[0]->particles;
    float sink = 0.0f;
    for (auto _ : state) {
        for (cParticle& p : particles) {
            p.age += 1.0f / 60.0f;
            const float u = 0.5f * p.age * p.age;
            sink += p.spawnPosition.x + p.velocity.x * p.age + p.acceleration.x * u;
        }
        benchmark::DoNotOptimize(sink);
    }
    Report(state);
}
BENCHMARK(BM_ReferenceMotion)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
