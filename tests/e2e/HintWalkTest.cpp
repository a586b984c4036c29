// The demo finished by the hint alone: from a fresh first start, and from each point where the playthrough's story
// may be saved (the game it saved there, continued from the main menu), a player who only follows the hint reaches
// the end of the main game and of the bonus chapter. Each case prints its wall time.
#include "HintWalk.h"
#include "QuitAndContinue.h"
#include "SaveAnywhere.h"
#include "playthrough/HelpQuestion.h"
#include "playthrough/Opening.h"

#include "platform/Random.h"

#include <chrono>
#include <cstdio>

namespace {

using namespace e2e;

class HintWalkTest : public PlayHarness {
protected:
    void SetUp() override {
        PlayHarness::SetUp();
        start_ = std::chrono::steady_clock::now();
    }
    void TearDown() override {
        PlayHarness::TearDown();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        std::fprintf(stderr, "hint walk: %s took %.0f s of wall time\n",
                     ::testing::UnitTest::GetInstance()->current_test_info()->name(), seconds);
    }
    std::chrono::steady_clock::time_point start_;
};

TEST_F(HintWalkTest, FromTheFirstStartToTheEndOfTheBonusChapter) {
    ASSERT_NO_FATAL_FAILURE(PlayOpening(*this));
    ASSERT_NO_FATAL_FAILURE(AnswerTheHelpQuestion(*this));
    HintWalk walk(*this, "from the first start");
    walk.ToTheEnd();
    std::fprintf(stderr, "hint walk: %d hints from the first start\n", walk.Hints());
}

// A save point of the playthrough: its name, and whether the story stood at the main menu there (no location to
// continue in).
struct SavePoint {
    const char* name;
    bool atTheMenu = false;
};

// The game the playthrough saved at the point (it keeps each, see SaveAnywhere.h) continued as a player continues
// it: a new run through its logos to the main menu, and its start button; at a point where the story stood at the
// main menu, the menu itself. Starting from the kept game rather than playing the story up to the point again
// leaves each walk only its own part of the story to play.
class HintWalkFromSavePoint : public HintWalkTest, public ::testing::WithParamInterface<SavePoint> {
protected:
    void ContinueTheKeptGame() {
        ASSERT_NO_FATAL_FAILURE(RestoreStoryPoint(*this, GetParam().name));
        if (GetParam().atTheMenu) {
            ASSERT_NO_FATAL_FAILURE(StartToTheMainMenu(*this));
            Run(1.5f);
        } else {
            ASSERT_NO_FATAL_FAILURE(ContinueFromTheMainMenu(*this, ""));
        }
    }
};

TEST_P(HintWalkFromSavePoint, ToTheEndOfTheBonusChapter) {
    const std::string point = GetParam().name;
    ASSERT_NO_FATAL_FAILURE(ContinueTheKeptGame());
    // The walk's own choices do not depend on what the random generator did before the save.
    plat::SeedRand(13);
    HintWalk walk(*this, "from " + point);
    walk.ToTheEnd();
    std::fprintf(stderr, "hint walk: %d hints from \"%s\"\n", walk.Hints(), point.c_str());
}

void PrintTo(const SavePoint& point, std::ostream* out) {
    *out << point.name;
}

// The save point's number names the case.
std::string PointName(const ::testing::TestParamInfo<SavePoint>& info) {
    std::string name;
    for (const char* c = info.param.name; *c && *c != ':'; ++c)
        name += *c;
    return "Point" + name;
}

INSTANTIATE_TEST_SUITE_P(
    , HintWalkFromSavePoint,
    ::testing::Values(SavePoint{"8: the Hall after its intro"}, SavePoint{"15: the first key found"},
                      SavePoint{"17: the wrong-item remark"}, SavePoint{"18: the desk open"},
                      SavePoint{"21: the doll house"}, SavePoint{"23: the Study"}, SavePoint{"24: the clowns open"},
                      SavePoint{"25: the cabinet open"}, SavePoint{"26: the Workshop after the lock room"},
                      SavePoint{"28: the Workshop continued"}, SavePoint{"33: the Tower after the stones"},
                      SavePoint{"34: the menu after the ending", true}, SavePoint{"38: the Observatory"}),
    PointName);

} // namespace
