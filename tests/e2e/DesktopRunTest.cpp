// The program on a real X server (Xvfb), as it meets a desktop: its window destroyed under it, the X server gone,
// the window manager's close request, a second start while it runs, and its start-up failures in their boxes.
// What was played before the end is read back by starting the game again.
#include "ChildProcess.h"
#include "GameFixture.h"
#include "SystemMessageBox.h"
#include "XServer.h"

#include "sources/framework/cGameProfile.h"

#include <gmock/gmock.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// After the test framework: Xlib's macros clash with its names.
#include <X11/Xatom.h>

namespace {

using namespace e2e;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kTitle = "Vesperhall Lodge";

class DesktopRunTest : public GameTest {
protected:
    // The program as a player starts it on the display: no video driver asked for, sound quiet for the test host.
    Environment OnDisplay(const XServer& x) const {
        return {{"DISPLAY", x.Name()},
                {"WAYLAND_DISPLAY", std::nullopt},
                {"SDL_VIDEODRIVER", std::nullopt},
                {"XDG_DATA_HOME", home_.Path().string()},
                {"PATH", SystemMessageBox::SearchPath()},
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
        // The close-up covers the garden's sky. A click during the Garden's fade-in is not taken, so, as a person
        // does on a slow machine, the click is made again until the close-up opens.
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            ASSERT_TRUE(x.Click(window, fx, fy));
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

// Every file under the folder with its bytes and its time of change.
std::map<std::string, std::string> Files(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) {
            std::ostringstream what;
            what << entry.last_write_time().time_since_epoch().count() << " " << cTempFolder::Get(entry.path());
            files[entry.path().string()] = what.str();
        }
    return files;
}

TEST_F(DesktopRunTest, ASecondStartSaysTheGameIsRunningAndEndsWithZeroWritingNothing) {
    XServer x(true);
    REQUIRE_X(x);
    const std::filesystem::path folder = home_ / "Tallowick" / "Vesperhall_CE";
    std::filesystem::create_directories(folder);
    cTempFolder::Put(folder / "Vesperhall_CE.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><config>"
                                                   "<item id=\"music_volume\" value=\"0.5\"/></config></config>\n");
    auto first = Start(OnDisplay(x));
    ASSERT_TRUE(first->WaitFor([&] { return x.Find(kTitle) != 0; }, 60)) << first->Output();
    // The running game's files are its own until it ends.
    const auto before = Files(folder);
    auto second = Start(OnDisplay(x));
    EXPECT_EQ(second->Wait(60), 0) << second->Output();
    EXPECT_THAT(second->Output(), HasSubstr("The game is already running: its window is brought to the front"));
    EXPECT_EQ(Files(folder), before);
    EXPECT_TRUE(first->Running());
}

// The start-up failures a player meets. Where a box can open it is found on the display, read and answered with
// its OK, as a person does; where none can (no font for it, or no display), the line on stderr is all there is.
// Either way the line is out before the box waits, paths carry the system's separator, and the game ends with its
// status. Each failure on a display meets both: the display as this machine has it, and one without fonts.
TEST_F(DesktopRunTest, StartUpFailuresAreShownReadAndAnsweredThenTheGameEnds) {
    XServer x(false);
    REQUIRE_X(x);
    XServer bare(false, XServer::Fonts::None);
    REQUIRE_X(bare);
    ASSERT_FALSE(SystemMessageBox::CanOpen(bare));
    if (!SystemMessageBox::CanOpen(x))
        std::printf("No X core font for the system's message box here (scripts/deps installs one): the box is not "
                    "met, only its stderr line.\n");

    const std::filesystem::path blocker = home_ / "blocker";
    cTempFolder::Put(blocker, "a file where the folder would go");
    struct Case {
        const char* what;
        std::function<void(Environment&)> change;
        const char* caption;
        std::string line;
        bool display;
    };
    const Case cases[] = {
        {"a home where the settings folder cannot be made",
         [&](Environment& e) {
             e.push_back({"XDG_DATA_HOME", (blocker / "home").string()});
         },
         "Error", "Can not create profile folder: " + (blocker / "home" / "Tallowick" / "Vesperhall_CE").string(),
         true},
        {"no display",
         [&](Environment& e) {
             e.push_back({"DISPLAY", std::nullopt});
         },
         kTitle,
         "The game window could not be opened. A display is needed: is DISPLAY (or WAYLAND_DISPLAY) set to a running "
         "one?",
         false},
    };
    for (const Case& c : cases)
        for (XServer* server : {&x, &bare}) {
            if (!c.display && server == &bare)
                continue;
            const std::string what = std::string(c.what) + (server == &bare ? ", a display without fonts" : "");
            Environment environment = OnDisplay(*server);
            c.change(environment);
            auto game = Start(environment);
            if (c.display && SystemMessageBox::CanOpen(*server)) {
                SystemMessageBox box(*server, c.caption);
                ASSERT_TRUE(box.WaitShown(*game, 60)) << what << "\n" << game->Output();
                EXPECT_THAT(game->Output(), HasSubstr(c.line)) << what << ": the line is out while the box waits";
                EXPECT_TRUE(box.Shows(*game, c.line)) << what;
                EXPECT_TRUE(box.Click(*game, "OK")) << what;
            }
            EXPECT_EQ(game->Wait(60), 1) << what << "\n" << game->Output();
            EXPECT_THAT(game->Output(), HasSubstr(c.line)) << what;
            EXPECT_THAT(game->Output(), Not(HasSubstr("\\"))) << what;
        }
}

// A profile folder the game cannot write is named in its log with the system's separator.
TEST_F(DesktopRunTest, AProfileFolderThatCannotBeWrittenIsNamedWithTheSystemsSeparator) {
    const std::filesystem::path readOnly = home_ / "read_only";
    std::filesystem::create_directories(readOnly / "Tallowick" / "Vesperhall_CE");
    chmod((readOnly / "Tallowick" / "Vesperhall_CE").c_str(), 0555);
    if (access((readOnly / "Tallowick" / "Vesperhall_CE").c_str(), W_OK) == 0)
        GTEST_SKIP() << "the superuser writes anyway: nothing fails";
    XServer x(false);
    REQUIRE_X(x);
    Environment environment = OnDisplay(x);
    environment.push_back({"XDG_DATA_HOME", readOnly.string()});
    auto game = Start(environment);
    // A run that starts is ended by its window's close command, as the terminal's interrupt gives it.
    EXPECT_TRUE(game->WaitFor([&] { return !game->Running() || x.Find(kTitle) != 0; }, 60)) << game->Output();
    if (game->Running()) {
        game->WaitFor([&] { return game->Output().find("Tallowick/Vesperhall_CE") != std::string::npos; }, 60);
        game->Signal(SIGINT);
    }
    game->Wait(60);
    EXPECT_THAT(game->Output(), HasSubstr("Tallowick/Vesperhall_CE"));
    EXPECT_THAT(game->Output(), Not(HasSubstr("\\")));
    chmod((readOnly / "Tallowick" / "Vesperhall_CE").c_str(), 0755);
}

} // namespace
