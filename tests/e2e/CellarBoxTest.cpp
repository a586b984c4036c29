// The cellar's box gives the compass once: clicked again after the compass has flown to the list, it sends no second
// compass, so the list counts each find once and ends with its popup of items.
#include "PlayHarness.h"
#include "playthrough/Cellar.h"
#include "playthrough/HallOpening.h"

namespace {

using namespace e2e;

class CellarBoxTest : public PlayHarness {};

TEST_F(CellarBoxTest, TheBoxGivesTheCompassOnce) {
    ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this));
    ASSERT_TRUE(ClickObject("rug_open"));
    ASSERT_TRUE(WaitSettled("the cellar", "cellar_box", 10 * 60));
    ASSERT_TRUE(ClickObject("cellar_box"));
    ASSERT_TRUE(WaitDrawn("the compass flies", "compass_inv", 60));
    ASSERT_TRUE(WaitGone("the compass lands", "compass_inv", kFlightFrames));

    // The box again, where it is drawn: no second compass flies.
    Point box;
    ASSERT_TRUE(Locate("cellar_box", box));
    Click(box.x, box.y);
    for (int frames = 0; frames < 60; frames += kWaitStride) {
        ASSERT_TRUE(Run(float(kWaitStride - 1) * kStep) && DrawnFrame());
        EXPECT_FALSE(IsDrawn("compass_inv")) << "a second compass flies from the box";
    }
    for (const char* item : {"key_1", "key_2", "book", "bottle", "candle", "boy"}) {
        ASSERT_TRUE(ClickObject(item)) << item;
    }
    EXPECT_EQ(cellar::SlotText("Compass"), "Compass");
    ASSERT_TRUE(WaitSettled("the popup", "add_inventory_form", 10 * 60));
}

} // namespace
