// The program on a real X server (Xvfb), as it meets a desktop: its window destroyed under it, the X server gone,
// the window manager's close request, a second start while it runs, and the paths its start-up failures show.
// What was played before the end is read back by starting the game again.
#include "ChildProcess.h"
#include "GameFixture.h"

#include "sources/framework/cGameProfile.h"

#include <gmock/gmock.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Last: Xlib's macros clash with names of the test framework.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None
#undef Bool
#undef Status

namespace {

using namespace e2e;
using ::testing::HasSubstr;
using ::testing::Not;

// An X server of its own (1280 x 1024), optionally with a small window manager on it.
class XServer {
public:
    explicit XServer(bool windowManager) {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        server_ = fork();
        if (server_ == 0) {
            close(ends[0]);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, 1);
            dup2(devNull, 2);
            const std::string fd = std::to_string(ends[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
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
        display_ = XOpenDisplay(name_.c_str());
        if (display_ && windowManager)
            manager_ = std::make_unique<ChildProcess>(
                std::vector<std::string>{"matchbox-window-manager", "-use_titlebar", "yes"},
                Environment{{"DISPLAY", name_}});
    }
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

private:
    Window Find(Window from, const std::string& title) {
        char* name = nullptr;
        if (XFetchName(display_, from, &name) && name) {
            const bool match = title == name;
            XFree(name);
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

constexpr const char* kTitle = "Vesperhall Lodge";

class DesktopRunTest : public GameTest {
protected:
    // The program as a player starts it on the display: no video driver asked for, sound quiet for the test host.
    Environment OnDisplay(const XServer& x) const {
        return {{"DISPLAY", x.Name()},
                {"WAYLAND_DISPLAY", std::nullopt},
                {"SDL_VIDEODRIVER", std::nullopt},
                {"XDG_DATA_HOME", home_.Path().string()},
                {"LSAN_OPTIONS", "suppressions=" + LeakSuppressions()}};
    }
    // SDL's X11 start opens the session bus, whose library keeps a buffer for the process's life.
    std::string LeakSuppressions() const {
        const std::filesystem::path file = home_ / "x11.lsan.supp";
        if (!std::filesystem::exists(file))
            cTempFolder::Put(file, "leak:libdbus-1.so\n");
        return file.string();
    }
    std::unique_ptr<ChildProcess> Start(const Environment& environment,
                                        const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> argv{KARVEL_EXECUTABLE};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return std::make_unique<ChildProcess>(argv, environment, KARVEL_DEMO_DIR);
    }
    // The Garden is drawn: its sky fills the top of the picture.
    static bool GardenShown(XServer& x, Window window) {
        const uint32_t sky = x.Pixel(window, 512, 60);
        const int r = sky >> 16, g = (sky >> 8) & 0xFF, b = sky & 0xFF;
        return b > 200 && g > 150 && r < 200;
    }
    // Starts a new game in the Garden and opens the fountain's close-up with a click where it is drawn.
    void PlayInTheGarden(XServer& x, ChildProcess& game, Window& window) {
        ASSERT_TRUE(game.WaitFor([&] { return (window = x.Find(kTitle)) != 0; }, 60)) << game.Output();
        ASSERT_TRUE(game.WaitFor([&] { return GardenShown(x, window); }, 120)) << game.Output();
        XWindowAttributes attributes{};
        XGetWindowAttributes(x.Get(), window, &attributes);
        // The fountain, in the picture's 1024 x 768.
        const int fx = 816 * attributes.width / 1024, fy = 540 * attributes.height / 768;
        XWarpPointer(x.Get(), 0, window, 0, 0, 0, 0, fx, fy);
        XSync(x.Get(), 0);
        const std::string id = std::to_string(window);
        // The close-up covers the garden's sky. A click during the Garden's fade-in is not taken, so, as a person
        // does on a slow machine, the click is made again until the close-up opens.
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            ChildProcess click(
                {"xdotool", "mousemove", "--window", id, std::to_string(fx), std::to_string(fy), "click", "1"},
                {{"DISPLAY", x.Name()}});
            ASSERT_EQ(click.Wait(20), 0) << click.Output();
            opened = game.WaitFor([&] { return !GardenShown(x, window); }, 20);
        }
        ASSERT_TRUE(opened) << game.Output();
    }
    // Starts the game again in this process and reads what the profile kept.
    void ExpectTheGardenWithTheFountainOpenKept() {
        ASSERT_TRUE(StartServices());
        ASSERT_NE(currentGameProfile, nullptr);
        EXPECT_EQ(currentGameProfile->currentLocation, "location_2_3");
        const cLocationRecord* garden = currentGameProfile->FindRecord("location_2_3");
        ASSERT_NE(garden, nullptr);
        EXPECT_EQ(garden->openSublocation, "location_2_2_2");
    }
};

#define REQUIRE_X(x)                                                                                                   \
    if (!(x).Up())                                                                                                     \
    GTEST_SKIP() << "Xvfb does not start here"

TEST_F(DesktopRunTest, TheWindowDestroyedFromOutsideEndsTheGameAsANormalExitKeepingThePlay) {
    XServer x(false);
    REQUIRE_X(x);
    auto game = Start(OnDisplay(x), {"-location", "location_2_3"});
    Window window = 0;
    ASSERT_NO_FATAL_FAILURE(PlayInTheGarden(x, *game, window));
    XDestroyWindow(x.Get(), window);
    XSync(x.Get(), 0);
    EXPECT_EQ(game->Wait(60), 0) << game->Output();
    EXPECT_THAT(game->Output(), HasSubstr("The game window was destroyed from outside the game"));
    EXPECT_THAT(game->Output(), Not(HasSubstr("X Error of failed request")));
    ExpectTheGardenWithTheFountainOpenKept();
}

TEST_F(DesktopRunTest, TheXServerGoneSavesTheGameAndEndsWithOne) {
    XServer x(false);
    REQUIRE_X(x);
    auto game = Start(OnDisplay(x), {"-location", "location_2_3"});
    Window window = 0;
    ASSERT_NO_FATAL_FAILURE(PlayInTheGarden(x, *game, window));
    x.Stop();
    EXPECT_EQ(game->Wait(60), 1) << game->Output();
    EXPECT_THAT(game->Output(), HasSubstr("The connection to the X server was lost"));
    ExpectTheGardenWithTheFountainOpenKept();
}

TEST_F(DesktopRunTest, TheWindowManagersCloseRequestSavesAndEndsWithZero) {
    XServer x(true);
    REQUIRE_X(x);
    auto game = Start(OnDisplay(x), {"-location", "location_2_3"});
    Window window = 0;
    ASSERT_NO_FATAL_FAILURE(PlayInTheGarden(x, *game, window));
    // The request the title bar's close button makes: the manager passes it on as WM_DELETE_WINDOW.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(x.Get(), "_NET_CLOSE_WINDOW", 0);
    close.xclient.format = 32;
    close.xclient.data.l[0] = CurrentTime;
    close.xclient.data.l[1] = 2; // from a pager or a button the user pressed
    XSendEvent(x.Get(), DefaultRootWindow(x.Get()), 0, SubstructureRedirectMask | SubstructureNotifyMask, &close);
    XSync(x.Get(), 0);
    EXPECT_EQ(game->Wait(60), 0) << game->Output();
    ExpectTheGardenWithTheFountainOpenKept();
}

TEST_F(DesktopRunTest, ASecondStartSaysTheGameIsRunningAndEndsWithZero) {
    XServer x(true);
    REQUIRE_X(x);
    auto first = Start(OnDisplay(x));
    ASSERT_TRUE(first->WaitFor([&] { return x.Find(kTitle) != 0; }, 60)) << first->Output();
    auto second = Start(OnDisplay(x));
    EXPECT_EQ(second->Wait(60), 0) << second->Output();
    EXPECT_THAT(second->Output(), HasSubstr("The game is already running: its window is brought to the front"));
    EXPECT_TRUE(first->Running());
}

// The start-up failures a player meets show and log their paths with the system's separator.
TEST_F(DesktopRunTest, StartUpFailuresShowPathsWithTheSystemsSeparator) {
    XServer x(false);
    REQUIRE_X(x);
    const std::filesystem::path blocker = home_ / "blocker";
    cTempFolder::Put(blocker, "a file where the folder would go");
    const std::filesystem::path readOnly = home_ / "read_only";
    std::filesystem::create_directories(readOnly / "Tallowick" / "Vesperhall_CE");
    chmod((readOnly / "Tallowick" / "Vesperhall_CE").c_str(), 0555);
    const bool rootIgnoresModes = access((readOnly / "Tallowick" / "Vesperhall_CE").c_str(), W_OK) == 0;

    struct Case {
        const char* what;
        std::function<void(Environment&)> change;
        const char* says;
    };
    const Case cases[] = {
        {"a home where the settings folder cannot be made",
         [&](Environment& e) {
             e.push_back({"XDG_DATA_HOME", (blocker / "home").string()});
         },
         "Can not create profile folder: "},
        {"no display",
         [&](Environment& e) {
             e.push_back({"DISPLAY", std::nullopt});
         },
         "A display is needed"},
        {"a profile folder that cannot be written",
         [&](Environment& e) {
             e.push_back({"XDG_DATA_HOME", readOnly.string()});
         },
         "Tallowick/Vesperhall_CE"},
    };
    for (const Case& c : cases) {
        if (std::string(c.what) == "a profile folder that cannot be written" && rootIgnoresModes)
            continue; // the superuser writes anyway: nothing fails
        Environment environment = OnDisplay(x);
        c.change(environment);
        auto game = Start(environment);
        // The runs that start are ended by their window's close command, as the terminal's interrupt gives it.
        if (!game->WaitFor([&] { return !game->Running() || x.Find(kTitle) != 0; }, 60))
            ADD_FAILURE() << c.what << ": neither ended nor opened\n" << game->Output();
        if (game->Running()) {
            game->WaitFor([&] { return game->Output().find(c.says) != std::string::npos; }, 10);
            game->Signal(SIGINT);
        }
        game->Wait(60);
        EXPECT_THAT(game->Output(), HasSubstr(c.says)) << c.what;
        EXPECT_THAT(game->Output(), Not(HasSubstr("\\"))) << c.what;
    }
    chmod((readOnly / "Tallowick" / "Vesperhall_CE").c_str(), 0755);
}

} // namespace
