// The playthrough's chapter from the Workshop to the stones in the Tower (DEMO steps 29-33), reached by the shortest
// honest route: the Hall's opening played as a player plays it (its script then waits in "main", as the one run
// leaves it), the items and variables of the earlier steps given through the game's own calls, the Workshop entered,
// the game quit, and a new process continuing the save with "-load", as step 28 does.
#include "playthrough/GardenTower.h"
#include "playthrough/HallOpening.h"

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
    // The Hall's opening: the intro skipped, help wanted, the arrival's three lines clicked through (the shared
    // steps), then the first tip let go by the hint button.
    void PlayHallOpening() {
        ASSERT_NO_FATAL_FAILURE(StartTheHall(*this));
        ASSERT_NO_FATAL_FAILURE(ReadTheArrival(*this));
        ASSERT_TRUE(WaitDrawn("the first tip", "help_window", 5 * 60));
        Run(0.4f);
        ASSERT_TRUE(ClickObject("button_parent/hint"));
        ASSERT_TRUE(WaitGone("the tip goes", "help_window", 2 * 60));
    }
};

TEST_F(GardenTowerTest, FromTheWorkshopToTheStonesInTheTower) {
    ASSERT_NO_FATAL_FAILURE(PlayHallOpening());
    EXPECT_TRUE(gardentower::Settled("location_1_1"));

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
    for (const char* item : {"lantern", "(3)slimeman", "crank", "clock_key", "(4)woman_doll"})
        ASSERT_TRUE(walk::WaitInStrip(*this, std::string("the items land: ") + item, item, 6 * 60));

    // Into the Workshop (as the Study's exit takes the player there), then quit and continue the save.
    ASSERT_TRUE(cScreenFade::RequestLocationChange(currentLocationForm, "location_6_1", ""));
    ASSERT_TRUE(walk::WaitDrawing(*this, "the Workshop", walk::kFade, true, 2 * 60));
    ASSERT_TRUE(walk::WaitDrawing(*this, "the Workshop", walk::kFade, false, 30 * 60));
    ASSERT_TRUE(gardentower::Settled("location_6_1"));
    Shutdown();
    ASSERT_TRUE(StartUp("-load"));
    ASSERT_TRUE(WaitDrawn("the Workshop again", "machine", 60 * 60));
    ASSERT_TRUE(walk::WaitDrawing(*this, "the Workshop again", walk::kFade, false, 30 * 60));
    ASSERT_TRUE(gardentower::Settled("location_6_1") && gamePanel);
    EXPECT_EQ(Var("location_3_01.door_open"), "true");
    for (const char* item : {"lantern", "(3)slimeman", "crank", "clock_key", "(4)woman_doll"})
        EXPECT_TRUE(HasItem(item)) << item;

    ASSERT_NO_FATAL_FAILURE(PlayGardenTower(*this));
}

} // namespace
