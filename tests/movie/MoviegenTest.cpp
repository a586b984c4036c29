// moviegen: its recipe, the same bytes on every run, and the demo's movies as the player reads them.
#include "MovieTestSupport.h"

#include "framework/cSingleton.h"
#include "movie/cMovieDecoder.h"
#include "movie/cMovieFrameTarget.h"
#include "movie/cTheoraStream.h"

#include <fstream>
#include <iterator>

namespace movietest {
namespace {

// If the file cannot be opened the stream fails and the vector comes back empty, which the caller
// catches with ASSERT_FALSE(bytes.empty()).
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first line is a comment and the second is blank, and both must be skipped. Movie "b" has
// only alpha and a trailing comment, so its audio rate comes out as 0.
TEST(MoviegenTest, RecipeLinesAndMistakes) {
    std::vector<MovieRecipe> movies;
    std::string error;
    ASSERT_TRUE(ParseMovieRecipes("# comment\n\nmovie a size=64x48 fps=10 seconds=1.5 audio=48000:2 tone=330\n"
                                  "movie b alpha=yes # silent\n",
                                  movies, error))
        << error;
    ASSERT_EQ(movies.size(), 2u);
    EXPECT_EQ(movies[0].width, 64);
    EXPECT_EQ(movies[0].audioRate, 48000);
    EXPECT_EQ(movies[0].audioChannels, 2);
    EXPECT_FLOAT_EQ(movies[0].seconds, 1.5f);
    EXPECT_TRUE(movies[1].alpha);
    EXPECT_EQ(movies[1].audioRate, 0);
    for (const char* bad : {"film a", "movie", "movie a size=65x48", "movie a fps=0", "movie a audio=44100",
                            "movie a alpha=maybe", "movie a colour=red"}) {
        movies.clear();
        EXPECT_FALSE(ParseMovieRecipes(bad, movies, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << bad;
    }
}

// EncodeMovie is called directly rather than through Encode, whose cache would return the same
// vector twice and prove nothing.
TEST(MoviegenTest, SameRecipeSameBytes) {
    std::vector<uint8_t> first, second;
    ASSERT_TRUE(EncodeMovie(SmallMovie(0.5f, 22050, 1), false, first));
    ASSERT_TRUE(EncodeMovie(SmallMovie(0.5f, 22050, 1), false, second));
    EXPECT_EQ(first, second);
}

// Singletons left over from earlier tests are destroyed first.
TEST(MoviegenTest, DemoMoviesPlayAsPlanned) {
    cSingleton::DestroyAll();
    struct Case {
        const char* name;
        bool sound;
        int frames;
    };
    // The expected frame counts follow from the 1/15 s steps: 60 frames take 4 s and 45 frames
    // take 3 s.
    for (const Case& c : {Case{"intro", true, 60}, Case{"ending", false, 45}, Case{"ending_alpha", false, 45}}) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = ReadFile(std::string(KARVEL_DEMO_DIR) + "/data/movies/" + c.name + ".ogv");
        ASSERT_FALSE(bytes.empty());
        EXPECT_LT(bytes.size(), 150000u);
        MemoryMovie movie(c.name, bytes);
        ASSERT_NE(movie.Stream(), nullptr);
        EXPECT_EQ(movie.Stream()->HasAudio(), c.sound);
        EXPECT_EQ(movie.Stream()->GetWidth(), 320);
        EXPECT_EQ(movie.Stream()->GetHeight(), 240);
        cSoundReadPosition position;
        movie.Stream()->GetStartPosition(position);
        cMovieFrameTarget target;
        // A frame a fifteenth of a second, from the middle of each frame's time.
        position.movieDecoder->SetClock(1.0 / 30.0);
        // Each pass decodes one frame and then moves the clock on by 1/15 s. The loop ends when
        // the stream stops running, and the 100-pass cap bounds it at about 6.7 s.
        for (int i = 0; i < 100 && movie.Stream()->IsRunning(position); ++i) {
            movie.Stream()->DecodeFrame(position, target);
            movie.Stream()->Advance(position, 1.0f / 15.0f);
        }
        EXPECT_EQ(position.movieDecoder->GetTheoraStream()->GetFrameCounter(), c.frames);
    }
}

} // namespace
} // namespace movietest
