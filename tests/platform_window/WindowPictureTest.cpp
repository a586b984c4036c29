// A window that shows a picture of another size and shape than its own (full screen kept at 1024 x 768 by an X server
// without a window manager, while the device draws at the desktop's 1280 x 1024; a window a window manager keeps at
// its own size): the picture fills the window as far as its aspect allows, with black bars beside it, and the
// pointer reaches the application in the picture's pixels, on what is drawn under it.
#include "platform/d3d9/DeviceSeams.h"
#include "platform/d3d9/d3d9.h"
#include "platform/window/Cursor.h"
#include "platform/window/SdlPump.h"
#include "platform/window/Window.h"

#include "WindowTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

using windowtest::NoPump;
using windowtest::NullProc;

class WindowPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetMessagePump(&pump_);
        plat::ClearMessageQueue();
        plat::RegisterWindowClass({"picture_test", NullProc, 0, true});
        window_ = plat::CreateWindow("picture_test", "t", plat::kStylePopup, 0, 0);
        ASSERT_NE(window_, 0u);
        sdl_ = plat::GetSdlWindow(window_);
        plat::ShowWindow(window_, plat::kShow);
        // The size the window got, whatever was asked of it.
        SDL_SetWindowSize(sdl_, 1024, 768);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 1280;
        pp.BackBufferHeight = 1024;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.SwapEffect = D3DSWAPEFFECT_FLIP;
        pp.Windowed = FALSE;
        pp.hDeviceWindow = sdl_;
        ASSERT_EQ(D3D_OK, d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, sdl_,
                                             D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device_));
    }
    void TearDown() override {
        if (device_)
            device_->Release();
        if (d3d_)
            d3d_->Release();
        plat::DestroyWindow(window_);
        plat::UnregisterWindowClass("picture_test");
        plat::ClearMessageQueue();
        plat::SetMessagePump(nullptr);
    }

    uint32_t WindowPixel(int x, int y) {
        SDL_Surface* surface = SDL_GetWindowSurface(sdl_);
        SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect from{x, y, 1, 1};
        SDL_BlitSurface(surface, &from, one, nullptr);
        uint32_t pixel = 0;
        std::memcpy(&pixel, one->pixels, 4);
        SDL_FreeSurface(one);
        return pixel | 0xFF000000u;
    }

    // The client point of a mouse message for a motion or a press at a point of the window.
    plat::Point Reported(uint32_t type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(sdl_);
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(sdl_);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        plat::TranslateSdlEvent(e);
        plat::Point p{-1, -1};
        plat::Message m;
        while (plat::GetMessage(m))
            if (m.message == plat::Msg::MouseMove || m.message == plat::Msg::LButtonDown)
                p = {int(plat::LowWord(uintptr_t(m.lParam))), int(plat::HighWord(uintptr_t(m.lParam)))};
        return p;
    }

    NoPump pump_;
    plat::WindowHandle window_ = 0;
    SDL_Window* sdl_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

TEST_F(WindowPictureTest, PictureKeepsItsAspectAndThePointerHitsWhatIsDrawnUnderIt) {
    // Four quarters of the 1280 x 1024 picture in four colours.
    const uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    for (int q = 0; q < 4; ++q) {
        const RECT r{(q % 2) * 640, (q / 2) * 512, (q % 2) * 640 + 640, (q / 2) * 512 + 512};
        device_->Clear(1, &r, D3DCLEAR_TARGET, colours[q], 1.0f, 0);
    }
    ASSERT_EQ(D3D_OK, device_->Present(nullptr, nullptr, nullptr, nullptr));
    plat::Image picture;
    ASSERT_TRUE(plat::ReadBackBuffer(device_, picture));

    // The client area is the picture: 1280 x 1024 in a 1024 x 768 window, shown 960 x 768 between two bars of 32.
    const plat::Rect client = plat::GetClientRect(window_);
    EXPECT_EQ(client.right, 1280);
    EXPECT_EQ(client.bottom, 1024);
    const struct {
        int x, y;
    } points[] = {{32, 0}, {511, 383}, {512, 384}, {991, 0}, {32, 767}, {991, 767}, {700, 100}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        const plat::Point motion = Reported(SDL_MOUSEMOTION, p.x, p.y);
        const plat::Point press = Reported(SDL_MOUSEBUTTONDOWN, p.x, p.y);
        EXPECT_EQ(motion.x, press.x);
        EXPECT_EQ(motion.y, press.y);
        ASSERT_TRUE(motion.x >= 0 && motion.x < 1280 && motion.y >= 0 && motion.y < 1024);
        // What the window shows at the pointer is what the picture holds where the application reads it.
        EXPECT_EQ(WindowPixel(p.x, p.y), picture.At(motion.x, motion.y) | 0xFF000000u);
        // The screen position of that client point is the pointer's.
        const plat::Point back = plat::ScreenToClient(window_, plat::ClientToScreen(window_, motion));
        EXPECT_NEAR(back.x, motion.x, 2);
        EXPECT_NEAR(back.y, motion.y, 2);
    }
    // The picture's corners are the frame's.
    const plat::Point first = Reported(SDL_MOUSEMOTION, 32, 0);
    EXPECT_EQ(first.x, 0);
    EXPECT_EQ(first.y, 0);
    const plat::Point corner = Reported(SDL_MOUSEMOTION, 991, 767);
    EXPECT_GE(corner.x, 1278);
    EXPECT_GE(corner.y, 1021);
    // The bars are black, and the pointer on one is at the picture's nearest edge.
    for (const auto& [x, edge] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{992, 1279}, std::pair{1023, 1279}}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(WindowPixel(x, 400), 0xFF000000u);
        const plat::Point on = Reported(SDL_MOUSEBUTTONDOWN, x, 400);
        EXPECT_EQ(on.x, edge);
        EXPECT_EQ(on.y, Reported(SDL_MOUSEMOTION, 500, 400).y);
    }
}

} // namespace
