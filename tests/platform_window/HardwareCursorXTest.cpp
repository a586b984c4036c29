// A hardware cursor made from the executable's embedded image, set on a window of a real X server (Xvfb under
// CTest): the server's cursor image must be that picture with its hot spot, and no cursor once it is removed.
// Skipped without an X display.
#include "platform/EmbeddedImages.h"
#include "platform/image/ImageFile.h"
#include "platform/window/Cursor.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

// Last: Xlib's macros clash with names of the test framework.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#undef None
#undef Bool

namespace {

struct ServerCursor {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<uint32_t> argb; // premultiplied, as the server keeps it
};

class HardwareCursorXTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!std::getenv("DISPLAY") || !driver || std::strcmp(driver, "x11") != 0)
            GTEST_SKIP() << "needs an X display and SDL_VIDEODRIVER=x11";
        display_ = XOpenDisplay(nullptr);
        if (!display_)
            GTEST_SKIP() << "the X display does not open";
        int event = 0, error = 0;
        ASSERT_TRUE(XFixesQueryExtension(display_, &event, &error));
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
        window_ = SDL_CreateWindow("cursor", 0, 0, 200, 160, SDL_WINDOW_SHOWN);
        ASSERT_NE(nullptr, window_) << SDL_GetError();
    }
    void TearDown() override {
        if (window_)
            SDL_DestroyWindow(window_);
        if (display_) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            XCloseDisplay(display_);
        }
    }

    // Puts the pointer over the window's middle and reads the server's cursor there, once the server shows the
    // wanted kind (SDL maps and defines asynchronously). The server answers in a fraction of a second; the tries
    // go on for half a minute, room for a machine ten times slower than a loaded one.
    ServerCursor Read(bool wantVisible) {
        ServerCursor cursor;
        for (int attempt = 0; attempt < 1500; ++attempt) {
            SDL_PumpEvents();
            SDL_WarpMouseInWindow(window_, 100, 80);
            XSync(display_, 0);
            XFixesCursorImage* image = XFixesGetCursorImage(display_);
            if (image) {
                cursor.width = image->width;
                cursor.height = image->height;
                cursor.hotX = image->xhot;
                cursor.hotY = image->yhot;
                cursor.argb.assign(image->pixels, image->pixels + size_t(image->width) * image->height);
                XFree(image);
                bool anyVisible = false;
                for (uint32_t pixel : cursor.argb)
                    anyVisible |= (pixel >> 24) != 0;
                if (anyVisible == wantVisible && (!wantVisible || cursor.width == 32))
                    return cursor;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return cursor;
    }

    Display* display_ = nullptr;
    SDL_Window* window_ = nullptr;
};

TEST_F(HardwareCursorXTest, TheServerShowsTheEmbeddedPictureWithItsHotSpotThenNothing) {
    const plat::EmbeddedImage* embedded = plat::FindEmbeddedImage(108); // the lens, hot spot 13 13
    ASSERT_NE(nullptr, embedded);
    plat::DecodedImage picture;
    ASSERT_TRUE(plat::DecodeImage({embedded->data, embedded->size}, picture));
    const plat::ImageLevel& level = picture.levels.front();

    plat::CursorHandle lens = plat::LoadCursorResource(108);
    ASSERT_NE(nullptr, lens);
    ASSERT_NE(nullptr, plat::GetNativeCursor(lens));
    plat::SetCursor(lens);
    EXPECT_EQ(plat::GetNativeCursor(lens), SDL_GetCursor());

    const ServerCursor shown = Read(true);
    ASSERT_EQ(int(level.width), shown.width);
    ASSERT_EQ(int(level.height), shown.height);
    EXPECT_EQ(13, shown.hotX);
    EXPECT_EQ(13, shown.hotY);
    int different = 0;
    for (size_t i = 0; i < level.pixels.size(); ++i) {
        const uint32_t p = level.pixels[i];
        const uint32_t a = p >> 24;
        // The server keeps premultiplied colour.
        auto channel = [&](int shift) { return ((p >> shift) & 0xFF) * a / 255; };
        const uint32_t q = shown.argb[i];
        for (int shift : {16, 8, 0})
            different += std::abs(int(channel(shift)) - int((q >> shift) & 0xFF)) > 1;
        different += a != (q >> 24);
    }
    EXPECT_EQ(0, different);

    plat::SetCursor(nullptr);
    const ServerCursor hidden = Read(false);
    for (uint32_t pixel : hidden.argb)
        ASSERT_EQ(0u, pixel >> 24);
    plat::DestroyCursor(lens);
}

} // namespace
