// 20,000 live particles of one emitter set on a 1024x768 software device: the update (modifiers and closed-form
// motion), the far-to-near sort as the draw does it, and the draw of their quads, which is compared with pixman
// compositing the same sprites (same corners, texture, filter, blend and alpha) in frames drawn in turns. The scene
// is fixed: seeded, a set number of warm-up updates, and the draws never update it, so the workload does not move
// from run to run. The closing lines print the ratio to pixman and the frame with 1, 2, 4 and 8 threads.
#include "framework/cMemoryStream.h"
#include "graphics/cCamera.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/mesh/cMaterial.h"
#include "graphics/resource/cResourceITexture.h"
#include "particles/cEmitterSet.h"
#include "particles/cParticleSystem.h"
#include "platform/Random.h"
#include "platform/d3d9/DeviceSeams.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int kParticles = 20000;
constexpr int kWidth = 1024, kHeight = 768;
constexpr int kTextureSize = 32;
// Updates of 1/60 s before the scene is drawn: the particles have spread over the screen and keep their sizes.
constexpr int kWarmUpdates = 60;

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

// A burst of 20,000 at the start of a long cycle into a screen-sized box; colour, size and a vertical velocity range
// per particle, a size for the emitter.
std::vector<uint8_t> TheSet() {
    Writer w;
    w.U32(1);
    w.U32(3);
    w.Header(9, 3, 1).F32(0.001f).F32(float(kParticles));
    w.Header(20, 0, 1).F32(0.0f).F32(500.0f).F32(360.0f).F32(100.0f);
    w.Header(7, 0, 2).F32(0.0f).F32(12.0f).F32(1000.0f).F32(12.0f);
    w.U32(3);
    w.Header(8, 6, 2).F32(0.0f).F32(1.0f).F32(1.0f).F32(0.9f).F32(0.5f).F32(1.0f).F32(0.0f).F32(1.0f).F32(0.4f).F32(
        0.2f);
    w.Header(7, 6, 2).F32(0.0f).F32(2.0f).F32(1.0f).F32(-2.0f);
    w.Header(15, 7, 2).F32(0.0f).F32(-5.0f).F32(0.0f).F32(5.0f);
    w.U32(0).U32(2).bytes.insert(w.bytes.end(), {'f', 'x'});
    w.bytes.push_back(1);
    return w.bytes;
}

// The particle texture, as the game's sprites are: a 32x32 soft disc, straight alpha for the device.
std::vector<uint32_t> SpriteTexels() {
    std::vector<uint32_t> texels;
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            const float dx = (x + 0.5f) / kTextureSize - 0.5f, dy = (y + 0.5f) / kTextureSize - 0.5f;
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy) * 2.0f);
            const uint32_t a = static_cast<uint32_t>(std::pow(1.0f - d, 1.5f) * 255.0f + 0.5f);
            const uint32_t c = 0xFFE0A0u ^ static_cast<uint32_t>((x * 5) << 8) ^ static_cast<uint32_t>(y * 3);
            texels.push_back((a << 24) | (c & 0xFFFFFFu));
        }
    return texels;
}

// A texture resource made in memory rather than read from a file.
class SpriteResource : public cResourceITexture {
public:
    SpriteResource() : cResourceITexture("bench_sprite", cResourceSource()) {}
    bool Load() override {
        auto texture = std::make_unique<cDirectXTexture>();
        if (texture->Create(kTextureSize, kTextureSize, cDirectXTexture::kFormatA8R8G8B8, D3DPOOL_MANAGED, false)) {
            const cDirectXTexture::LockResult locked = texture->Lock();
            const std::vector<uint32_t> texels = SpriteTexels();
            for (int y = 0; locked.bits && y < kTextureSize; ++y)
                std::memcpy(locked.bits + y * locked.pitch, &texels[static_cast<size_t>(y) * kTextureSize],
                            kTextureSize * 4);
            texture->Unlock();
        }
        return TakeTexture(std::move(texture));
    }
};

cEmitterSet& TheEmitterSet() {
    static cEmitterSet set = [] {
        // The graphics device first: the particles face its camera.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        plat::AdapterConfig config = plat::DefaultAdapterConfig();
        config.threads = 1;
        plat::SetAdapterConfig(config);
        cDirectXGraphics* graphics = cDirectXGraphics::Instance();
        graphics->SetLogicalScreen(0, 0, kWidth, kHeight);
        graphics->SetFullViewport(true);
        graphics->CreateDevice(cVideoMode{0, 0, kWidth, kHeight, 32, true});
        return cEmitterSet();
    }();
    static bool read = [] {
        const std::vector<uint8_t> bytes = TheSet();
        cMemoryStream stream;
        stream.Write(bytes.data(), uint32_t(bytes.size()));
        stream.Seek(0, cStream::kSeekBegin);
        return set.Read(stream);
    }();
    (void)read;
    return set;
}

cCamera& TheCamera() {
    static cCamera camera;
    static bool made = [] {
        camera.SetOrtho(-kWidth / 2.0f, -kHeight / 2.0f, kWidth, kHeight, 1.0f, 2000.0f);
        cMatrix eye;
        eye.InitTranslation({0.0f, 0.0f, -1000.0f});
        camera.SetViewMatrix(eye);
        return true;
    }();
    (void)made;
    return camera;
}

// A particle system in the fixed scene: seeded, warmed up by that many updates, every particle living on.
std::unique_ptr<cParticleSystem> MakeSystem(cResource* texture, int warmUpdates) {
    cEmitterSet& set = TheEmitterSet();
    TheCamera().Apply();
    plat::SeedRand(1);
    auto system = std::make_unique<cParticleSystem>(&set);
    system->GetMaterial().GetLayers()[0].SetTextureResource(texture);
    system->looping = true;
    system->playing = true;
    // The burst comes out in the second update.
    system->Update(0.002f, cColor{1, 1, 1, 1});
    system->Update(0.002f, cColor{1, 1, 1, 1});
    for (cParticle& p : system->emitters[0]->particles)
        p.lifetime = 1.0e9f;
    for (int i = 0; i < warmUpdates; ++i)
        system->Update(1.0f / 60.0f, cColor{1, 1, 1, 1});
    return system;
}

SpriteResource& TheTexture() {
    static SpriteResource* texture = [] {
        TheEmitterSet(); // the device first: the texture is made on the first reference
        auto* t = new SpriteResource();
        t->AddRef();
        return t;
    }();
    return *texture;
}

// The scene the draws share, never updated.
cParticleSystem& TheDrawnSystem() {
    static std::unique_ptr<cParticleSystem> system = MakeSystem(&TheTexture(), kWarmUpdates);
    return *system;
}

// One frame of the device: clear, the particles' draw (sort, vertex copy, rasterizing) and present.
[[gnu::noinline]] void DeviceFrame() {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    graphics->BeginFrame();
    TheCamera().Apply();
    TheDrawnSystem().Draw();
    graphics->EndFrame();
}

void SetThreads(unsigned threads) {
    TheDrawnSystem();
    plat::SetDeviceThreads(g_device, threads);
}

// The states of the particles' draw as the device has them after a frame: what pixman is asked to do alike.
struct DrawStates {
    bool linear = false;
    bool blend = false;
    DWORD src = 0, dest = 0;
};

DrawStates TheDrawStates() {
    DeviceFrame();
    DrawStates states;
    DWORD filter = 0, enable = 0;
    g_device->GetSamplerState(0, D3DSAMP_MINFILTER, &filter);
    g_device->GetRenderState(D3DRS_ALPHABLENDENABLE, &enable);
    g_device->GetRenderState(D3DRS_SRCBLEND, &states.src);
    g_device->GetRenderState(D3DRS_DESTBLEND, &states.dest);
    states.linear = filter == D3DTEXF_LINEAR;
    states.blend = enable != FALSE;
    return states;
}

// pixman compositing the same sprites: each quad's texture mapped by the affine transform its corners give, through
// a solid mask of the particle's alpha, over the target, in the draw's order.
class PixmanParticles {
public:
    PixmanParticles() : target_(static_cast<size_t>(kWidth) * kHeight) {
        const DrawStates states = TheDrawStates();
        if (!states.blend || states.src != D3DBLEND_SRCALPHA || states.dest != D3DBLEND_INVSRCALPHA)
            std::printf("note: the particles' blend is not source alpha over (%lu, %lu); pixman composites OVER\n",
                        static_cast<unsigned long>(states.src), static_cast<unsigned long>(states.dest));
        linear_ = states.linear;
        dst_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, target_.data(), kWidth * 4);
        for (uint32_t t : SpriteTexels()) {
            const uint32_t a = t >> 24;
            auto channel = [&](int shift) { return (((t >> shift) & 0xFF) * a + 127) / 255 << shift; };
            texels_.push_back((a << 24) | channel(16) | channel(8) | channel(0));
        }
        texture_ =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, kTextureSize, kTextureSize, texels_.data(), kTextureSize * 4);
        pixman_image_set_filter(texture_, linear_ ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
        // In the draw's order: the emitter's particles far to near, sorted as the system sorts them.
        std::vector<std::pair<float, const cParticle*>> sorted;
        for (const cParticle& p : TheDrawnSystem().emitters[0]->particles)
            sorted.push_back({p.depth, &p});
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<const cParticle*> order;
        for (const auto& entry : sorted)
            order.push_back(entry.second);
        double area = 0.0;
        for (const cParticle* p : order) {
            Sprite s;
            // World to target pixels: the orthographic camera puts x -512..512 and y 384..-384 on the target.
            float x[4], y[4];
            for (int k = 0; k < 4; ++k) {
                x[k] = p->vertices[k].x + kWidth / 2.0f;
                y[k] = kHeight / 2.0f - p->vertices[k].y;
            }
            // Texel position of a target point: corners 0, 1 and 3 (u, v) = (1, 1), (1, 0) and (0, 1) fix the map.
            const double ex = x[1] - x[0], ey = y[1] - y[0], fx = x[3] - x[0], fy = y[3] - y[0];
            const double det = ex * fy - ey * fx;
            if (std::fabs(det) < 1e-9)
                continue;
            area += std::fabs(det);
            // (u, v) = (1, 1) + a * (0, -1) + b * (-1, 0) where point - corner 0 = a * e + b * f.
            const double ia[2] = {fy / det, -fx / det}, ib[2] = {-ey / det, ex / det};
            const double su = -kTextureSize, sv = -kTextureSize;
            // u * size = size - b * size, v * size = size - a * size; a, b linear in (X - x0, Y - y0).
            const double m[2][3] = {
                {su * ib[0], su * ib[1], kTextureSize - su * (ib[0] * x[0] + ib[1] * y[0])},
                {sv * ia[0], sv * ia[1], kTextureSize - sv * (ia[0] * x[0] + ia[1] * y[0])},
            };
            pixman_transform_t& t = s.transform;
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 3; ++c)
                    t.matrix[r][c] = pixman_double_to_fixed(m[r][c]);
            t.matrix[2][0] = t.matrix[2][1] = 0;
            t.matrix[2][2] = pixman_fixed_1;
            const float left = std::min({x[0], x[1], x[2], x[3]}), right = std::max({x[0], x[1], x[2], x[3]});
            const float top = std::min({y[0], y[1], y[2], y[3]}), bottom = std::max({y[0], y[1], y[2], y[3]});
            s.x = static_cast<int>(std::floor(left));
            s.y = static_cast<int>(std::floor(top));
            s.w = static_cast<int>(std::ceil(right)) - s.x;
            s.h = static_cast<int>(std::ceil(bottom)) - s.y;
            const uint16_t alpha = static_cast<uint16_t>((p->vertices[0].colour >> 24) * 257);
            const pixman_color_t colour{alpha, alpha, alpha, alpha};
            s.mask = pixman_image_create_solid_fill(&colour);
            sprites_.push_back(s);
        }
        meanArea_ = sprites_.empty() ? 0.0 : area / static_cast<double>(sprites_.size());
    }
    ~PixmanParticles() {
        for (Sprite& s : sprites_)
            pixman_image_unref(s.mask);
        pixman_image_unref(texture_);
        pixman_image_unref(dst_);
    }

    void Frame() {
        const pixman_color_t black{0, 0, 0, 0xFFFF};
        pixman_rectangle16_t all{0, 0, kWidth, kHeight};
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst_, &black, 1, &all);
        for (const Sprite& s : sprites_) {
            pixman_image_set_transform(texture_, &s.transform);
            pixman_image_composite32(PIXMAN_OP_OVER, texture_, s.mask, dst_, s.x, s.y, 0, 0, s.x, s.y, s.w, s.h);
        }
    }
    size_t Sprites() const { return sprites_.size(); }
    double MeanArea() const { return meanArea_; }
    bool Linear() const { return linear_; }

private:
    struct Sprite {
        pixman_transform_t transform;
        pixman_image_t* mask;
        int x, y, w, h;
    };
    std::vector<uint32_t> target_, texels_;
    pixman_image_t* dst_ = nullptr;
    pixman_image_t* texture_ = nullptr;
    std::vector<Sprite> sprites_;
    double meanArea_ = 0.0;
    bool linear_ = false;
};

void Report(benchmark::State& state) {
    state.counters["particles_per_ms"] =
        benchmark::Counter(double(kParticles) * double(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}

void BM_Update(benchmark::State& state) {
    // A system of its own, not warmed up (so that its particles live through every update of the run): updating it
    // leaves the drawn scene as it is.
    std::unique_ptr<cParticleSystem> system = MakeSystem(&TheTexture(), 0);
    for (auto _ : state)
        system->Update(1.0f / 60.0f, cColor{1, 1, 1, 1});
    Report(state);
}
BENCHMARK(BM_Update)->Unit(benchmark::kMillisecond);

// The sort of the draw on its own: one emitter's particles by ascending depth, as (depth, particle) pairs.
void BM_Sort(benchmark::State& state) {
    cParticleSystem& system = TheDrawnSystem();
    std::vector<std::pair<float, const cParticle*>> order;
    order.reserve(kParticles);
    for (auto _ : state) {
        order.clear();
        for (const cParticle& p : system.emitters[0]->particles)
            order.push_back({p.depth, &p});
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        benchmark::DoNotOptimize(order.data());
    }
    Report(state);
}
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond);

void BM_Draw(benchmark::State& state) {
    SetThreads(static_cast<unsigned>(state.range(0)));
    for (auto _ : state)
        DeviceFrame();
    Report(state);
    SetThreads(1);
}
BENCHMARK(BM_Draw)->Arg(1)->Arg(0)->ArgName("threads(0=all)")->Unit(benchmark::kMillisecond);

void BM_Pixman(benchmark::State& state) {
    PixmanParticles pixman;
    for (auto _ : state)
        pixman.Frame();
    Report(state);
}
BENCHMARK(BM_Pixman)->Unit(benchmark::kMillisecond);

// Reference of the update: the same closed-form motion in a plain loop over the particles' own values.
void BM_ReferenceMotion(benchmark::State& state) {
    std::unique_ptr<cParticleSystem> system = MakeSystem(&TheTexture(), 0);
    std::vector<cParticle>& particles = system->emitters[0]->particles;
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

double Seconds(void (*frame)(void*), void* scene) {
    const auto start = std::chrono::steady_clock::now();
    frame(scene);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Best frames of the device on 1, 2, 4 and 8 threads, each drawn in turns with pixman on one thread.
void CompareInTurns(int rounds) {
    PixmanParticles pixman;
    std::printf("scene: %zu quads, %.0f pixels each on average, %s filtering, after %d updates\n", pixman.Sprites(),
                pixman.MeanArea(), pixman.Linear() ? "bilinear" : "point", kWarmUpdates);
    auto pixmanFrame = [](void* p) { static_cast<PixmanParticles*>(p)->Frame(); };
    auto deviceFrame = [](void*) { DeviceFrame(); };
    double bestPixman = 1e9;
    std::printf("threads  device ms  pixman ms (1 thread)  ratio\n");
    for (unsigned threads : {1u, 2u, 4u, 8u}) {
        SetThreads(threads);
        double bestDevice = 1e9;
        for (int round = 0; round < rounds; ++round) {
            bestDevice = std::min(bestDevice, Seconds(deviceFrame, nullptr));
            bestPixman = std::min(bestPixman, Seconds(pixmanFrame, &pixman));
        }
        std::printf("%7u  %9.2f  %20.2f  %5.2f\n", threads, bestDevice * 1e3, bestPixman * 1e3,
                    bestDevice / bestPixman);
        if (threads == 1)
            std::printf("device (1 thread) / pixman: %.2f  (%.2f ms vs %.2f ms per frame, best of %d frames each)\n",
                        bestDevice / bestPixman, bestDevice * 1e3, bestPixman * 1e3, rounds);
    }
    SetThreads(1);
}

} // namespace

// Frames of the device and nothing else, for instruction counts (valgrind --tool=callgrind
// --toggle-collect='*ProfiledFrames*'), on one thread or as many as KARVEL_BENCH_THREADS says: the scene is made
// before.
[[gnu::noinline]] void ProfiledFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        DeviceFrame();
}

int main(int argc, char** argv) {
    if (const char* frames = std::getenv("KARVEL_BENCH_PROFILE")) {
        const char* threads = std::getenv("KARVEL_BENCH_THREADS");
        SetThreads(threads ? static_cast<unsigned>(std::max(0, std::atoi(threads))) : 1);
        DeviceFrame();
        ProfiledFrames(std::max(1, std::atoi(frames)));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // KARVEL_BENCH_ROUNDS shortens the comparison (for profiling runs).
    const char* rounds = std::getenv("KARVEL_BENCH_ROUNDS");
    CompareInTurns(rounds ? std::max(1, std::atoi(rounds)) : 30);
    return 0;
}
