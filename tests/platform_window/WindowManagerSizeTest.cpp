// The game's window under a window manager that keeps it at the size of the screen (matchbox, on the X server of
// the test): the window leaves full screen and asks for a smaller size, the manager keeps it whole, and the picture
// fills the window the game got, with nothing of the full-screen frame left at its right and bottom edges.
// Its title bar shown, the manager keeps the window at another shape than the picture's: the picture keeps its own.
// Skipped without an X display or without matchbox-window-manager.
#include "platform/d3d9/d3d9.h"
#include "platform/window/Messages.h"
#include "platform/window/SdlPump.h"
#include "platform/window/Window.h"
#include "platform/window/XDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>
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
#include <tuple>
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
        ASSERT_NO_FATAL_FAILURE(StartManager(false));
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
        StopManager();
        if (display_)
            XCloseDisplay(display_);
    }

    // The manager, with or without its title bar; it runs once it has said so on the root window.
    void StartManager(bool titleBar) {
        manager_ = fork();
        if (manager_ == 0) {
            execlp("matchbox-window-manager", "matchbox-window-manager", "-use_titlebar", titleBar ? "yes" : "no",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(manager_, 0);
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
    }
    void StopManager() {
        if (manager_ > 0) {
            kill(manager_, SIGTERM);
            waitpid(manager_, nullptr, 0);
        }
        manager_ = -1;
        if (!display_)
            return;
        // Gone from the root window, so the next one's word is its own.
        XDeleteProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", 0));
        XSync(display_, 0);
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

    // The device's picture made anew at another size, as a change of the display mode does.
    void ResetDevice(int width, int height) {
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = UINT(width);
        pp.BackBufferHeight = UINT(height);
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.SwapEffect = D3DSWAPEFFECT_FLIP;
        pp.Windowed = TRUE;
        pp.hDeviceWindow = sdl_;
        ASSERT_EQ(D3D_OK, device_->Reset(&pp));
    }
    // A size the window system tells of the window, as it comes through SDL's event queue.
    void Tell(int width, int height) {
        XEvent x{};
        x.xconfigure.type = ConfigureNotify;
        x.xconfigure.window = Window(xid_);
        x.xconfigure.width = width;
        x.xconfigure.height = height;
        x.xconfigure.serial = static_cast<unsigned long>(plat::NextXRequest(sdl_));
        SDL_SysWMmsg message{};
        SDL_VERSION(&message.version);
        message.subsystem = SDL_SYSWM_X11;
        message.msg.x11.event = x;
        SDL_Event event{};
        event.type = SDL_SYSWMEVENT;
        event.syswm.msg = &message;
        plat::FollowWindowSystemSize(event);
    }

    // Asked for a size as the options ask it: the window hidden while the device changes its size, then shown; the
    // frame shown once the manager placed the window.
    void Ask(int width, int height, uint32_t colour) {
        plat::ShowWindow(window_, plat::kShowHide);
        ResetDevice(width, height);
        plat::SetWindowStyle(window_, plat::kStylePopup | plat::kStyleBorder | plat::kStyleCaption);
        plat::MoveWindow(window_, (1024 - width) / 2, (768 - height) / 2, width, height);
        plat::ShowWindow(window_, plat::kShow);
        Within(60.0, [&] {
            Frame(colour);
            int w = 0, h = 0;
            ServerSize(w, h);
            return ServerPixel(w / 2, h / 2) == (colour & 0xFFFFFF);
        });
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

// What the window system tells of a size the window no longer has (a manager may first tell the old size while it
// places the window anew) is passed over: followed, it asked the manager for that size again, the manager answered
// with the size it had settled on, and the two took turns for ever. The size the window has is followed.
TEST_F(WindowManagerSizeTest, OnlyTheSizeTheWindowHasNowIsFollowed) {
    int width = 0, height = 0;
    ASSERT_TRUE(Within(60.0, [&] {
        Frame(0xFF00FF00);
        ServerSize(width, height);
        return width > 0 && height > 0;
    }));
    // SDL is left holding a size the manager did not give (the manager's answer stays in the queue: the sizes below
    // are told by hand).
    SDL_SetWindowSize(sdl_, kAskedWidth, kAskedHeight);
    ServerSize(width, height);
    ASSERT_NE(width, kAskedWidth) << "the manager gave the size asked: nothing to follow";
    int sdlWidth = 0, sdlHeight = 0;
    SDL_GetWindowSize(sdl_, &sdlWidth, &sdlHeight);
    ASSERT_EQ(sdlWidth, kAskedWidth);

    // Old news: neither SDL nor the server takes it.
    Tell(640, 480);
    SDL_GetWindowSize(sdl_, &sdlWidth, &sdlHeight);
    EXPECT_EQ(sdlWidth, kAskedWidth);
    EXPECT_EQ(sdlHeight, kAskedHeight);
    int nowWidth = 0, nowHeight = 0;
    ServerSize(nowWidth, nowHeight);
    EXPECT_EQ(nowWidth, width);
    EXPECT_EQ(nowHeight, height);

    // The size the window has: SDL takes it, and the picture fills it.
    Tell(width, height);
    SDL_GetWindowSize(sdl_, &sdlWidth, &sdlHeight);
    EXPECT_EQ(sdlWidth, width);
    EXPECT_EQ(sdlHeight, height);
}

// The manager frames the window with a title bar and keeps it at the screen's size less the frame, whatever size the
// game asks for (the low quality's 800 x 600, asked as the options ask it: the window hidden while the device
// changes its size, then shown): the 800 x 600 picture keeps its shape in the wider window, with black bars at its
// sides, and asked back for its own size the window shows the picture so again at once.
// The manager frames the window with a title bar and keeps it at the screen's size less the frame, whatever size the
// game asks for (the low quality's 800 x 600, or the window mode's 972 x 729): the picture keeps its shape in the wider
// window, with black bars at its sides, and asked back for its own size the window shows the picture so again at once.
TEST_F(WindowManagerSizeTest, ThePictureKeepsItsShapeInTheFramedWindowTheManagerGives) {
    StopManager();
    ASSERT_NO_FATAL_FAILURE(StartManager(true));
    for (const auto& [width, height, colour] :
         {std::tuple{800, 600, 0xFF0000FFu}, std::tuple{kAskedWidth, kAskedHeight, 0xFFFF0000u}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        Ask(width, height, colour);
        int w = 0, h = 0;
        ServerSize(w, h);
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        // The picture's shape, as large as the window's height allows, centred.
        const int shown = (h * width + height / 2) / height, bar = (w - shown) / 2;
        ASSERT_LT(shown, w) << "the window has the picture's shape: no bars to see";
        EXPECT_EQ(ServerPixel(w / 2, h / 2), colour & 0xFFFFFF);
        EXPECT_EQ(ServerPixel(bar + 2, h / 2), colour & 0xFFFFFF) << "the picture's left edge";
        EXPECT_EQ(ServerPixel(w - bar - 3, h / 2), colour & 0xFFFFFF) << "the picture's right edge";
        if (bar >= 2) {
            EXPECT_EQ(ServerPixel(bar / 2, h / 2), 0x000000u) << "the left bar";
            EXPECT_EQ(ServerPixel(w - 1 - bar / 2, h / 2), 0x000000u) << "the right bar";
        }
        // The pointer is read in the picture: the middle of the window is the middle of the picture.
        const plat::Point middle = plat::WindowToClient(window_, {w / 2, h / 2});
        EXPECT_NEAR(middle.x, width / 2, 2);
        EXPECT_NEAR(middle.y, height / 2, 2);
    }
}

} // namespace
