// The hint button's presses as a player makes them: the arrow it puts over an item's slot, pointing into the strip
// for as long as it shows; the Skip over a minigame, pressed the moment it is drawn charged.
#include "MinigameMoves.h"
#include "PlayHarness.h"
#include "playthrough/Walk.h"

#include "sources/framework/LocationLookups.h"
#include "sources/framework/cScreenFade.h"
#include "sources/minigames/cMinigame.h"
#include "sources/panels/cHintPanel.h"

namespace {

using namespace e2e;

class HintButtonTest : public PlayHarness {
protected:
    void Enter(const std::string& location) {
        ASSERT_NO_FATAL_FAILURE(EnterLocation(location));
        ASSERT_TRUE(walk::AnswerStripTipIn(*this, location));
    }
};

// The hint for the clock key sets its arrow over the key's slot; the player looks up at the sign it puts over the
// clock face, and the strip, which slides away two seconds after the pointer has left it, stays while the arrow
// points into it.
TEST_F(HintButtonTest, TheArrowOverAnItemsSlotKeepsTheStripUnderIt) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_4_1"));
    AddInventoryItemByName(currentLocationForm, "clock_key");
    ASSERT_TRUE(walk::WaitInStrip(*this, "the clock key lands", "clock_key", 6 * 60));
    cGameObject* button = gamePanel->hintPanel->hintButton;
    ASSERT_TRUE(ShowPanel());
    ASSERT_TRUE(RunUntil(
        "the hint is charged", [&] { return button->IsEnabled(); }, 90 * 60));
    ASSERT_TRUE(DrawnFrame());
    ASSERT_TRUE(ClickOn(button));
    ASSERT_TRUE(WaitDrawn("the arrow over the key's slot", "hint_arrow", 3 * 60));
    input.MoveTo(512.0f, 300.0f);
    cGameObject* arrow = Find("hint_arrow");
    for (float seen = 0.0f; seen < 4.0f; seen += 0.1f) {
        ASSERT_TRUE(Run(0.1f) && DrawnFrame());
        if (!IsDrawnObject(arrow))
            continue;
        // The arrow's tip (the foot of its picture) stands on what a press there takes: the key's slot.
        const Point tip = ToWindow(arrow, arrow->transform.worldMatrix.GetTranslation());
        auto* slot = dynamic_cast<cInventorySlot*>(PickAt(tip));
        ASSERT_TRUE(slot && slot->item == "clock_key")
            << "at " << seen << " s the arrow points at \"" << DescribeObject(PickAt(tip)) << "\"";
    }
    EXPECT_TRUE(IsDrawnObject(arrow)) << "the arrow stays until the key is taken";
    // The key taken, the arrow goes, and the strip slides away once the pointer is off it.
    ASSERT_TRUE(ClickOn(gamePanel->inventoryPanel->FindSlot("clock_key")));
    input.MoveTo(512.0f, 300.0f);
    ASSERT_TRUE(WaitGone("the arrow goes", arrow, 2 * 60));
    EXPECT_TRUE(RunUntil(
        "the strip slides away", [] { return !gamePanel->IsPanelVisible(); }, 4 * 60));
}

// Over the tower door's details the Skip charges while the player waits with the pointer on it; the press made at
// the first frame the button is drawn charged skips the details, and the stones follow.
TEST_F(HintButtonTest, TheSkipIsTakenAtTheFirstFrameItIsDrawnCharged) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_4_1"));
    AddInventoryItemByName(currentLocationForm, "crank");
    ASSERT_TRUE(walk::WaitInStrip(*this, "the crank lands", "crank", 6 * 60));
    ASSERT_TRUE(HoldItem("crank"));
    ASSERT_TRUE(ClickObject("door"));
    cMinigame* door = OpenedMinigame<cMinigame>(*this, "minigame_l12_door");
    ASSERT_NE(door, nullptr);
    cGameObject* button = gamePanel->hintPanel->hintButton;
    ASSERT_TRUE(DrawnFrame() && IsDrawnObject(button));
    const Rect face = DrawnRects(button).front();
    input.MoveTo((face.left + face.right) / 2.0f, (face.top + face.bottom) / 2.0f);
    // The button's face beside its caption: grey while it charges, gold once it is charged.
    const auto drawnCharged = [&] {
        const uint32_t p = Screenshot().At(int(face.left) + 10, int((face.top + face.bottom) / 2.0f));
        return int((p >> 16) & 0xFF) - int(p & 0xFF) > 40;
    };
    EXPECT_FALSE(drawnCharged()) << "a shown minigame empties the charge";
    // A minute's charge: the frames are drawn one by one over its last stage only (the display's caption stage),
    // as drawing every frame of it would take minutes.
    ASSERT_TRUE(RunUntil(
        "the charge's last stage", [] { return currentGameProfile->hintProgress >= 0.75f; }, 90 * 60));
    ASSERT_TRUE(RunUntil(
        "the Skip drawn charged", [&] { return DrawnFrame() && drawnCharged(); }, 2 * 60));
    input.Button(0, true);
    ASSERT_TRUE(Frame());
    input.Button(0, false);
    ASSERT_TRUE(WaitGone("the details skipped", door, 5 * 60));
    EXPECT_EQ(door->result, "win");
    EXPECT_NE(OpenedMinigame<cMinigame>(*this, "minigame_l4_skulls"), nullptr);
}

} // namespace
