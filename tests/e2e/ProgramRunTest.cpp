// The program run as a player runs it, in a process of its own: the timing run of scene loads, the start-up
// failures a player can meet, the end by the window's close command, and the settings kept when the process is
// ended from outside the game.
#include "ChildProcess.h"
#include "GameFixture.h"

#include "framework/cSettings.h"

#include <gmock/gmock.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using namespace e2e;
using ::testing::HasSubstr;

constexpr double kLongestRun = 120.0;

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs the program in the folder with the environment changes; with signalAfter > 0 the process gets SIGTERM once
// the file to wait for exists and that many seconds have passed. A program that should have ended but runs on
// (unseen, say) is killed rather than waited for forever.
RunResult RunProgram(const std::vector<std::string>& arguments, const std::string& folder,
                     const Environment& environment, const std::filesystem::path& waitFor = {},
                     double signalAfter = 0.0) {
    std::vector<std::string> argv{KARVEL_EXECUTABLE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess program(argv, environment, folder);
    if (signalAfter > 0.0 &&
        program.WaitFor([&] { return !program.Running() || std::filesystem::exists(waitFor); }, kLongestRun) &&
        !program.WaitFor([&] { return !program.Running(); }, signalAfter))
        program.Signal(SIGTERM);
    const int exitCode = program.Wait(kLongestRun);
    return {exitCode, program.Output()};
}

class ProgramRunTest : public ::testing::Test {
protected:
    std::filesystem::path SettingsFile() const { return home_ / "Tallowick" / "Vesperhall_CE" / "Vesperhall_CE.xml"; }
    Environment Headless() const {
        return {{"XDG_DATA_HOME", home_.Path().string()}, {"SDL_VIDEODRIVER", "offscreen"}};
    }
    cTempFolder home_{"karvel_run"};
};

TEST_F(ProgramRunTest, TheTimingRunLogsTheNineScenesInOrderThenTheTotalAndEndsWithZero) {
    const RunResult run = RunProgram({"-test_load"}, KARVEL_DEMO_DIR, Headless());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    size_t at = 0;
    for (const char* scene : {"mainmenu", "gamepanel", "location_1_1", "location_2_2_1", "location_2_2_2",
                              "location_2_3", "location_3_2", "location_4_2", "location_4_1"}) {
        const size_t found = run.output.find(std::string(scene) + " total: ", at);
        ASSERT_NE(found, std::string::npos) << scene << "\n" << run.output;
        at = found;
    }
    const size_t total = run.output.find("total time ", at);
    ASSERT_NE(total, std::string::npos) << run.output;
    // The figures of the run, for whoever reads the test's output.
    RecordProperty("timing", run.output.substr(run.output.find("mainmenu total: ")));
    std::printf("%s\n", run.output.substr(run.output.find("mainmenu total: ")).c_str());
    EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "nothing is saved";
}

TEST_F(ProgramRunTest, WithoutADisplayTheProgramSaysSoAndEndsWithOneKeepingTheSettings) {
    // As from a text console: no display, and no video driver asked for.
    const std::string settings =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><config><item id=\"music_volume\" "
        "value=\"0.5\"/><item id=\"video.window\" value=\"true\"/></config></config>\n";
    std::filesystem::create_directories(SettingsFile().parent_path());
    cTempFolder::Put(SettingsFile(), settings);
    auto environment = Headless();
    environment.push_back({"SDL_VIDEODRIVER", std::nullopt});
    environment.push_back({"DISPLAY", std::nullopt});
    environment.push_back({"WAYLAND_DISPLAY", std::nullopt});
    const RunResult run = RunProgram({}, KARVEL_DEMO_DIR, environment);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("A display is needed"));
    EXPECT_EQ(cTempFolder::Get(SettingsFile()), settings);
}

TEST_F(ProgramRunTest, ASettingsFolderThatCannotBeMadeIsToldAndEndsWithOne) {
    cTempFolder::Put(home_ / "blocker", "a file where the folder would go");
    auto environment = Headless();
    const std::string blocked = (home_ / "blocker" / "home").string();
    environment.push_back({"XDG_DATA_HOME", blocked});
    const RunResult run = RunProgram({}, KARVEL_DEMO_DIR, environment);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_THAT(run.output, HasSubstr("Can not create profile folder"));
}

TEST_F(ProgramRunTest, ClosingTheWindowQuitsSavingTheSettingsWithZero) {
    // The terminal's interrupt reaches the window as its close command. No display, but the driver that shows
    // nothing asked for by name: the game runs.
    auto environment = Headless();
    environment.push_back({"DISPLAY", std::nullopt});
    environment.push_back({"WAYLAND_DISPLAY", std::nullopt});
    const RunResult run = RunProgram({}, KARVEL_DEMO_DIR, environment, SettingsFile().parent_path(), 3.0);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
}

class EndedFromOutsideTest : public GameTest {};

TEST_F(EndedFromOutsideTest, AnExitWhileTheGameRunsSavesTheSettingsAndEndsAtOnce) {
    // As the X library ends the process when its connection is lost; the services are not taken down, since that
    // would need the lost display.
    EXPECT_EXIT(
        {
            StartGame();
            cSettings::Instance()->SetTextValue("music_volume", "0.25");
            std::exit(3);
        },
        ::testing::ExitedWithCode(1), "");
    const std::string settings = cTempFolder::Get(home_ / "Tallowick" / "Vesperhall_CE" / "Vesperhall_CE.xml");
    EXPECT_THAT(settings, HasSubstr("0.25"));
}

} // namespace
