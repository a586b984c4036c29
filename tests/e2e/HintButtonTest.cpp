// The hint button's presses as a player makes them: the arrow it puts over an item's slot, pointing into the strip
// for as long as it shows.
#include "PlayHarness.h"
#include "playthrough/Walk.h"

#include "sources/framework/LocationLookups.h"
#include "sources/framework/cScreenFade.h"
#include "sources/panels/cHintPanel.h"

namespace {

using namespace e2e;

class HintButtonTest : public PlayHarness {
protected:
    void Enter(const std::string& location) {
        ASSERT_TRUE(StartUp("-location " + location));
        ASSERT_TRUE(RunUntil(
            "enter " + location,
            [&] { return CurrentLocation() == location && gamePanel && !cScreenFade::Instance()->running; }, 60 * 60));
        // The Tower takes no mouse in its first second.
        Run(1.2f);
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

} // namespace
