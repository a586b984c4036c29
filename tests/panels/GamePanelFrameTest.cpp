// The in-game panel drawn over the first location: a strip of items with a stack of five, the left arrow on and a
// slot under the mouse; and the panel slid out.
#include "GamePanelFixture.h"

namespace {

class GamePanelFrameTest : public paneltest::GamePanelTest {};

TEST_F(GamePanelFrameTest, ThePanelOverTheEntranceHall) {
    BuildScene("location_1_1");
    EnterLocation("location_1_1");
    profile->items = {{"lantern", 1}, {"coins!", 5},    {"(2)boy", 1},   {"crank", 1},
                      {"compass", 1}, {"study_key", 1}, {"clock_key", 1}};
    panel->RestoreState();
    ASSERT_EQ(Arrows(), "left-");
    const auto [x, y] = SlotPoint(inventory->shownSlots[2]);
    Mouse(x, y);
    Run(0.3f);
    ASSERT_TRUE(inventory->shownSlots[2]->hovered);
    ExpectGolden("panel_location_1_1", Render());
}

TEST_F(GamePanelFrameTest, ThePanelSlidOut) {
    BuildScene("location_1_1");
    profile->items = {{"lantern", 1}, {"coins!", 5}};
    panel->StorePanelVisible(false);
    panel->RestoreState();
    Mouse(512, 500);
    Run(0.3f);
    ExpectGolden("panel_out", Render());
}

} // namespace
