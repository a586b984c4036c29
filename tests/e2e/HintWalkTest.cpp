// The demo finished by the hint alone: from a fresh first start, and from each point where the playthrough's story
// may be saved (quit there by the window's close and continued from the main menu), a player who only follows the
// hint reaches the end of the main game and of the bonus chapter. Each case prints its wall time.
#include "HintWalk.h"
#include "QuitAndContinue.h"
#include "playthrough/Cellar.h"
#include "playthrough/Ending.h"
#include "playthrough/GardenTower.h"
#include "playthrough/HallAfterTheCellar.h"
#include "playthrough/HelpQuestion.h"
#include "playthrough/HouseStudyWorkshop.h"
#include "playthrough/MenuRoundTrip.h"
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

// Thrown once the walk from the wanted point is over: the story's chapters stop there.
struct WalkedFromThePoint {};

// The playthrough's story up to its last chapter, calling back at each point where it may be saved.
void PlayTheStory(PlayHarness& h, const AtPoint& at) {
    ASSERT_NO_FATAL_FAILURE(PlayOpening(h));
    ASSERT_NO_FATAL_FAILURE(at("8: the Hall after its intro"));
    ASSERT_NO_FATAL_FAILURE(AnswerTheHelpQuestion(h));
    // The arrival read, the trapdoor clicked as its tip asks, the way down taken.
    ASSERT_TRUE(h.RunUntil(
        "the arrival", [] { return dialogManager && dialogManager->IsBusy(); }, 5 * 60));
    ASSERT_NO_FATAL_FAILURE(house_study_workshop::ClickThroughDialog(h, "the arrival"));
    ASSERT_TRUE(h.WaitDrawn("the trapdoor's tip", "help/arrow_d", 5 * 60));
    h.Run(0.4f);
    ASSERT_TRUE(h.ClickObject("trapdoor"));
    ASSERT_TRUE(h.WaitDrawn("the open rug", "rug_open", 3 * 60));
    plat::SeedRand(13);
    ASSERT_TRUE(h.ClickObject("rug_open"));
    ASSERT_TRUE(h.WaitDrawn("the cellar opens", "l1_1_ispy_cellar", 5 * 60));
    ASSERT_TRUE(h.WaitSettled("the cellar's zoom ends", "l1_1_ispy_cellar", 3 * 60));
    ASSERT_NO_FATAL_FAILURE(PlayCellarTip(h));
    ASSERT_NO_FATAL_FAILURE(PlayCellarFinds(h, at));
    ASSERT_NO_FATAL_FAILURE(PlayHallAfterTheCellar(h, at));
    ASSERT_NO_FATAL_FAILURE(PlayHouseStudyWorkshop(h, at));
    ASSERT_NO_FATAL_FAILURE(at("26: the Workshop after the lock room"));
    ASSERT_NO_FATAL_FAILURE(PlayMenuRoundTrip(h));
    ASSERT_NO_FATAL_FAILURE(at("28: the Workshop continued"));
    ASSERT_NO_FATAL_FAILURE(PlayGardenTower(h, at));
    ASSERT_NO_FATAL_FAILURE(PlayEnding(h, at));
}

class HintWalkFromSavePoint : public HintWalkTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HintWalkFromSavePoint, ToTheEndOfTheBonusChapter) {
    const std::string wanted = GetParam();
    bool reached = false;
    const AtPoint at = [&](const std::string& point) {
        if (point != wanted)
            return;
        reached = true;
        // Quit as a player quits, then back through the main menu: Continue, or at the menu itself when the
        // story saved none.
        const std::string location = CurrentLocation();
        ASSERT_TRUE(QuitByClosingTheWindow(*this));
        EXPECT_EQ(Shutdown(), 0);
        if (location.empty()) {
            ASSERT_TRUE(StartGame());
            ASSERT_TRUE(WaitDrawn("the menu behind the loading", "main_menu_back", 30 * 60));
            ASSERT_TRUE(WaitGone("loading ends", "loading", 30 * 60));
            Run(1.5f);
        } else {
            // Continue: the start button of the chapter under way.
            ASSERT_NO_FATAL_FAILURE(ContinueFromTheMainMenu(*this, location));
        }
        HintWalk walk(*this, "from " + point);
        walk.ToTheEnd();
        std::fprintf(stderr, "hint walk: %d hints from \"%s\"\n", walk.Hints(), point.c_str());
        throw WalkedFromThePoint{};
    };
    try {
        PlayTheStory(*this, at);
    } catch (const WalkedFromThePoint&) {
    }
    EXPECT_TRUE(reached) << "the story never came to \"" << wanted << "\"";
}

// The save point's number names the case.
std::string PointName(const ::testing::TestParamInfo<const char*>& info) {
    std::string name;
    for (const char* c = info.param; *c && *c != ':'; ++c)
        name += *c;
    return "Point" + name;
}

INSTANTIATE_TEST_SUITE_P(, HintWalkFromSavePoint,
                         ::testing::Values("8: the Hall after its intro", "15: the first key found",
                                           "17: the wrong-item remark", "18: the desk open", "21: the doll house",
                                           "23: the Study", "24: the clowns open", "25: the cabinet open",
                                           "26: the Workshop after the lock room", "28: the Workshop continued",
                                           "33: the Tower after the stones", "34: the menu after the ending",
                                           "38: the Observatory"),
                         PointName);

} // namespace
