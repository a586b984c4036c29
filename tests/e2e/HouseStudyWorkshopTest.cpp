// The playthrough's chapter of the doll house, the Study, the Cabinet and the Workshop (DEMO steps 21-26) on its
// own: the game started in the Entrance Hall, its intro, help question and arrival played through as a player
// plays them, the first tip let go on the trapdoor, and the cellar's and the desk's results given through the
// game's own calls; then the chapter.
#include "playthrough/HouseStudyWorkshop.h"
#include "PlayHarness.h"
#include "playthrough/HelpQuestion.h"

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
        ASSERT_TRUE(StartUp("-location location_1_1"));
        ASSERT_TRUE(RunUntil(
            "the Hall", [] { return CurrentLocation() == "location_1_1" && gamePanel; }, 60 * 60));
        // The intro, skipped.
        cMovieForm* movie = currentLocationForm->movieForm;
        ASSERT_NE(movie, nullptr);
        ASSERT_TRUE(RunUntil(
            "the intro", [&] { return movie->GetState() == cGameForm::kWorking; }, 10 * 60));
        ASSERT_TRUE(ClickOn(movie->node.FindDescendant("skip")));
        // Help: yes.
        ASSERT_NO_FATAL_FAILURE(AnswerTheHelpQuestion(*this));
        // The arrival, line by line.
        ASSERT_TRUE(RunUntil(
            "the arrival", [] { return dialogManager && dialogManager->IsBusy(); }, 5 * 60));
        ASSERT_NO_FATAL_FAILURE(house_study_workshop::ClickThroughDialog(*this, "the arrival"));
        // The first tip, let go by the click on the trapdoor it points at, which opens the way down.
        ASSERT_TRUE(RunUntil(
            "the trapdoor's tip", [] { return helpManager && helpManager->tipShown; }, 5 * 60));
        Run(0.4f);
        ASSERT_TRUE(ClickObject("trapdoor"));
        ASSERT_TRUE(RunUntil(
            "the way down", [] { return Var("location_1_1.cellar_open") == "true" && !helpManager->tipShown; },
            3 * 60));
        // What the cellar and the desk gave: the boy figure and the lantern (its two parts combined). The cellar's
        // list ends as its completion ends it, which makes the house button clickable.
        gamePanel->ispyPanel->EndScene("cellar_list");
        SetClickEnabled(gamePanel->houseButton, true);
        AddInventoryItemByName(currentLocationForm, "(2)boy");
        AddInventoryItemByName(currentLocationForm, "lantern");
        ASSERT_TRUE(RunUntil(
            "the items land",
            [] { return !gamePanel->inventoryPanel->IsAnimating() && house_study_workshop::Arrived("location_1_1"); },
            5 * 60));
        ASSERT_TRUE(HasItem("(2)boy"));
        ASSERT_TRUE(HasItem("lantern"));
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
