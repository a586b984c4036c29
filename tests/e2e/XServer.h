// An X server of its own (Xvfb, 1280 x 1024) for a program to meet a desktop on: optionally with a small window
// manager, and optionally without the core fonts the machine has, as on a machine where none are installed.
#pragma once

#include "ChildProcess.h"

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Last: Xlib's macros clash with names of the test framework.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None
#undef Bool
#undef Status

namespace e2e {

class XServer {
public:
    enum class Fonts {
        Machine, // the font path the server finds on this machine
        None,    // only the server's built-in cursor and "fixed"
    };

    explicit XServer(bool windowManager, Fonts fonts = Fonts::Machine) {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        // Made before the fork: the child only calls what is safe after it.
        const std::string fd = std::to_string(ends[1]);
        std::vector<const char*> argv{"Xvfb", "-displayfd",   fd.c_str(),  "-screen",
                                      "0",    "1280x1024x24", "-nolisten", "tcp"};
        if (fonts == Fonts::None) {
            argv.push_back("-fp");
            argv.push_back("built-ins");
        }
        argv.push_back(nullptr);
        server_ = fork();
        if (server_ == 0) {
            close(ends[0]);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, 1);
            dup2(devNull, 2);
            execvp(argv[0], const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        close(ends[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        char c;
        while (read(ends[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ends[0]);
        if (number.empty())
            return;
        name_ = ":" + number;
        // Windows come and go while the test looks at them: a request about one that is gone is no failure.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        display_ = XOpenDisplay(name_.c_str());
        if (display_ && windowManager)
            manager_ = std::make_unique<ChildProcess>(
                std::vector<std::string>{"matchbox-window-manager", "-use_titlebar", "yes"},
                Environment{{"DISPLAY", name_}});
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() {
        manager_.reset();
        Stop();
    }
    // Ends the server at once, as when the display goes away under its programs.
    void Stop() {
        // This side lets go first: Xlib ends a program whose connection breaks.
        if (display_)
            XCloseDisplay(display_);
        display_ = nullptr;
        if (server_ > 0) {
            kill(server_, SIGKILL);
            waitpid(server_, nullptr, 0);
            server_ = -1;
        }
    }
    bool Up() const { return display_ != nullptr; }
    const std::string& Name() const { return name_; }
    Display* Get() const { return display_; }

    // The top-level window with the title, however deep a window manager put it; 0 when there is none.
    Window Find(const std::string& title) { return Find(DefaultRootWindow(display_), title); }

    // The colour (0xRRGGBB) at a point of the game's 1024 x 768 picture, stretched over the window.
    uint32_t Pixel(Window window, int x, int y) {
        XWindowAttributes attributes{};
        XSync(display_, 0);
        if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
            return 0;
        XImage* image = XGetImage(display_, window, x * attributes.width / 1024, y * attributes.height / 768, 1, 1,
                                  AllPlanes, ZPixmap);
        if (!image)
            return 0;
        const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    // Clicks the left button at a point of the window, as the pointer does; false when the click could not be made.
    bool Click(Window window, int x, int y) {
        ChildProcess click({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x),
                            std::to_string(y), "click", "1"},
                           {{"DISPLAY", name_}});
        return click.Wait(60) == 0;
    }

private:
    Window Find(Window from, const std::string& title) {
        // The name's bytes, whatever its type: a UTF-8 program names its windows in UTF8_STRING.
        XTextProperty name{};
        if (XGetWMName(display_, from, &name) && name.value) {
            const bool match = title == std::string(reinterpret_cast<const char*>(name.value), name.nitems);
            XFree(name.value);
            if (match)
                return from;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(display_, from, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i)
                found = Find(children[i], title);
            if (children)
                XFree(children);
        }
        return found;
    }

    pid_t server_ = -1;
    std::string name_;
    Display* display_ = nullptr;
    std::unique_ptr<ChildProcess> manager_;
};

#define REQUIRE_X(x)                                                                                                   \
    if (!(x).Up())                                                                                                     \
    GTEST_SKIP() << "Xvfb does not start here"

} // namespace e2e
