// The doll house left with the figure its room wants still carried: the hint, asked from another location, leads
// back to the house (by the panel's house button), not to "nothing to do here" nor to a place not seen yet.
#include "HintWalk.h"
#include "QuitAndContinue.h"
#include "SaveAnywhere.h"
#include "playthrough/HouseStudyWorkshop.h"

#include <filesystem>

namespace {

using namespace e2e;

class HintHouseTest : public PlayHarness {
protected:
    // The game the playthrough saved in the doll house with "(2)boy", continued there and left by its exit.
    void LeaveTheHouseForTheHall() {
        namespace fs = std::filesystem;
        const fs::path saved = StoryPointFolder("21: the doll house");
        ASSERT_TRUE(fs::is_directory(saved)) << saved;
        for (const fs::directory_entry& entry : fs::directory_iterator(saved))
            fs::copy(entry.path(), home_.Path() / entry.path().filename(), fs::copy_options::recursive);
        ASSERT_NO_FATAL_FAILURE(ContinueFromTheMainMenu(*this, "figurehouse"));
        Run(1.0f);
        ASSERT_TRUE(ClickObject("exit"));
        ASSERT_TRUE(RunUntil(
            "back in the Hall", [] { return house_study_workshop::Arrived("location_1_1"); }, 20 * 60));
        Run(1.0f);
    }
    // One hint asked as the hint walk asks it leads into the doll house.
    void OneHintLeadsBackToTheHouse(const std::string& walk) {
        HintWalk hint(*this, walk);
        ASSERT_TRUE(hint.FollowOneHint());
        ASSERT_TRUE(RunUntil(
            "the doll house again", [] { return house_study_workshop::Arrived("figurehouse"); }, 20 * 60));
    }
};

// The Garden, never seen, is as far as the house: the room that wants the boy comes first.
TEST_F(HintHouseTest, TheDollHouseLeftWithItsFigureIsHintedFromElsewhere) {
    ASSERT_NO_FATAL_FAILURE(LeaveTheHouseForTheHall());
    OneHintLeadsBackToTheHouse("after the doll house");
}

// The game read back from its file no longer knows the house's rooms by the names its script gives them (they lie
// below a holder): the room is found all the same.
TEST_F(HintHouseTest, TheDollHouseLeftWithItsFigureIsHintedAfterTheGameIsContinued) {
    ASSERT_NO_FATAL_FAILURE(LeaveTheHouseForTheHall());
    ASSERT_TRUE(QuitByClosingTheWindow(*this));
    EXPECT_EQ(Shutdown(), 0);
    ASSERT_NO_FATAL_FAILURE(ContinueFromTheMainMenu(*this, "location_1_1"));
    Run(1.0f);
    OneHintLeadsBackToTheHouse("after the doll house and a continue");
}

} // namespace
