// Presenting into an SDL window (the offscreen video driver of the tests): scaled to the window and letterboxed, at
// the depth of the back-buffer format asked for.
#include "DeviceFixture.h"

#include <SDL.h>

namespace d3dtest {
namespace {

TEST(PresentTest, BackBufferIsScaledIntoTheWindowWithLetterboxing) {
    // The software renderer: the GL drivers behind the offscreen display keep allocations the leak checker
    // would report.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("present", 0, 0, 200, 100, 0);
    ASSERT_NE(nullptr, window) << SDL_GetError();
    {
        struct Fixture : DeviceTest {
            void TestBody() override {}
        } f;
        f.CreateDevice(64, 64);
        f.device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF8000, 1.0f, 0);
        // Without a window nothing is shown; with the override the window gets the frame.
        EXPECT_EQ(D3D_OK, f.device_->Present(nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(D3D_OK, f.device_->Present(nullptr, nullptr, window, nullptr));
        SDL_Renderer* renderer = SDL_GetRenderer(window);
        ASSERT_NE(nullptr, renderer);
        // Read in window pixels: the logical size would scale the rectangle.
        SDL_RenderSetLogicalSize(renderer, 0, 0);
        std::vector<uint32_t> pixels(200 * 100);
        ASSERT_EQ(0, SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 200 * 4))
            << SDL_GetError();
        // A square frame in a 2:1 window: 100x100 in the middle, black bars left and right.
        EXPECT_EQ(0xFF000000u, pixels[50 * 200 + 10]);
        EXPECT_EQ(0xFFFF8000u, pixels[50 * 200 + 100]);
        EXPECT_EQ(0xFF000000u, pixels[50 * 200 + 190]);

        // A 16-bit display shows the frame with the low bits of each channel gone, widened as the format widens
        // them: 0x12 0x34 0x57 become 0x10 0x34 0x52 in 5-6-5.
        D3DPRESENT_PARAMETERS pp = f.pp_;
        pp.Windowed = FALSE;
        pp.BackBufferFormat = D3DFMT_R5G6B5;
        ASSERT_EQ(D3D_OK, f.device_->Reset(&pp));
        f.device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123457, 1.0f, 0);
        EXPECT_EQ(D3D_OK, f.device_->Present(nullptr, nullptr, window, nullptr));
        SDL_RenderSetLogicalSize(renderer, 0, 0);
        ASSERT_EQ(0, SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 200 * 4))
            << SDL_GetError();
        EXPECT_EQ(0xFF103452u, pixels[50 * 200 + 100]);
        pp.BackBufferFormat = D3DFMT_X1R5G5B5; // 5-5-5: green loses one more bit
        ASSERT_EQ(D3D_OK, f.device_->Reset(&pp));
        f.device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123457, 1.0f, 0);
        EXPECT_EQ(D3D_OK, f.device_->Present(nullptr, nullptr, window, nullptr));
        SDL_RenderSetLogicalSize(renderer, 0, 0);
        ASSERT_EQ(0, SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 200 * 4))
            << SDL_GetError();
        EXPECT_EQ(0xFF103152u, pixels[50 * 200 + 100]);
        f.ReleaseDevice();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
} // namespace d3dtest
