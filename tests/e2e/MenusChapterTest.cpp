// The playthrough's menu chapters on their own: each reaches its start state by the shortest honest route (a
// "-location" start, then what the earlier chapters would have done, through the game's own calls) and plays the
// chapter.
#include "MinigameMoves.h"
#include "playthrough/Ending.h"
#include "playthrough/MenuRoundTrip.h"

#include "sources/framework/LocationLookups.h"
#include "sources/minigames/cLockRoomMinigame.h"
#include "sources/panels/cInventorySlot.h"

namespace {

using namespace e2e;

class MenusChapterTest : public PlayHarness {
protected:
    MinigameMoves moves{*this};
    // The game started in the location, its panel working over it.
    void Enter(const std::string& location) {
        ASSERT_TRUE(StartUp("-location " + location));
        ASSERT_TRUE(RunUntil(
            "enter " + location, [&] { return menuroundtrip::Settled(location); }, 60 * 60));
        ASSERT_TRUE(RunUntil(
            "the panel works", [] { return gamePanel->GetState() == cGameForm::kWorking; }, 120));
        ASSERT_TRUE(walk::AnswerStripTipIn(*this, location));
    }
};

// Steps 27-28 from the Workshop once its lock room is won (skipped as the hint button skips it: the script gives
// the items and marks the machine done).
TEST_F(MenusChapterTest, MenuRoundTrip) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_6_1"));
    ASSERT_TRUE(ClickObject("machine"));
    auto* room = moves.Opened<cLockRoomMinigame>("minigame_l6_lock");
    ASSERT_NE(room, nullptr);
    room->Win();
    ASSERT_TRUE(moves.Closes(room));
    ASSERT_TRUE(RunUntil(
        "the lock room's items",
        [] {
            return Var("location_6_1.machine_done") == "true" && HasItem("clock_key") && HasItem("(4)woman_doll") &&
                   !gamePanel->inventoryPanel->IsAnimating();
        },
        10 * 60));
    ASSERT_TRUE(RunUntil(
        "the Workshop again", [] { return menuroundtrip::Settled("location_6_1"); }, 5 * 60));
    ASSERT_NO_FATAL_FAILURE(PlayMenuRoundTrip(*this));
}

// Steps 34-41 from the Tower once the crank has opened the door's minigame and both it and the stones are won
// (each skipped as the hint button skips it: the script goes on with its "win" to the ending).
TEST_F(MenusChapterTest, Ending) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_4_1"));
    // The tower takes no mouse in its first second.
    Run(1.2f);
    AddInventoryItemByName(currentLocationForm, "crank");
    ASSERT_TRUE(HoldItem("crank"));
    ASSERT_TRUE(ClickObject("door"));
    auto* door = moves.Opened<cDetailsMinigame>("minigame_l12_door");
    ASSERT_NE(door, nullptr);
    door->Win();
    ASSERT_TRUE(moves.Closes(door));
    auto* skulls = moves.Opened<cSkullsMinigame>("minigame_l4_skulls");
    ASSERT_NE(skulls, nullptr);
    skulls->Win();
    ASSERT_TRUE(moves.Closes(skulls));
    ASSERT_NO_FATAL_FAILURE(PlayEnding(*this));
}

} // namespace
