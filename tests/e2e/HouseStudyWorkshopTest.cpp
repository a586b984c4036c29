// The playthrough's chapter of the doll house, the Study, the Cabinet and the Workshop (DEMO steps 21-26) on its
// own: the game started in the Entrance Hall, its intro, help question and arrival played through as a player
// plays them, the first tip let go on the trapdoor, and the cellar's and the desk's results given through the
// game's own calls; then the chapter.
#include "playthrough/HouseStudyWorkshop.h"
#include "PlayHarness.h"
#include "playthrough/HallOpening.h"
#include "playthrough/Walk.h"

#include "sources/framework/LocationLookups.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cMovieForm.h"
#include "sources/panels/cIspyPanel.h"

namespace {

using namespace e2e;

class HouseStudyWorkshopTest : public PlayHarness {
protected:
    // The Hall as steps 1-20 leave it.
    void ReachTheStart() {
        // The intro skipped, help wanted, the arrival read, and the first tip let go by the click on the trapdoor
        // it points at, which opens the way down (the shared steps).
        ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this));
        EXPECT_EQ(Var("location_1_1.cellar_open"), "true");
        // What the cellar and the desk gave: the boy figure and the lantern (its two parts combined). The cellar's
        // list ends as its completion ends it, which makes the house button clickable.
        gamePanel->ispyPanel->EndScene("cellar_list");
        SetClickEnabled(gamePanel->houseButton, true);
        AddInventoryItemByName(currentLocationForm, "(2)boy");
        AddInventoryItemByName(currentLocationForm, "lantern");
        for (const char* item : {"(2)boy", "lantern"})
            ASSERT_TRUE(walk::WaitInStrip(*this, std::string("the items land: ") + item, item, 5 * 60));
        ASSERT_TRUE(house_study_workshop::Arrived("location_1_1"));
    }
};

TEST_F(HouseStudyWorkshopTest, FromTheDollHouseToTheWorkshopsLockRoom) {
    ASSERT_NO_FATAL_FAILURE(ReachTheStart());
    ASSERT_NO_FATAL_FAILURE(PlayHouseStudyWorkshop(*this));
    // The chapter's end state.
    EXPECT_EQ(CurrentLocation(), "location_6_1");
    for (const char* item : {"lantern", "(3)slimeman", "crank", "clock_key", "(4)woman_doll"})
        EXPECT_TRUE(HasItem(item)) << item;
    for (const char* item : {"(2)boy", "study_key"})
        EXPECT_FALSE(HasItem(item)) << item;
}

} // namespace
