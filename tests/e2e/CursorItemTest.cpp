// The item on the cursor and the strip, as a new player meets them: an item used up leaves the cursor, and the
// first time the strip slides away under the pointer, a tip shows where it went.
#include "PlayHarness.h"

#include "sources/framework/LocationLookups.h"
#include "sources/framework/cScreenFade.h"

#include <gmock/gmock.h>

namespace {

using namespace e2e;
using ::testing::HasSubstr;

const char* const kTipText = "help/arrow_d/help_window/text_help";

class CursorItemTest : public PlayHarness {
protected:
    // The game started in the location with the items in the strip, the panel working over it.
    void Enter(const std::string& location, std::initializer_list<const char*> items) {
        ASSERT_TRUE(StartUp("-location " + location));
        ASSERT_TRUE(RunUntil(
            "enter " + location,
            [&] { return CurrentLocation() == location && gamePanel && !cScreenFade::Instance()->running; }, 60 * 60));
        if (gamePanel->GetState() == cGameForm::kIdle)
            gamePanel->Show();
        ASSERT_TRUE(RunUntil(
            "the panel works", [] { return gamePanel->GetState() == cGameForm::kWorking; }, 120));
        ASSERT_TRUE(ShowPanel());
        if (dismissStripTip && helpManager->tipShown) {
            // The strip's own tip, shown as it slid away while the game started: a click on the strip dismisses it.
            ASSERT_TRUE(WaitDrawn("the strip's tip", kTipText, 60));
            Run(0.4f);
            ASSERT_TRUE(ClickObject("inv_panel/cut_frame"));
            ASSERT_TRUE(WaitGone("the strip's tip goes", kTipText, 2 * 60));
        }
        for (const char* item : items) {
            AddInventoryItemByName(currentLocationForm, item);
            ASSERT_TRUE(ShowPanel());
            ASSERT_TRUE(WaitSlotDrawn("the item lands", item, 5 * 60));
        }
    }
    bool dismissStripTip = true;
    static std::string Held() { return gamePanel->inventoryPanel->selectedItem; }
    static bool ImageOnCursor() { return gamePanel->cursorManager->attachedImage != nullptr; }
};

TEST_F(CursorItemTest, AnItemUsedUpLeavesTheCursor) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_3_01", {"crank", "study_key"}));
    ASSERT_TRUE(HoldItem("crank"));
    ASSERT_TRUE(HoldItem("study_key"));
    EXPECT_EQ(Held(), "study_key");
    ASSERT_TRUE(ClickObject("door"));
    ASSERT_TRUE(RunUntil(
        "the key used", [] { return !HasItem("study_key"); }, 2 * 60));
    Run(0.5f);
    EXPECT_EQ(Held(), "");
    EXPECT_FALSE(ImageOnCursor());
}

TEST_F(CursorItemTest, TheFirstTimeTheStripSlidesAwayATipShowsWhereItWent) {
    dismissStripTip = false;
    ASSERT_NO_FATAL_FAILURE(Enter("location_2_3", {}));
    // Entering took longer than the strip waits for the pointer: it slid away, and the tip says where it went.
    ASSERT_TRUE(WaitDrawn("the strip's tip", kTipText, 5 * 60));
    EXPECT_THAT(ShownText(kTipText), HasSubstr("bottom"));
    // Dismissed with a click on the strip brought back, it does not come back when the strip slides away again.
    Run(0.4f);
    ASSERT_TRUE(ClickObject("inv_panel/cut_frame"));
    ASSERT_TRUE(WaitGone("the tip goes", kTipText, 2 * 60));
    input.MoveTo(512, 300);
    ASSERT_TRUE(RunUntil(
        "the strip slides away", [] { return !gamePanel->IsPanelVisible(); }, 4 * 60));
    Run(0.5f);
    EXPECT_FALSE(IsDrawn(kTipText));
}

} // namespace
