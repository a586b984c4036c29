// Movies end on their own whatever the sound device does. In the game: the Hall's intro in the movie form as a
// player meets it, then the silent ending (with its alpha companion) and the intro in the bonus movie window, each
// over within its length and a second of the game's frame time, its form then closing; through OpenAL Soft's null
// driver here, and through its wave driver and with no sound device at all in runs of this program of their own
// (OpenAL picks its driver once a process). And the real program playing the intro under each of the three, whose
// movie ends by itself and which then quits cleanly when its window is closed.
#include "ChildProcess.h"
#include "PlayHarness.h"

#include "sources/bonus/cExtraMovieForm.h"
#include "sources/framework/cMovieForm.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

using namespace e2e;

// The demo's movies, in seconds.
constexpr float kIntroLength = 4.0f;
constexpr float kEndingLength = 3.0f;

class MovieWithoutSoundTest : public PlayHarness {
protected:
    // The drivers themselves are under test here, each playing in real time as a player's would.
    MovieWithoutSoundTest() { realSoundDriver = true; }
    static bool Showing(const cGameForm* form) {
        return form->GetState() == cGameForm::kAppear || form->GetState() == cGameForm::kWorking;
    }
    // Seconds of frames from now, while the form shows its movie, until it starts to close; then the form closes.
    float PlayToTheEnd(cGameForm* form, float length) {
        float shown = 0.0f;
        while (Showing(form) && shown < length + 5.0f && Frame())
            shown += kStep;
        EXPECT_TRUE(RunUntil(
            "the movie's form closes",
            [&] { return form->GetState() == cGameForm::kClosed || form->GetState() == cGameForm::kIdle; }, 120));
        return shown;
    }
};

TEST_F(MovieWithoutSoundTest, EachMovieEndsOnItsOwnAndItsFormCloses) {
    ASSERT_TRUE(StartUp("-location location_1_1"));
    cMovieForm* movieForm = nullptr;
    ASSERT_TRUE(RunUntil(
        "the intro starts",
        [&] {
            movieForm = currentLocationForm ? currentLocationForm->movieForm : nullptr;
            return movieForm && Showing(movieForm);
        },
        60 * 60));
    EXPECT_LE(PlayToTheEnd(movieForm, kIntroLength), kIntroLength + 1.0f) << "the Hall's intro";

    // The bonus movie window as the video gallery opens it, over the Hall.
    struct Case {
        const char* movie;
        float length;
    };
    for (const Case& c : {Case{"ending", kEndingLength}, Case{"intro", kIntroLength}}) {
        auto* window = new cExtraMovieForm("movie_form", cSceneManager::Instance()->GetDefaultCamera());
        window->SetMovie(c.movie);
        window->Show();
        ASSERT_TRUE(Showing(window)) << c.movie;
        EXPECT_LE(PlayToTheEnd(window, c.length), c.length + 1.0f) << "the bonus window's " << c.movie;
        window->DeleteLater();
        Frame();
    }
}

// A run of a program of its own, with the environment changes, its output read line by line with the second each
// line came, ended with SIGTERM once a line holds the text to wait for (or after the time limit).
struct ProgramRun {
    int exitCode = -1;
    std::vector<std::pair<double, std::string>> lines;
    std::string output;
    // The second the first line holding the text came; negative when none did.
    double When(const std::string& text) const {
        for (const auto& [t, line] : lines)
            if (line.find(text) != std::string::npos)
                return t;
        return -1.0;
    }
};

ProgramRun RunAndWatch(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                       const Environment& environment, const std::string& endAfter, double limit) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess child(argv, environment, folder);
    child.WaitFor([&] { return !child.Running() || (!endAfter.empty() && child.When(endAfter) >= 0.0); }, limit);
    child.Signal(SIGTERM); // when it still runs
    const int exitCode = child.Wait(120);
    return {exitCode, child.Lines(), child.Output()};
}

// The sound setups a player may have besides the null driver of the test's own environment: OpenAL Soft writing
// to a wave file, and no device at all (a driver list that names none OpenAL has).
struct SoundSetup {
    const char* what;
    Environment environment;
    const char* logged; // a line that shows the setup took effect, or null
};

class MovieSoundSetupsTest : public ::testing::Test {
protected:
    std::vector<SoundSetup> Setups() {
        cTempFolder::Put(folder_ / "alsoft.conf", "[general]\ndrivers = wave\n[wave]\nfile = " + Wave() + "\n");
        conf_ = (folder_ / "alsoft.conf").string();
        return {{"the null driver", {{"ALSOFT_DRIVERS", "null"}, {"ALSOFT_CONF", std::nullopt}}, nullptr},
                {"the wave driver", {{"ALSOFT_DRIVERS", std::nullopt}, {"ALSOFT_CONF", conf_}}, nullptr},
                {"no sound device",
                 {{"ALSOFT_DRIVERS", "no_such_driver"}, {"ALSOFT_CONF", std::nullopt}},
                 "Unable Initialize sound device"}};
    }
    std::string Wave() const { return (folder_ / "played.wav").string(); }
    bool WaveWritten() const {
        std::error_code error;
        return std::filesystem::file_size(Wave(), error) > 44 && !error;
    }

    cTempFolder folder_{"karvel_movie_sound"};
    std::string conf_;
};

// The in-game movies of the first test, once through each setup (the null driver's run is the test itself).
TEST_F(MovieSoundSetupsTest, TheGamesMoviesEndThroughTheWaveDriverAndWithoutADevice) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (const SoundSetup& setup : Setups()) {
        if (std::string(setup.what) == "the null driver")
            continue;
        std::filesystem::remove(Wave());
        const ProgramRun run =
            RunAndWatch(self, {"--gtest_filter=MovieWithoutSoundTest.EachMovieEndsOnItsOwnAndItsFormCloses"},
                        std::filesystem::current_path().string(), setup.environment, "", 600.0);
        EXPECT_EQ(run.exitCode, 0) << setup.what << "\n" << run.output;
        EXPECT_GE(run.When("[  PASSED  ] 1 test"), 0.0) << setup.what;
        if (setup.logged)
            EXPECT_GE(run.When(setup.logged), 0.0) << setup.what;
        else
            EXPECT_TRUE(WaveWritten()) << setup.what;
    }
}

// The real program plays the intro (the movie screen's own) under each setup: the movie ends by itself, at its
// length of movie time, and the program quits cleanly when its window is closed. Without a sound device the movie's
// clock is the game's frame time, which runs at most 0.1 s a frame, so the end comes within a frame of the length
// (on a machine slower than ten frames a second the game's time lags the real one by design).
// Where a device plays the sound, the picture keeps to it (MoviePlayerTest shows that on steps of its own): the
// movie time never runs ahead of the real time, and the end comes at the first frame after the sound has played the
// length, which on a slow machine may be a second or more later. The real seconds are recorded; the bound on them
// only catches a movie that stalls, with room for a machine ten times slower than a loaded one of two cores (where
// the intro ends about 1.5 s after its length).
TEST_F(MovieSoundSetupsTest, TheRealProgramsMovieEndsAndTheProgramQuits) {
    constexpr double kStalled = kIntroLength + 60.0;
    cTempFolder home("karvel_movie_home");
    for (const SoundSetup& setup : Setups()) {
        std::filesystem::remove(Wave());
        auto environment = setup.environment;
        environment.push_back({"XDG_DATA_HOME", home.Path().string()});
        environment.push_back({"SDL_VIDEODRIVER", "offscreen"});
        const ProgramRun run = RunAndWatch(KARVEL_EXECUTABLE, {"-form", "movie_screen", "-play", "movie_play"},
                                           KARVEL_DEMO_DIR, environment, "Movie \"intro\" ends at", 600.0);
        EXPECT_EQ(run.exitCode, 0) << setup.what << "\n" << run.output;
        const double starts = run.When("Movie \"intro\" starts");
        const double ends = run.When("Movie \"intro\" ends at");
        ASSERT_GE(starts, 0.0) << setup.what << "\n" << run.output;
        ASSERT_GE(ends, 0.0) << setup.what << " never ended\n" << run.output;
        float movieTime = 0.0f;
        for (const auto& [t, line] : run.lines)
            if (const size_t at = line.find("Movie \"intro\" ends at "); at != std::string::npos)
                movieTime = std::stof(line.substr(at + 22));
        EXPECT_GE(movieTime, kIntroLength) << setup.what;
        if (!setup.logged) {
            EXPECT_LE(movieTime, ends - starts + 0.5) << setup.what << ": the movie ran ahead of the real time";
            EXPECT_LE(ends - starts, kStalled) << setup.what << ": the movie stalled";
        } else {
            EXPECT_LE(movieTime, kIntroLength + 1.0f) << setup.what;
            EXPECT_GE(run.When(setup.logged), 0.0) << setup.what;
        }
        RecordProperty(std::string("real seconds, ") + setup.what, std::to_string(ends - starts));
        std::printf("%s: the intro ended at %.2f s of movie time, %.2f s of real time after it started\n", setup.what,
                    movieTime, ends - starts);
    }
}

} // namespace
