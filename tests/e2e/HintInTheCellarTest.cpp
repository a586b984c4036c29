// The hint in a hidden-object scene, as a player uses it in the cellar: the item it glows over is taken by a press
// under the glow, and the button charges again when the last item of the list was found while it refilled.
#include "PlayHarness.h"
#include "playthrough/HallOpening.h"

#include "sources/panels/cHintPanel.h"
#include "sources/panels/cIspyControl.h"
#include "sources/panels/cIspyPanel.h"

namespace {

using namespace e2e;

class HintInTheCellarTest : public PlayHarness {
protected:
    // A new game in the Hall, down into the cellar with its list open.
    void GoDown() {
        ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this));
        ASSERT_TRUE(ClickObject("rug_open"));
        ASSERT_TRUE(WaitDrawn("the cellar opens", "l1_1_ispy_cellar", 5 * 60));
        ASSERT_TRUE(WaitSettled("the cellar's zoom ends", "l1_1_ispy_cellar", 3 * 60));
    }
    static size_t ItemsToFind() {
        size_t count = 0;
        for (cIspyControl* list : gamePanel->ispyPanel->lists)
            count += list->pendingItems.size();
        return count;
    }
    // The hint button pressed where it is drawn, once charged; then its glow over an item waited for: where it
    // stands on the screen.
    void AskForHint(Point& glow) {
        cHintPanel* hints = gamePanel->hintPanel.get();
        ASSERT_TRUE(ShowPanel());
        ASSERT_TRUE(RunUntil(
            "the hint charged", [&] { return hints->hintButton->IsEnabled(); }, 90 * 60));
        ASSERT_TRUE(ClickOn(hints->hintButton));
        ASSERT_TRUE(WaitDrawn("the hint's glow", "ispy_hint_effect", 3 * 60));
        cGameObject* effect = Find("ispy_hint_effect");
        glow = ToWindow(effect, effect->transform.worldMatrix.GetTranslation());
    }
};

TEST_F(HintInTheCellarTest, ThePressUnderTheGlowFindsTheItem) {
    ASSERT_NO_FATAL_FAILURE(GoDown());
    const size_t before = ItemsToFind();
    Point glow;
    ASSERT_NO_FATAL_FAILURE(AskForHint(glow));
    // While the glow plays, the pointer over it: the item under it takes the press, not the panel the glow
    // belongs to.
    input.MoveTo(glow.x, glow.y);
    ASSERT_TRUE(Frame());
    cGameObject* under = PickAt(glow);
    ASSERT_NE(under, nullptr) << "nothing takes a press under the hint's glow";
    ASSERT_TRUE(ClickObjectAt(under, glow));
    EXPECT_EQ(ItemsToFind(), before - 1);
}

TEST_F(HintInTheCellarTest, TheHintChargesAgainWhenTheLastItemWasFoundDuringItsRefill) {
    ASSERT_NO_FATAL_FAILURE(GoDown());
    // All but the boy found by hand.
    for (const char* item : {"key_1", "key_2", "cellar_box", "book", "bottle", "candle"})
        ASSERT_TRUE(ClickObject(item)) << item;
    ASSERT_TRUE(RunUntil(
        "one item left", [] { return ItemsToFind() == 1; }, 20 * 60));
    Point glow;
    ASSERT_NO_FATAL_FAILURE(AskForHint(glow));
    // The last item found, once the glow has gone, while the doll refills the charge: the list is whole, and its
    // popup closed.
    ASSERT_TRUE(WaitGone("the glow goes", "ispy_hint_effect", 5 * 60));
    ASSERT_TRUE(ClickObject("boy"));
    ASSERT_TRUE(WaitSettled("the popup", "add_inventory_form", 8 * 60));
    ASSERT_TRUE(ClickObject("add_inventory_form/close"));
    cHintPanel* hints = gamePanel->hintPanel.get();
    EXPECT_TRUE(RunUntil(
        "the hint charged again", [&] { return hints->hintButton->IsEnabled(); }, 120 * 60))
        << "the charge stands at " << hints->Charge();
    ASSERT_TRUE(ShowPanel());
    EXPECT_TRUE(IsDrawnObject(hints->hintButton));
}

} // namespace
