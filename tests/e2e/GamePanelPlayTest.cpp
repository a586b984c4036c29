// The in-game panel in the running game, played with the mouse and the keys: it stays in over the first
// location; elsewhere it slides out 2 s after the mouse leaves it and back when the mouse returns; the developer
// keys fly items in; a slot shows its tooltip, a click carries its item and a right click drops it; the house
// button, with an item held, starts the change to the figure house.
#include "PlayHarness.h"
#include "playthrough/HallOpening.h"

#include "scene/profiles/cProfileManager.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cScreenFade.h"
#include "sources/panels/cInventorySlot.h"

namespace {

using namespace e2e;

class GamePanelPlayTest : public PlayHarness {
protected:
    // The game started in the location, the panel working over it.
    void Enter(const std::string& location) {
        ASSERT_TRUE(StartUp("-location " + location));
        ASSERT_TRUE(RunUntil(
            "enter " + location,
            [&] { return CurrentLocation() == location && gamePanel && !cScreenFade::Instance()->running; }, 60 * 60))
            << "location \"" << CurrentLocation() << "\", panel " << (gamePanel ? gamePanel->GetState() : -1)
            << ", fade running " << cScreenFade::Instance()->running << " mode " << cScreenFade::Instance()->mode;
        // The location does not show the panel yet when it starts: it is shown as the location will show it.
        if (gamePanel->GetState() == cGameForm::kIdle)
            gamePanel->Show();
        ASSERT_TRUE(RunUntil(
            "the panel works", [] { return gamePanel->GetState() == cGameForm::kWorking; }, 120));
    }
    // Where the mouse rests away from the panel.
    void MouseAway() {
        input.MoveTo(512, 300);
        Frame();
    }
    // The slot that shows the item.
    static cInventorySlot* SlotOf(const std::string& item) {
        for (cInventorySlot* slot : gamePanel->inventoryPanel->shownSlots)
            if (slot->item == item)
                return slot;
        return nullptr;
    }
};

TEST_F(GamePanelPlayTest, OverTheFirstLocationThePanelStaysIn) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_1_1"));
    MouseAway();
    Run(3.0f);
    EXPECT_TRUE(gamePanel->IsPanelVisible());
}

// Back in the Hall from a room where the panel had slid away, the panel comes in by itself: the Hall keeps it in,
// and its cellar's list of things to find lies in it (with the panel out there, the list could not be reached).
TEST_F(GamePanelPlayTest, ThePanelComesInOnReturnToTheFirstLocation) {
    ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this));
    ASSERT_TRUE(ClickObject("exit_garden"));
    ASSERT_TRUE(RunUntil(
        "in the Garden", [] { return CurrentLocation() == "location_2_3" && !cScreenFade::Instance()->running; },
        20 * 60));
    MouseAway();
    ASSERT_TRUE(RunUntil(
        "slid out in the Garden", [] { return !gamePanel->IsPanelVisible(); }, 5 * 60));
    ASSERT_TRUE(AnswerStripTip());
    ASSERT_TRUE(ClickObject("exit_hall"));
    ASSERT_TRUE(RunUntil(
        "in the Hall", [] { return CurrentLocation() == "location_1_1" && !cScreenFade::Instance()->running; },
        20 * 60));
    MouseAway();
    EXPECT_TRUE(WaitSettled("the strip's frame in the Hall", "inv_panel/left", 3 * 60));
    EXPECT_TRUE(gamePanel->IsPanelVisible());
}

TEST_F(GamePanelPlayTest, SlidesItemsTooltipsCursorAndTheHouse) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_2_3"));
    // Entering took longer than the panel waits for the mouse: it is out until the mouse comes.
    ASSERT_TRUE(HoverObject("inv_panel/mouse_over"));
    ASSERT_TRUE(RunUntil(
        "slide in", [] { return gamePanel->IsPanelVisible(); }, 5));

    // Out 2 s after the mouse leaves, not before; back when it returns to the zone.
    ASSERT_TRUE(HoverObject("inv_panel/mouse_over"));
    MouseAway();
    Run(1.8f);
    EXPECT_TRUE(gamePanel->IsPanelVisible());
    ASSERT_TRUE(RunUntil(
        "slide out", [] { return !gamePanel->IsPanelVisible(); }, 30));
    Run(1.0f);
    ASSERT_TRUE(HoverObject("inv_panel/mouse_over"));
    ASSERT_TRUE(RunUntil(
        "slide in", [] { return gamePanel->IsPanelVisible(); }, 5));

    // Keys 1 and 3 give five items, each flying into its slot.
    cProfileManager::Instance()->cheatMode = true;
    ASSERT_TRUE(PressKey(plat::kKey1));
    ASSERT_TRUE(PressKey(plat::kKey1 + 2));
    for (const char* item : {"(2)boy", "(10)arrow_1", "(9)arrow_2", "(12)minigamedoor_key", "(4)meat"})
        EXPECT_TRUE(HasItem(item)) << item;
    ASSERT_TRUE(RunUntil(
        "items land", [] { return !gamePanel->inventoryPanel->IsAnimating(); }, 4 * 60));
    EXPECT_EQ(gamePanel->inventoryPanel->shownSlots.size(), 5u);

    // The boy's slot, found in the strip as a player finds it (scrolled to by its arrows when the newest items
    // moved it out of view): carried on a click, dropped on a right click, its name on hover.
    ASSERT_TRUE(HoldItem("(2)boy"));
    cInventorySlot* boy = SlotOf("(2)boy");
    ASSERT_NE(boy, nullptr);
    const std::string slot = "slots_parent/" + boy->name;
    ASSERT_TRUE(ClickObject(slot, 1));
    EXPECT_TRUE(gamePanel->inventoryPanel->selectedItem.empty());
    ASSERT_TRUE(HoverObject(slot));
    Frame();
    EXPECT_EQ(Tooltip(), "Boy figure");

    // Holding it, the house button goes to the figure house and remembers where from and with what.
    ASSERT_TRUE(HoldItem("(2)boy"));
    cGameObject* house = gamePanel->houseButton;
    ASSERT_NE(house, nullptr);
    // The house is made clickable by the story (the scenario's "enable" of "gpanel.house"), as here.
    SetClickEnabled(house, true);
    ASSERT_TRUE(ClickObject("house"));
    EXPECT_EQ(Var("global.location"), "location_2_3");
    EXPECT_EQ(Var("global.figurehouse"), "(2)boy");
    ASSERT_TRUE(RunUntil(
        "figure house", [] { return CurrentLocation() == "figurehouse"; }, 5 * 60));
}

// "To main menu" closes the window with its sound, heard although the way out silences the game.
TEST_F(GamePanelPlayTest, TheMenuWindowIsHeardClosingOnTheWayOut) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_2_3"));
    ASSERT_TRUE(ShowPanel());
    ASSERT_TRUE(ClickObject("panel_menu/menu"));
    ASSERT_TRUE(WaitSettled("the in-game options", "window_options", 3 * 60));
    ASSERT_TRUE(ClickObject("window_options/to_main_menu"));
    EXPECT_NE(std::find(SoundLog().begin(), SoundLog().end(), "close_window"), SoundLog().end());
}

} // namespace
