// The playthrough's chapter from the Workshop to the stones in the Tower (DEMO steps 29-33), reached by the shortest
// honest route: the Hall's opening played as a player plays it (its script then waits in "main", as the one run
// leaves it), the items and variables of the earlier steps given through the game's own calls, the Workshop entered,
// the game quit, and a new process continuing the save with "-load", as step 28 does.
#include "playthrough/GardenTower.h"
#include "playthrough/HelpQuestion.h"

#include "sources/framework/LocationLookups.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cMovieForm.h"
#include "sources/panels/cHintPanel.h"
#include "sources/panels/cIspyPanel.h"

namespace {

using namespace e2e;

class GardenTowerTest : public PlayHarness {
protected:
    // The Hall's opening: the intro skipped, help wanted, the arrival's three lines clicked through, the first tip
    // let go by the hint button.
    void PlayHallOpening() {
        cMovieForm* movie = currentLocationForm->movieForm;
        ASSERT_NE(movie, nullptr);
        cGameObject* skip = nullptr;
        ASSERT_TRUE(RunUntil(
            "the intro",
            [&] {
                skip = movie->node.FindDescendant("skip");
                return movie->GetState() == cGameForm::kWorking && skip;
            },
            5 * 60));
        ASSERT_TRUE(ClickOn(skip));
        ASSERT_NO_FATAL_FAILURE(AnswerTheHelpQuestion(*this));
        ASSERT_TRUE(RunUntil(
            "the arrival", [] { return dialogManager && dialogManager->currentDialog == "arrival"; }, 5 * 60));
        ASSERT_TRUE(RunUntil(
            "the arrival's lines",
            [&] {
                if (!dialogManager->IsBusy())
                    return true;
                // Each line takes a click once it has been up for a moment.
                Run(0.3f);
                if (dialogManager->currentWindow)
                    ClickOn(dialogManager->currentWindow);
                return false;
            },
            20 * 60));
        ASSERT_TRUE(RunUntil(
            "the first tip", [] { return helpManager && helpManager->tipShown; }, 5 * 60));
        Run(0.4f);
        ASSERT_NE(gamePanel->hintPanel->hintButton, nullptr);
        ASSERT_TRUE(ClickOn(gamePanel->hintPanel->hintButton));
        ASSERT_TRUE(RunUntil(
            "the tip goes", [] { return !helpManager->tipShown; }, 2 * 60));
    }
};

TEST_F(GardenTowerTest, FromTheWorkshopToTheStonesInTheTower) {
    ASSERT_TRUE(StartUp("-location location_1_1"));
    ASSERT_TRUE(RunUntil(
        "the Hall", [] { return gardentower::Settled("location_1_1") && gamePanel; }, 60 * 60));
    ASSERT_NO_FATAL_FAILURE(PlayHallOpening());

    // What steps 9-26 leave: their variables, and the items they give and have not taken back.
    for (const auto& [name, value] :
         std::initializer_list<std::pair<const char*, const char*>>{{"location_1_1.cellar_open", "true"},
                                                                    {"closeup_1_1_desk.code_valid", "true"},
                                                                    {"global.morphing_found", "1"},
                                                                    {"global.room1", "good"},
                                                                    {"global.location", "location_1_1"},
                                                                    {"location_3_01.door_open", "true"},
                                                                    {"location_3_01.code", "3"},
                                                                    {"location_3_2.code_valid", "true"},
                                                                    {"location_6_1.machine_done", "true"}})
        currentGameProfile->GetVariable(name) = value;
    // The cellar's list done (its scenario's own end of the scene): the panel shows the inventory again.
    gamePanel->ispyPanel->EndScene("cellar_list");
    for (const char* item : {"lantern", "(3)slimeman", "crank", "clock_key", "(4)woman_doll"})
        AddInventoryItemByName(currentLocationForm, item);
    ASSERT_TRUE(RunUntil(
        "the items land", [] { return !gamePanel->inventoryPanel->IsAnimating(); }, 6 * 60));

    // Into the Workshop (as the Study's exit takes the player there), then quit and continue the save.
    ASSERT_TRUE(cScreenFade::RequestLocationChange(currentLocationForm, "location_6_1", ""));
    ASSERT_TRUE(RunUntil(
        "the Workshop", [] { return gardentower::Settled("location_6_1"); }, 30 * 60));
    Shutdown();
    ASSERT_TRUE(StartUp("-load"));
    ASSERT_TRUE(RunUntil(
        "the Workshop again", [] { return gardentower::Settled("location_6_1") && gamePanel; }, 60 * 60));
    EXPECT_EQ(Var("location_3_01.door_open"), "true");
    for (const char* item : {"lantern", "(3)slimeman", "crank", "clock_key", "(4)woman_doll"})
        EXPECT_TRUE(HasItem(item)) << item;

    ASSERT_NO_FATAL_FAILURE(PlayGardenTower(*this));
}

} // namespace
