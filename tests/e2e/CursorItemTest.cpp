// The item on the cursor and the panel's first-time tips, as a new player meets them: an item used up leaves the
// cursor and a newly picked one takes the place of the held one; one tried on a thing goes back with the complaint,
// one tried on nothing stays, and the first time a tip says that a right click puts it back; outside the Hall the
// strip slides away, and the first time a tip says where it went and how it comes back, also to a player who skipped
// the tutorial.
#include "PlayHarness.h"
#include "playthrough/HallOpening.h"
#include "playthrough/HouseStudyWorkshop.h"
#include "playthrough/Walk.h"

#include "sources/framework/LocationLinks.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"

#include <gmock/gmock.h>

namespace {

using namespace e2e;
using ::testing::HasSubstr;

const char* const kTipText = "help_window/text_help";

class CursorItemTest : public PlayHarness {
protected:
    // Items given as the scripts give them, each landed in the strip.
    void Give(std::initializer_list<const char*> items) {
        for (const char* item : items) {
            AddInventoryItemByName(currentLocationForm, item);
            ASSERT_TRUE(walk::WaitInStrip(*this, std::string("the item lands: ") + item, item, 6 * 60));
        }
    }
    static std::string Held() { return gamePanel->inventoryPanel->selectedItem; }
    // A click on the Hall's bare wall: the pointer where the game's own pick finds nothing, then a press there.
    void ClickOnNothing(int button = 0) {
        bool bare = false;
        for (float y : {150.0f, 250.0f, 350.0f})
            for (float x : {400.0f, 512.0f, 650.0f})
                if (!bare) {
                    input.MoveTo(x, y);
                    ASSERT_TRUE(Frame());
                    bare = currentLocationForm->logic->hoveredName.empty() && !IsMouseOverGamePanel();
                }
        ASSERT_TRUE(bare) << "no bare wall found";
        input.Button(button, true);
        ASSERT_TRUE(Frame());
        input.Button(button, false);
        ASSERT_TRUE(Frame());
    }
    static bool ImageOnCursor() { return gamePanel->cursorManager->attachedImage != nullptr; }
};

TEST_F(CursorItemTest, AnItemUsedUpLeavesTheCursorAndANewlyPickedOneTakesThePlaceOfTheHeldOne) {
    ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this));
    ASSERT_NO_FATAL_FAILURE(Give({"crank", "study_key"}));
    ASSERT_TRUE(HoldItem("crank"));
    ASSERT_TRUE(HoldItem("study_key"));
    EXPECT_EQ(Held(), "study_key");
    // The key turns in the study's door and is gone: nothing rides on the cursor into the Study.
    ASSERT_TRUE(ClickObject("exit_study"));
    ASSERT_TRUE(RunUntil(
        "the key used", [] { return !HasItem("study_key"); }, 2 * 60));
    Run(0.2f);
    EXPECT_EQ(Held(), "");
    EXPECT_FALSE(ImageOnCursor());
    ASSERT_TRUE(RunUntil(
        "in the Study", [] { return house_study_workshop::Arrived("location_3_01"); }, 20 * 60));
    EXPECT_EQ(Held(), "");
    EXPECT_FALSE(ImageOnCursor());
}

TEST_F(CursorItemTest, AnItemTriedOnNothingStaysAndATipSaysOnceThatARightClickPutsItBack) {
    ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this));
    ASSERT_NO_FATAL_FAILURE(Give({"crank"}));
    // Tried on a thing that does not take it: the complaint, and the item goes back to the strip.
    ASSERT_TRUE(HoldItem("crank"));
    ASSERT_TRUE(ClickObject("portrait"));
    ASSERT_TRUE(WaitDrawn("the complaint", "dialog_manager", 2 * 60));
    EXPECT_EQ(Held(), "");
    ASSERT_NO_FATAL_FAILURE(house_study_workshop::ClickThroughDialog(*this, "the complaint"));
    // Tried on the bare wall: it stays in hand, and a tip says what puts it back.
    ASSERT_TRUE(HoldItem("crank"));
    ASSERT_NO_FATAL_FAILURE(ClickOnNothing());
    EXPECT_EQ(Held(), "crank");
    ASSERT_TRUE(WaitDrawn("the tip on the held item", kTipText, 60));
    EXPECT_THAT(ShownText(kTipText), HasSubstr("right click"));
    ASSERT_TRUE(AnswerTip("the tip on the held item"));
    EXPECT_EQ(Held(), "crank");
    // A right click does as it said.
    ASSERT_NO_FATAL_FAILURE(ClickOnNothing(1));
    EXPECT_EQ(Held(), "");
    EXPECT_FALSE(ImageOnCursor());
    EXPECT_TRUE(WaitSlotDrawn("the crank back in the strip", "crank", 60));
    // The tip is said once.
    ASSERT_TRUE(HoldItem("crank"));
    ASSERT_NO_FATAL_FAILURE(ClickOnNothing());
    Run(1.0f);
    EXPECT_FALSE(IsDrawn(kTipText));
    EXPECT_EQ(Held(), "crank");
}

TEST_F(CursorItemTest, TheFirstTimeTheStripSlidesAwayATipSaysWhereItWent) {
    ASSERT_TRUE(StartUp("-location location_2_3"));
    ASSERT_TRUE(RunUntil(
        "the Garden", [] { return house_study_workshop::Arrived("location_2_3") && gamePanel; }, 60 * 60));
    // The pointer off the strip: it slides away, and the tip points where it went.
    input.MoveTo(512, 250);
    ASSERT_TRUE(WaitDrawn("the strip's tip", kTipText, 5 * 60));
    EXPECT_FALSE(gamePanel->IsPanelVisible());
    EXPECT_THAT(ShownText(kTipText), HasSubstr("bottom"));
    std::vector<Rect> arrow = DrawnRects(Find("arrow_d"));
    ASSERT_FALSE(arrow.empty());
    EXPECT_GT(arrow.front().bottom, 650.0f) << "the tip's arrow points down at the strip's place";
    EXPECT_NEAR((arrow.front().left + arrow.front().right) / 2.0f, 512.0f, 60.0f);
    ASSERT_TRUE(AnswerTip("the strip's tip"));
    // Brought back by the bottom edge, as the tip says; once it slides away again, no tip comes.
    ASSERT_TRUE(ShowPanel());
    EXPECT_TRUE(gamePanel->IsPanelVisible());
    input.MoveTo(512, 250);
    ASSERT_TRUE(RunUntil(
        "the strip slides away", [] { return !gamePanel->IsPanelVisible(); }, 4 * 60));
    Run(1.5f);
    EXPECT_FALSE(IsDrawn(kTipText));
}

// A player who skips the tutorial at its first tip still learns where the items went: the strip's tip is how the game
// is played, so it comes in the Garden all the same, its box showing the tutorial off; answering it keeps that choice.
TEST_F(CursorItemTest, TheStripsTipComesAlsoToAPlayerWhoSkippedTheTutorial) {
    ASSERT_NO_FATAL_FAILURE(StartTheHall(*this));
    ASSERT_NO_FATAL_FAILURE(ReadTheArrival(*this));
    // The trapdoor's tip: "Skip the tutorial" ticked where it is drawn, then the trapdoor clicked as the tip asks.
    ASSERT_TRUE(WaitSettled("the trapdoor's tip", "help_window", 5 * 60));
    ASSERT_TRUE(ClickObject("arrow_d/skiptutor"));
    ASSERT_TRUE(ClickObject("trapdoor"));
    ASSERT_TRUE(WaitGone("the trapdoor's tip goes", "help_window", 2 * 60));
    ASSERT_TRUE(ClickObject("exit_garden"));
    ASSERT_TRUE(RunUntil(
        "the Garden", [] { return house_study_workshop::Arrived("location_2_3"); }, 20 * 60));
    input.MoveTo(512, 250);
    ASSERT_TRUE(WaitDrawn("the strip's tip", kTipText, 5 * 60));
    EXPECT_FALSE(gamePanel->IsPanelVisible());
    EXPECT_THAT(ShownText(kTipText), HasSubstr("bottom"));
    cGameObject* box = Find("arrow_d/skiptutor");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(IsDrawnObject(box));
    EXPECT_EQ(box->properties.GetProperty("checked"), "true") << "the box shows the tutorial off";
    ASSERT_TRUE(AnswerTip("the strip's tip"));
    EXPECT_FALSE(currentGameProfile->showTips) << "the tutorial stays off";
}

} // namespace
