// The game's window under a window manager that keeps it at the size of the screen (matchbox, on the X server of
// the test): the window leaves full screen and asks for a smaller size, the manager keeps it whole, and the picture
// fills the window the game got, with nothing of the full-screen frame left at its right and bottom edges.
// Skipped without an X display or without matchbox-window-manager.
#include "platform/d3d9/d3d9.h"
#include "platform/window/Messages.h"
#include "platform/window/SdlPump.h"
#include "platform/window/Window.h"
#include "platform/window/XDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Last: Xlib's macros clash with names of the test framework.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None
#undef Bool

namespace {

plat::LResult DefaultProc(plat::WindowHandle window, plat::Msg message, plat::WParam wParam, plat::LParam lParam) {
    return plat::DefWindowProc(window, message, wParam, lParam);
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

class WindowManagerSizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!std::getenv("DISPLAY") || !driver || std::strcmp(driver, "x11") != 0)
            GTEST_SKIP() << "needs an X display and SDL_VIDEODRIVER=x11";
        if (!OnPath("matchbox-window-manager"))
            GTEST_SKIP() << "needs matchbox-window-manager";
        display_ = XOpenDisplay(nullptr);
        if (!display_)
            GTEST_SKIP() << "the X display does not open";
        manager_ = fork();
        if (manager_ == 0) {
            execlp("matchbox-window-manager", "matchbox-window-manager", "-use_titlebar", "no",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(manager_, 0);
        // The manager runs once it has said so on the root window.
        const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", 0);
        ASSERT_TRUE(Within(60.0, [&] {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, 0, XA_WINDOW, &type, &format, &count,
                               &after, &data);
            if (data)
                XFree(data);
            return count > 0;
        })) << "the window manager did not start";
        plat::SetMessagePump(nullptr);
        plat::ClearMessageQueue();
        ASSERT_TRUE(plat::RegisterWindowClass({"manager_size_test", DefaultProc, 0, true}));
        window_ = plat::CreateWindow("manager_size_test", "t", plat::kStylePopup, 0, 0);
        ASSERT_NE(window_, 0u);
        sdl_ = plat::GetSdlWindow(window_);
        xid_ = plat::XWindowOf(sdl_);
        ASSERT_NE(xid_, 0u);
        plat::ShowWindow(window_, plat::kShow);
        // The device draws the game's window-mode picture, the size it asks for on a 1024 x 768 screen.
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = kAskedWidth;
        pp.BackBufferHeight = kAskedHeight;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.SwapEffect = D3DSWAPEFFECT_FLIP;
        pp.Windowed = TRUE;
        pp.hDeviceWindow = sdl_;
        ASSERT_EQ(D3D_OK, d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, sdl_,
                                             D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device_));
    }
    void TearDown() override {
        if (device_)
            device_->Release();
        if (d3d_)
            d3d_->Release();
        if (window_)
            plat::DestroyWindow(window_);
        plat::UnregisterWindowClass("manager_size_test");
        plat::ClearMessageQueue();
        if (manager_ > 0) {
            kill(manager_, SIGTERM);
            waitpid(manager_, nullptr, 0);
        }
        if (display_)
            XCloseDisplay(display_);
    }

    // The server and the manager answer in a fraction of a second; the limits leave room for a machine ten times
    // slower than a loaded one, and cost nothing while the answer comes.
    template <class Condition> static bool Within(double seconds, Condition condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return condition();
    }
    // The window's events taken as the game's loop takes them, then a frame of one colour shown.
    void Frame(uint32_t colour) {
        plat::Message message;
        while (plat::PeekMessage(message) && plat::GetMessage(message))
            plat::DispatchMessage(message);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
        device_->Present(nullptr, nullptr, nullptr, nullptr);
    }
    // The window's size on the X server.
    void ServerSize(int& width, int& height) {
        XWindowAttributes attributes{};
        XSync(display_, 0);
        XGetWindowAttributes(display_, Window(xid_), &attributes);
        width = attributes.width;
        height = attributes.height;
    }
    // The colour the X server shows at a point of the window.
    uint32_t ServerPixel(int x, int y) {
        XSync(display_, 0);
        XImage* image = XGetImage(display_, Window(xid_), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    static constexpr int kAskedWidth = 972, kAskedHeight = 729;
    Display* display_ = nullptr;
    pid_t manager_ = -1;
    plat::WindowHandle window_ = 0;
    SDL_Window* sdl_ = nullptr;
    uint64_t xid_ = 0;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

TEST_F(WindowManagerSizeTest, ThePictureFillsTheWindowTheManagerKeptAfterFullScreen) {
    const int screenWidth = DisplayWidth(display_, DefaultScreen(display_));
    const int screenHeight = DisplayHeight(display_, DefaultScreen(display_));
    int width = 0, height = 0;
    plat::SetFullscreen(window_, true);
    ASSERT_TRUE(Within(60.0,
                       [&] {
                           Frame(0xFFFF0000);
                           ServerSize(width, height);
                           return width == screenWidth && height == screenHeight &&
                                  ServerPixel(width - 2, height - 2) == 0xFF0000;
                       }))
        << "full screen shows " << width << " x " << height;

    // Out of full screen, a window of the size the game asks for: the manager keeps the window as it is.
    plat::SetFullscreen(window_, false);
    plat::MoveWindow(window_, (screenWidth - kAskedWidth) / 2, (screenHeight - kAskedHeight) / 2, kAskedWidth,
                     kAskedHeight);
    uint32_t right = 0, bottom = 0, corner = 0;
    Within(60.0, [&] {
        Frame(0xFF0000FF);
        ServerSize(width, height);
        right = ServerPixel(width - 2, height / 2);
        bottom = ServerPixel(width / 2, height - 2);
        corner = ServerPixel(width - 2, height - 2);
        return right == 0x0000FF && bottom == 0x0000FF && corner == 0x0000FF;
    });
    EXPECT_EQ(width, screenWidth);
    EXPECT_EQ(height, screenHeight);
    EXPECT_EQ(right, 0x0000FFu) << "the right edge";
    EXPECT_EQ(bottom, 0x0000FFu) << "the bottom edge";
    EXPECT_EQ(corner, 0x0000FFu) << "the bottom right corner";
    EXPECT_EQ(ServerPixel(10, 10), 0x0000FFu);
}

} // namespace
