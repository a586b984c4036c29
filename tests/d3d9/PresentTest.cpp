// Presenting into an SDL window (the offscreen video driver of the tests): scaled to fill the window as far as its
// aspect allows, at the depth of the back-buffer format asked for, and paced to the display through the device's clock
// seam.
#include "DeviceFixture.h"

#include "platform/WindowPicture.h"

#include <SDL.h>

#include <tuple>
#include <vector>

namespace d3dtest {
namespace {

class PresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
        window = SDL_CreateWindow("present", 0, 0, 200, 100, 0);
        ASSERT_NE(nullptr, window) << SDL_GetError();
    }
    void TearDown() override {
        f.ReleaseDevice();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The window's pixel in ARGB.
    uint32_t WindowPixel(int x, int y) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        uint32_t pixel = 0;
        SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect from{x, y, 1, 1};
        SDL_BlitSurface(surface, &from, one, nullptr);
        std::memcpy(&pixel, one->pixels, 4);
        SDL_FreeSurface(one);
        return pixel | 0xFF000000u;
    }

    struct Fixture : DeviceTest {
        void TestBody() override {}
    } f;
    SDL_Window* window = nullptr;
};

TEST_F(PresentTest, BackBufferFillsTheWindowKeepingItsAspect) {
    f.CreateDevice(64, 32);
    // Left half orange, right half blue.
    const RECT left{0, 0, 32, 32}, right{32, 0, 64, 32};
    f.device_->Clear(1, &left, D3DCLEAR_TARGET, 0xFFFF8000, 1.0f, 0);
    f.device_->Clear(1, &right, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    // Without a window nothing is shown; with the override the window gets the frame.
    EXPECT_EQ(D3D_OK, f.device_->Present(nullptr, nullptr, nullptr, nullptr));
    constexpr uint32_t kOrange = 0xFFFF8000u, kBlue = 0xFF0000FFu, kBar = 0xFF000000u;
    // A window of the picture's shape is filled; one of another shape shows the whole picture undistorted, centred,
    // with black bars where the shapes differ (also over what the window showed there before).
    const struct {
        int width, height;
        std::vector<std::tuple<int, int, uint32_t>> pixels;
    } windows[] = {
        {200, 100, {{0, 0, kOrange}, {99, 99, kOrange}, {100, 0, kBlue}, {199, 99, kBlue}}},
        {200,
         160,
         {{0, 29, kBar}, {0, 30, kOrange}, {99, 129, kOrange}, {100, 30, kBlue}, {199, 129, kBlue}, {199, 130, kBar}}},
        {240,
         100,
         {{19, 50, kBar}, {20, 0, kOrange}, {119, 99, kOrange}, {120, 0, kBlue}, {219, 99, kBlue}, {220, 50, kBar}}},
    };
    for (const auto& shape : windows) {
        SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height);
        SDL_SetWindowSize(window, shape.width, shape.height);
        if (SDL_Surface* surface = SDL_GetWindowSurface(window))
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
        EXPECT_EQ(D3D_OK, f.device_->Present(nullptr, nullptr, window, nullptr));
        for (const auto& [x, y, colour] : shape.pixels)
            EXPECT_EQ(WindowPixel(x, y), colour) << x << "," << y;
    }
    // The window knows the size of the picture it shows, for reading its pointer in the picture's pixels.
    int w = 0, h = 0;
    ASSERT_TRUE(plat::GetWindowPictureSize(SDL_GetWindowID(window), w, h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
}

TEST_F(PresentTest, SixteenBitDisplaysLoseTheLowBits) {
    f.CreateDevice(64, 64);
    // A 16-bit display shows the frame with the low bits of each channel gone, widened as the format widens them:
    // 0x12 0x34 0x57 become 0x10 0x34 0x52 in 5-6-5.
    D3DPRESENT_PARAMETERS pp = f.pp_;
    pp.Windowed = FALSE;
    pp.BackBufferFormat = D3DFMT_R5G6B5;
    ASSERT_EQ(D3D_OK, f.device_->Reset(&pp));
    f.device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123457, 1.0f, 0);
    EXPECT_EQ(D3D_OK, f.device_->Present(nullptr, nullptr, window, nullptr));
    EXPECT_EQ(WindowPixel(100, 50), 0xFF103452u);
    pp.BackBufferFormat = D3DFMT_X1R5G5B5; // 5-5-5: green loses one more bit
    ASSERT_EQ(D3D_OK, f.device_->Reset(&pp));
    f.device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123457, 1.0f, 0);
    EXPECT_EQ(D3D_OK, f.device_->Present(nullptr, nullptr, window, nullptr));
    EXPECT_EQ(WindowPixel(100, 50), 0xFF103152u);
}

TEST_F(PresentTest, PresentWaitsForTheNextRefreshUnlessTurnedOff) {
    // The offscreen display reports no refresh rate: 60 Hz, a frame every 16.67 ms.
    int64_t now = 0;
    std::vector<int64_t> sleeps;
    plat::AdapterConfig config = plat::DefaultAdapterConfig();
    config.presentClock = [&] { return now; };
    config.presentSleep = [&](int64_t ns) {
        sleeps.push_back(ns);
        now += ns;
    };
    const int64_t period = 1000000000LL / 60;
    struct Case {
        plat::PresentWait wait;
        std::vector<int64_t> drawTimes; // what each frame takes before its present
        std::vector<int64_t> expectedSleeps;
    } cases[] = {
        // The first frame shows at once; then each waits out the rest of its refresh.
        {plat::PresentWait::On, {0, 5000000, 10000000}, {period - 5000000, period - 10000000}},
        // A late frame is not made up for: the next one is due a whole refresh after it.
        {plat::PresentWait::On, {0, 40000000, 1000000}, {period - 1000000}},
        // Off (benchmarks), and Auto on a driver without a screen: no wait at all.
        {plat::PresentWait::Off, {0, 1000000, 1000000}, {}},
        {plat::PresentWait::Auto, {0, 1000000, 1000000}, {}},
    };
    for (const Case& c : cases) {
        config.presentWait = c.wait;
        f.CreateDevice(64, 64, &config);
        sleeps.clear();
        for (int64_t draw : c.drawTimes) {
            now += draw;
            EXPECT_EQ(D3D_OK, f.device_->Present(nullptr, nullptr, window, nullptr));
        }
        EXPECT_EQ(sleeps, c.expectedSleeps) << static_cast<int>(c.wait);
        f.ReleaseDevice();
    }
}

} // namespace
} // namespace d3dtest
