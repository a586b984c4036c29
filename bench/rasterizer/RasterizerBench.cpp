// The software device against pixman on one frame: a 1024x768 background and 200 alpha-blended sprites of 64 to
// 256 pixels, some scaled, some point-sampled, some bilinear. The same frame also goes through the effects'
// "texture_color" pixel program, as the game draws it, with the device's span loops and with its general loop (the
// loop every program draw took before the loops knew that program). The closing lines print the device's frame
// with 1, 2, 4 and 8 threads and all cores against pixman's on one thread, from frames drawn in turns (the device,
// then pixman) so that a busy stretch of the machine falls on both alike.
#include "platform/d3d9/DeviceSeams.h"
#include "platform/d3d9/Programs.h"
#include "platform/d3d9/WorkerPool.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/EffectPrograms.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768, kSprites = 200;

struct Sprite {
    int width, height;        // texture size
    float x, y, drawW, drawH; // destination rectangle
    bool bilinear;
    std::vector<uint32_t> argb; // straight alpha, for the device
    std::vector<uint32_t> premultiplied;
};

struct Scene {
    std::vector<uint32_t> background;
    std::vector<Sprite> sprites;
};

uint32_t NextRandom(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

const Scene& TheScene() {
    static Scene scene = [] {
        Scene s;
        uint32_t seed = 2024;
        s.background.resize(kWidth * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                s.background[y * kWidth + x] =
                    0xFF000000u | ((x * 255 / kWidth) << 16) | ((y * 255 / kHeight) << 8) | ((x ^ y) & 0xFF);
        for (int i = 0; i < kSprites; ++i) {
            Sprite sp;
            sp.width = 64 + static_cast<int>(NextRandom(seed) % 193);
            sp.height = 64 + static_cast<int>(NextRandom(seed) % 193);
            const bool scaled = (i % 4) >= 2;
            sp.bilinear = (i % 2) == 1;
            float scale = scaled ? 0.6f + static_cast<float>(NextRandom(seed) % 1000) / 1000.0f : 1.0f;
            sp.drawW = std::round(sp.width * scale);
            sp.drawH = std::round(sp.height * scale);
            sp.x = static_cast<float>(static_cast<int>(NextRandom(seed) % (kWidth + 64)) - 64);
            sp.y = static_cast<float>(static_cast<int>(NextRandom(seed) % (kHeight + 64)) - 64);
            const uint32_t tint = NextRandom(seed) & 0xFFFFFF;
            for (int y = 0; y < sp.height; ++y)
                for (int x = 0; x < sp.width; ++x) {
                    // A soft disc: opaque centre, fading edge, transparent corners.
                    float dx = (x + 0.5f) / sp.width - 0.5f, dy = (y + 0.5f) / sp.height - 0.5f;
                    float d = std::sqrt(dx * dx + dy * dy) * 2.0f;
                    uint32_t a = d < 0.7f ? 255 : (d > 1.0f ? 0 : static_cast<uint32_t>((1.0f - d) / 0.3f * 255));
                    uint32_t c = tint ^ ((x * 3) << 16) ^ ((y * 5) << 8);
                    c &= 0xFFFFFF;
                    sp.argb.push_back((a << 24) | c);
                    uint32_t r = ((c >> 16) & 0xFF) * a / 255, g = ((c >> 8) & 0xFF) * a / 255,
                             b = (c & 0xFF) * a / 255;
                    sp.premultiplied.push_back((a << 24) | (r << 16) | (g << 8) | b);
                }
            s.sprites.push_back(std::move(sp));
        }
        return s;
    }();
    return scene;
}

struct Vertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};

// The device with its textures, buffers and states made once; a frame is the background plus the sprites.
class DeviceScene {
public:
    // program: every draw through the "texture_color" pixel program; fastSpans off: the general loop only.
    explicit DeviceScene(unsigned threads, bool program = false, bool fastSpans = true) {
        plat::AdapterConfig config = plat::DefaultAdapterConfig();
        config.threads = threads;
        config.fastSpans = fastSpans;
        plat::SetAdapterConfig(config);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        plat::SetAdapterConfig(plat::DefaultAdapterConfig());
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = kWidth;
        pp.BackBufferHeight = kHeight;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.Windowed = TRUE;
        d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_MULTITHREADED, &pp, &device_);
        const Scene& scene = TheScene();
        background_ = MakeTexture(kWidth, kHeight, scene.background);
        std::vector<Vertex> vertices;
        auto quad = [&](float x, float y, float w, float h) {
            // Pixel coordinates shifted by half a pixel, as the engine's camera does.
            float x0 = x - 0.5f, y0 = y - 0.5f, x1 = x0 + w, y1 = y0 + h;
            auto clip = [](float px, float py) {
                return std::pair{px / kWidth * 2.0f - 1.0f, 1.0f - py / kHeight * 2.0f};
            };
            auto [ax, ay] = clip(x0, y0);
            auto [bx, by] = clip(x1, y1);
            vertices.push_back({ax, ay, 0.5f, 0xFFFFFFFF, 0, 0});
            vertices.push_back({bx, ay, 0.5f, 0xFFFFFFFF, 1, 0});
            vertices.push_back({bx, by, 0.5f, 0xFFFFFFFF, 1, 1});
            vertices.push_back({ax, by, 0.5f, 0xFFFFFFFF, 0, 1});
        };
        quad(0, 0, kWidth, kHeight);
        for (const Sprite& sp : scene.sprites) {
            sprites_.push_back(MakeTexture(sp.width, sp.height, sp.argb));
            quad(sp.x, sp.y, sp.drawW, sp.drawH);
        }
        device_->CreateVertexBuffer(static_cast<UINT>(vertices.size() * sizeof(Vertex)), D3DUSAGE_WRITEONLY,
                                    D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, D3DPOOL_MANAGED, &vb_, nullptr);
        void* p;
        vb_->Lock(0, 0, &p, 0);
        std::memcpy(p, vertices.data(), vertices.size() * sizeof(Vertex));
        vb_->Unlock();
        const uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
        device_->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib_, nullptr);
        ib_->Lock(0, 0, &p, 0);
        std::memcpy(p, indices, sizeof(indices));
        ib_->Unlock();
        device_->SetStreamSource(0, vb_, 0, sizeof(Vertex));
        device_->SetIndices(ib_);
        device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        if (program) {
            auto pass = std::make_shared<plat::ProgrammablePass>();
            pass->pixel = plat::effect::FindProgram("texture_color", true)->pixelProgram;
            plat::SetProgrammablePass(device_, pass);
        }
    }
    ~DeviceScene() {
        plat::SetProgrammablePass(device_, nullptr);
        device_->SetStreamSource(0, nullptr, 0, 0);
        device_->SetIndices(nullptr);
        device_->SetTexture(0, nullptr);
        for (auto* t : sprites_)
            t->Release();
        background_->Release();
        vb_->Release();
        ib_->Release();
        device_->Release();
        d3d_->Release();
    }

    void Frame() {
        const Scene& scene = TheScene();
        device_->BeginScene();
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device_->SetTexture(0, background_);
        device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        for (int i = 0; i < kSprites; ++i) {
            DWORD filter = scene.sprites[i].bilinear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
            device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
            device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
            device_->SetTexture(0, sprites_[i]);
            device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4 * (i + 1), 0, 4, 0, 2);
        }
        device_->EndScene();
        // Presenting finishes the frame's pixels (no window: nothing is shown).
        device_->Present(nullptr, nullptr, nullptr, nullptr);
    }

    uint64_t Pixels() { return plat::GetDeviceStats(device_).pixels; }

private:
    IDirect3DTexture9* MakeTexture(int w, int h, const std::vector<uint32_t>& pixels) {
        IDirect3DTexture9* t = nullptr;
        device_->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr);
        D3DLOCKED_RECT locked;
        t->LockRect(0, &locked, nullptr, 0);
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &pixels[y * w], w * 4);
        t->UnlockRect(0);
        return t;
    }

    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    IDirect3DTexture9* background_ = nullptr;
    std::vector<IDirect3DTexture9*> sprites_;
    IDirect3DVertexBuffer9* vb_ = nullptr;
    IDirect3DIndexBuffer9* ib_ = nullptr;
};

void BM_Device(benchmark::State& state) {
    const unsigned threads = static_cast<unsigned>(state.range(0));
    DeviceScene scene(threads);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        scene.Frame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["pixels/frame"] = static_cast<double>(scene.Pixels()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Device)->Arg(1)->Arg(0)->ArgName("threads(0=all)")->UseManualTime()->Unit(benchmark::kMillisecond);

// The frame through the "texture_color" program: the span loops (fast 1) or the general loop (fast 0).
void BM_DeviceProgram(benchmark::State& state) {
    DeviceScene scene(static_cast<unsigned>(state.range(0)), true, state.range(1) != 0);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        scene.Frame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_DeviceProgram)
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->ArgNames({"threads(0=all)", "fast"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// pixman's images made once; a frame is the background copied and the sprites composited over it.
class PixmanScene {
public:
    PixmanScene() : target_(kWidth * kHeight) {
        const Scene& scene = TheScene();
        dst_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, target_.data(), kWidth * 4);
        bg_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, const_cast<uint32_t*>(scene.background.data()),
                                       kWidth * 4);
        for (const Sprite& sp : scene.sprites) {
            pixman_image_t* img = pixman_image_create_bits(
                PIXMAN_a8r8g8b8, sp.width, sp.height, const_cast<uint32_t*>(sp.premultiplied.data()), sp.width * 4);
            pixman_transform_t t;
            pixman_transform_init_scale(&t, pixman_double_to_fixed(sp.width / static_cast<double>(sp.drawW)),
                                        pixman_double_to_fixed(sp.height / static_cast<double>(sp.drawH)));
            pixman_image_set_transform(img, &t);
            pixman_image_set_filter(img, sp.bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
            sprites_.push_back(img);
        }
    }
    ~PixmanScene() {
        for (auto* img : sprites_)
            pixman_image_unref(img);
        pixman_image_unref(bg_);
        pixman_image_unref(dst_);
    }

    void Frame() {
        const Scene& scene = TheScene();
        pixman_image_composite32(PIXMAN_OP_SRC, bg_, nullptr, dst_, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        for (size_t i = 0; i < sprites_.size(); ++i) {
            const Sprite& sp = scene.sprites[i];
            pixman_image_composite32(PIXMAN_OP_OVER, sprites_[i], nullptr, dst_, 0, 0, 0, 0, static_cast<int>(sp.x),
                                     static_cast<int>(sp.y), static_cast<int>(sp.drawW), static_cast<int>(sp.drawH));
        }
    }

private:
    std::vector<uint32_t> target_;
    pixman_image_t* dst_ = nullptr;
    pixman_image_t* bg_ = nullptr;
    std::vector<pixman_image_t*> sprites_;
};

void BM_Pixman(benchmark::State& state) {
    PixmanScene scene;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        scene.Frame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_Pixman)->UseManualTime()->Unit(benchmark::kMillisecond);

// What memory allows: the frame's bytes moved by plain copies, no arithmetic. The background's rows and, for each
// sprite, the texel row each of its target rows reads (as many texels as the sprite is wide) copied onto the target,
// in the device's bands of 8 rows shared out over the threads.
class CopyScene {
public:
    explicit CopyScene(unsigned threads) : pool_(threads), target_(kWidth * kHeight) {}
    void Frame() {
        const Scene& scene = TheScene();
        constexpr int kBand = 8;
        pool_.Run((kHeight + kBand - 1) / kBand, [&](unsigned band) {
            const int top = static_cast<int>(band) * kBand, bottom = std::min(top + kBand, kHeight);
            for (int y = top; y < bottom; ++y)
                std::memcpy(&target_[static_cast<size_t>(y) * kWidth],
                            &scene.background[static_cast<size_t>(y) * kWidth], kWidth * 4);
            for (const Sprite& sp : scene.sprites) {
                const int x0 = std::max(0, static_cast<int>(sp.x)),
                          x1 = std::min(kWidth, static_cast<int>(sp.x + sp.drawW));
                const int y0 = std::max(top, static_cast<int>(sp.y)),
                          y1 = std::min(bottom, static_cast<int>(sp.y + sp.drawH));
                for (int y = y0; y < y1; ++y) {
                    const int ty = std::min(sp.height - 1, static_cast<int>((y - sp.y) * sp.height / sp.drawH));
                    const int n = std::min(x1 - x0, sp.width);
                    if (n > 0)
                        std::memcpy(&target_[static_cast<size_t>(y) * kWidth + x0],
                                    &sp.argb[static_cast<size_t>(ty) * sp.width], static_cast<size_t>(n) * 4);
                }
            }
        });
    }

private:
    plat::d3d9::WorkerPool pool_;
    std::vector<uint32_t> target_;
};

// The best frame times of the device on 1, 2, 4 and 8 threads and of pixman (one thread), in rounds taken in turns
// so that a busy stretch of the machine falls on both alike; the all-core frame after them.
void CompareInTurns(int rounds) {
    PixmanScene pixman;
    double bestPixman = 1e9;
    auto time = [&](auto& scene, double& bestSeconds) {
        const auto start = std::chrono::steady_clock::now();
        scene.Frame();
        bestSeconds =
            std::min(bestSeconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    };
    auto inTurns = [&](unsigned threads) {
        DeviceScene device(threads);
        double best = 1e9;
        for (int round = 0; round < rounds; ++round) {
            time(device, best);
            time(pixman, bestPixman);
        }
        return best;
    };
    std::printf("threads  device ms  pixman ms (1 thread)  ratio\n");
    double best[4] = {}, pixmanOne = 0.0;
    const unsigned counts[4] = {1, 2, 4, 8};
    for (int i = 0; i < 4; ++i) {
        best[i] = inTurns(counts[i]);
        if (i == 0)
            pixmanOne = bestPixman;
        std::printf("%7u  %9.2f  %20.2f  %5.2f\n", counts[i], best[i] * 1e3, bestPixman * 1e3, best[i] / bestPixman);
    }
    const double all = inTurns(0);
    double copyOne = 1e9, copyAll = 1e9;
    {
        CopyScene one(1), every(0);
        for (int round = 0; round < rounds; ++round) {
            time(one, copyOne);
            time(every, copyAll);
        }
    }
    // The device's time over pixman's, so below 1 means faster than pixman.
    // The one-thread ratio from its own rounds, as the table's first line gives it.
    std::printf("device (1 thread) / pixman: %.2f  (%.2f ms vs %.2f ms per frame, best of %d frames each)\n",
                best[0] / pixmanOne, best[0] * 1e3, pixmanOne * 1e3, rounds);
    std::printf("plain copy of the frame's bytes: %.2f ms on 1 thread, %.2f ms on all cores (%.2f of pixman)\n",
                copyOne * 1e3, copyAll * 1e3, copyAll / bestPixman);
    std::printf("device (all cores) / pixman: %.2f  (%.2f ms vs %.2f ms per frame, best of %d frames each)\n",
                all / bestPixman, all * 1e3, bestPixman * 1e3, rounds);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CompareInTurns(60);
    return 0;
}
