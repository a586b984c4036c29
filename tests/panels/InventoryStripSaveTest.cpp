// The inventory strip of a game written to the player's file and read by a new run: the same items in the same
// order and places as the player left them, after drops and a combine; a strip left scrolled comes back at its
// first slot and still scrolls (a new panel starts there, and its stored scroll pose must not hide the first items).
#include "GamePanelFixture.h"

#include "sources/framework/LocationLookups.h"

#include <cmath>

namespace {

using paneltest::GamePanelTest;

class InventoryStripSaveTest : public GamePanelTest {
protected:
    void SetUp() override {
        GamePanelTest::SetUp();
        profile->name = u"Tester";
        currentLocationForm = location;
    }
    void TearDown() override {
        currentLocationForm = nullptr;
        GamePanelTest::TearDown();
    }

    // The strip as the player sees it, a line per slot in strip order: its place in the row, its item and count,
    // where it stands on the screen and whether it is inside the frame; then the arrows.
    std::vector<std::string> Seen() {
        std::vector<std::string> lines;
        for (cInventorySlot* slot : inventory->shownSlots) {
            const cSlotEntry* entry = inventory->animator.FindEntry(slot);
            lines.push_back(std::to_string(entry ? entry->slot : -1) + ": " + slot->item + " x " +
                            std::to_string(slot->count) + " at x " +
                            std::to_string(std::lround(slot->transform.worldMatrix.m[3][0])) +
                            (inventory->TestInView(slot) ? "" : " outside"));
        }
        lines.push_back("arrows " + Arrows());
        return lines;
    }
    std::vector<std::string> Stored() const {
        std::vector<std::string> items;
        for (const cGameProfile::Item& item : profile->items)
            items.push_back(item.name + " x " + std::to_string(item.count));
        return items;
    }

    // The location stores itself and the panel, the file is written; a new profile reads it and new windows show
    // the loaded game as "-load" brings it.
    void SaveAndLoad() {
        location->SaveToProfile();
        ASSERT_TRUE(profile->SaveToFile());
        delete panel;
        delete location;
        location = nullptr;
        currentLocationForm = nullptr;
        ASSERT_NO_FATAL_FAILURE(ReadProfileAgain());
        panel = new cGamePanel(nullptr);
        inventory = panel->inventoryPanel.get();
        EnterLocation("location_2_1");
        currentLocationForm = location;
        scene->Update(0.0f);
        location->Show();
        ShowGamePanel(true);
        Run(1.0f);
    }
};

// Items taken, one in the middle used up, two combined into the left one (as the desk makes the lantern), another
// taken after: the result stands where its first part stood, and so it does in the loaded game.
TEST_F(InventoryStripSaveTest, DropsAndACombineComeBackInTheOrderAndPlacesShown) {
    Give({"iron_key", "lamp_base", "crank", "lamp_glass", "compass"});
    inventory->AddItem(cInventoryAdd("coins!", 3));
    inventory->DropItem("crank", 1);
    inventory->Combine({{"result", "lantern"}, {"first", "lamp_base"}, {"second", "lamp_glass"}});
    Give({"clock_key"});
    Run(2.0f);
    const std::vector<std::string> seen = Seen();
    ASSERT_EQ(seen, (std::vector<std::string>{"0: iron_key x 1 at x 320", "1: lantern x 1 at x 396",
                                              "2: compass x 1 at x 472", "3: coins! x 3 at x 548",
                                              "4: clock_key x 1 at x 624", "arrows --"}));
    EXPECT_EQ(Stored(),
              (std::vector<std::string>{"iron_key x 1", "lantern x 1", "compass x 1", "coins! x 3", "clock_key x 1"}));
    ASSERT_NO_FATAL_FAILURE(SaveAndLoad());
    EXPECT_EQ(Seen(), seen);

    // One part left: it turns into the result in its own place.
    inventory->Combine({{"result", "star_map"}, {"item", "compass"}});
    Run(0.5f);
    EXPECT_EQ(Stored(),
              (std::vector<std::string>{"iron_key x 1", "lantern x 1", "star_map x 1", "coins! x 3", "clock_key x 1"}));
}

// Scrolled one step, saved: the loaded strip stands at its first slot with its first item inside the frame, the
// left arrow on and the right one off, and the next step left moves it as the first one did.
TEST_F(InventoryStripSaveTest, AScrolledStripComesBackAtItsFirstSlot) {
    Give({"iron_key", "lamp_base", "crank", "lamp_glass", "compass", "star_map", "clock_key"});
    const std::vector<std::string> unscrolled = Seen();
    ASSERT_EQ(unscrolled.back(), "arrows left-");
    inventory->ScrollLeft();
    Run(1.0f);
    const std::vector<std::string> scrolled = Seen();
    ASSERT_EQ(scrolled.front(), "0: iron_key x 1 at x 244 outside");

    ASSERT_NO_FATAL_FAILURE(SaveAndLoad());
    EXPECT_EQ(inventory->firstShown, 0);
    EXPECT_EQ(Seen(), unscrolled);
    inventory->ScrollLeft();
    Run(1.0f);
    EXPECT_EQ(inventory->firstShown, 1);
    EXPECT_EQ(Seen(), scrolled);
}

} // namespace
