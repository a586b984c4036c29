// The Tower saved just after the stones, while its script waits on the ending's comic: a new run with "-load"
// must still bring the comic "comic_reunion", and the reunion after it.
#include "MinigameMoves.h"
#include "SaveAnywhere.h"
#include "playthrough/GardenTower.h"

#include "sources/framework/LocationLookups.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cPressKeyForm.h"

namespace {

using namespace e2e;

class TowerEndingLoadTest : public PlayHarness {};

TEST_F(TowerEndingLoadTest, SavedJustAfterTheStonesTheComicStillComes) {
    ASSERT_TRUE(StartUp("-location location_4_1"));
    ASSERT_TRUE(RunUntil(
        "the Tower", [] { return gardentower::Settled("location_4_1") && gamePanel; }, 60 * 60));
    AddInventoryItemByName(currentLocationForm, "crank");
    ASSERT_TRUE(RunUntil(
        "the crank lands", [] { return !gamePanel->inventoryPanel->IsAnimating(); }, 6 * 60));
    // The Tower takes no mouse in its first second.
    Run(1.1f);

    // The crank on the door, the details won, the stones won: the script goes on to its ending.
    MinigameMoves moves(*this);
    ASSERT_TRUE(HoldItem("crank"));
    ASSERT_TRUE(ClickObject("door"));
    cDetailsMinigame* door = moves.Opened<cDetailsMinigame>("minigame_l12_door");
    ASSERT_NE(door, nullptr);
    moves.WinDoor(door);
    ASSERT_TRUE(moves.Closes(door));
    cSkullsMinigame* skulls = moves.Opened<cSkullsMinigame>("minigame_l4_skulls");
    ASSERT_NE(skulls, nullptr);
    ASSERT_TRUE(moves.WinSkulls(skulls));
    ASSERT_TRUE(moves.Closes(skulls));

    ASSERT_NO_FATAL_FAILURE(SaveAnywhere(*this, "the Tower after the stones"));

    cPressKeyForm* comic = nullptr;
    ASSERT_TRUE(RunUntil(
        "the comic after the load",
        [&] {
            comic = dynamic_cast<cPressKeyForm*>(Find("comic_reunion"));
            return comic && comic->GetState() == cGameForm::kWorking;
        },
        10 * 60));
    // The reunion waits for the comic to be closed.
    EXPECT_NE(dialogManager ? dialogManager->currentDialog : std::string(), "reunion");
}

} // namespace
