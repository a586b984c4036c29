// The device-wide lock: a loader thread creates, locks, fills and releases resources while the main thread draws.
#include "DeviceFixture.h"

#include <atomic>
#include <thread>

namespace d3dtest {
namespace {

using LoaderThreadTest = DeviceTest;

TEST_F(LoaderThreadTest, LoaderCreatesAndLocksWhileTheMainThreadDraws) {
    Setup2D();
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    IDirect3DTexture9* drawn = MakeTexture(16, 16, [](UINT x, UINT y) { return 0xFF000000 | (x * 16 << 8) | y * 16; });
    device_->SetTexture(0, drawn);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    Quad(0, 0, 64, 64, 0.5f, 0xFFFFFFFF);
    const plat::Image expected = BackBuffer();

    std::atomic<bool> stop{false};
    std::atomic<int> loaded{0};
    std::atomic<int> failures{0};
    std::vector<IDirect3DTexture9*> handedOver; // given to the main thread after loading, as the engine does
    std::mutex handOver;
    std::thread loader([&] {
        for (int i = 0; !stop && i < 400; ++i) {
            const D3DFORMAT formats[3] = {D3DFMT_A8R8G8B8, D3DFMT_DXT3, D3DFMT_R5G6B5};
            IDirect3DTexture9* texture = nullptr;
            // Formats cycle by i % 3. A failed creation counts as a failure and skips the rest of
            // the iteration, including ++loaded, so loaded then never reaches 400 and only the
            // main loop's frame cap ends it.
            if (FAILED(device_->CreateTexture(32, 32, 1, 0, formats[i % 3], D3DPOOL_MANAGED, &texture, nullptr))) {
                ++failures;
                continue;
            }
            D3DLOCKED_RECT locked;
            if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
                // Writes Pitch * 8 bytes from the start of level 0, whatever the format, with a
                // byte value that changes each iteration.
                std::memset(locked.pBits, i & 0xFF, static_cast<size_t>(locked.Pitch) * 8);
                texture->UnlockRect(0);
            } else {
                ++failures;
            }
            IDirect3DVertexBuffer9* vb = nullptr;
            if (SUCCEEDED(device_->CreateVertexBuffer(256, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &vb, nullptr))) {
                void* p = nullptr;
                if (SUCCEEDED(vb->Lock(0, 0, &p, 0))) {
                    std::memset(p, 1, 256);
                    vb->Unlock();
                }
                vb->Release();
            }
            // Every fourth texture (i = 0, 4, 8, …, 100 of 400) passes to the main thread with its
            // reference still held; the rest are released here on the loader thread.
            if (i % 4 == 0) {
                std::lock_guard lock(handOver);
                handedOver.push_back(texture);
            } else {
                texture->Release();
            }
            ++loaded;
        }
    });
    int frames = 0;
    // The loop ends at 400 loads or 2000 frames, whichever comes first, so a stalled or failing
    // loader cannot hang the test.
    while (loaded < 400 && frames < 2000) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device_->SetTexture(0, drawn);
        Quad(0, 0, 64, 64, 0.5f, 0xFFFFFFFF);
        std::vector<IDirect3DTexture9*> ready;
        {
            std::lock_guard lock(handOver);
            // Swapping takes the whole batch at once and leaves handedOver empty, keeping the
            // mutex held only briefly.
            ready.swap(handedOver);
        }
        // Textures the loader finished are drawn and released here, on the main thread.
        for (IDirect3DTexture9* t : ready) {
            device_->SetTexture(0, t);
            Quad(0, 0, 4, 4, 0.5f, 0xFFFFFFFF);
            device_->SetTexture(0, nullptr);
            t->Release();
        }
        ++frames;
    }
    stop = true;
    loader.join();
    // Textures pushed after the main loop's last swap are still here after join and are released
    // now.
    for (IDirect3DTexture9* t : handedOver)
        t->Release();
    EXPECT_EQ(0, failures.load());
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->SetTexture(0, drawn);
    Quad(0, 0, 64, 64, 0.5f, 0xFFFFFFFF);
    // The redraw must match the frame drawn before the loader ran, pixel for pixel, so loader work
    // must not have disturbed the drawn texture or the device state.
    EXPECT_TRUE(BackBuffer().pixels == expected.pixels);
}

} // namespace
} // namespace d3dtest
