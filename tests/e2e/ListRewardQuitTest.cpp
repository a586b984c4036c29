// A hidden-object list found whole, then the in-game menu or the strategy guide opened before the list's popup of
// items, and the game quit there by the window's close: continued from the main menu, the list goes on to its end,
// its popup shows the two items and they land in the strip. Each case opens the window at another moment of the
// list's end, told by what is drawn: the last find flying to the list, the end effect, the pause after it.
#include "PlayHarness.h"
#include "QuitAndContinue.h"
#include "playthrough/Cellar.h"
#include "playthrough/HallOpening.h"

#include <ostream>
#include <string>

namespace {

using namespace e2e;

struct EndCase {
    const char* name;
    // What is drawn when the window opens: the found item's flight, the end effect, or neither after the effect.
    enum { kFlight, kEffect, kAfterEffect } moment;
    bool guide;
};

// The case's name where a test name or a failure shows the parameter.
void PrintTo(const EndCase& end, std::ostream* out) {
    *out << end.name;
}

class ListRewardQuitTest : public PlayHarness, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ListRewardQuitTest, TheRewardComesAfterContinue) {
    const EndCase& end = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this));
    ASSERT_TRUE(ClickObject("rug_open"));
    ASSERT_TRUE(WaitSettled("the cellar", "cellar_box", 10 * 60));
    ASSERT_TRUE(ClickObject("cellar_box"));
    for (const char* item : {"key_1", "key_2", "book", "bottle", "candle", "boy"}) {
        ASSERT_TRUE(ClickObject(item)) << item;
    }
    ASSERT_TRUE(WaitDrawn("the boy flies", "boy_inv", 30));
    if (end.moment != EndCase::kFlight) {
        ASSERT_TRUE(WaitDrawn("the end effect", "endeffect", 8 * 60));
        if (end.moment == EndCase::kAfterEffect) {
            ASSERT_TRUE(WaitGone("the end effect over", "endeffect", 4 * 60));
        }
    }
    EXPECT_FALSE(IsDrawn("add_inventory_form")) << "the popup came before the window could open";

    ASSERT_TRUE(ShowPanel());
    ASSERT_TRUE(ClickOn(gamePanel->menuButton));
    ASSERT_TRUE(WaitSettled("the menu", "window_options/close", 3 * 60));
    if (end.guide) {
        ASSERT_TRUE(ClickObject("window_options/strategy"));
        ASSERT_TRUE(WaitSettled("the guide", "strategy_guide/close", 3 * 60));
    }
    // Time under the window: whatever it lets run meanwhile has run.
    Run(3.0f);
    ASSERT_TRUE(QuitByClosingTheWindow(*this));
    EXPECT_EQ(Shutdown(), 0);

    ASSERT_NO_FATAL_FAILURE(ContinueFromTheMainMenu(*this, "location_1_1"));
    ASSERT_TRUE(WaitSettled("the popup after Continue", "add_inventory_form", 10 * 60));
    EXPECT_TRUE(IsDrawn("add_inventory_form/item21"));
    EXPECT_TRUE(IsDrawn("add_inventory_form/item22"));
    ASSERT_TRUE(ClickObject("add_inventory_form/close"));
    ASSERT_TRUE(ShowPanel());
    ASSERT_TRUE(WaitSlotDrawn("the lamp glass in the strip", "lamp_glass", 6 * 60));
    ASSERT_TRUE(WaitSlotDrawn("the boy in the strip", "(2)boy", 6 * 60));
    // Given once: the popup of the continued game is the only one that gave them.
    for (const char* item : {"lamp_glass", "(2)boy"}) {
        const cInventorySlot* slot = gamePanel->inventoryPanel->FindSlot(item);
        ASSERT_NE(slot, nullptr) << item;
        EXPECT_EQ(slot->count, 1) << item;
    }
    // The list has ended for good: no list is left to end again.
    EXPECT_TRUE(gamePanel->ispyPanel->lists.empty());
    EXPECT_TRUE(currentGameProfile->ispyScenes.empty());
}

const EndCase kEnds[] = {
    {"MenuWhileTheLastFindFlies", EndCase::kFlight, false},
    {"GuideDuringTheEndEffect", EndCase::kEffect, true},
    {"MenuBeforeThePopup", EndCase::kAfterEffect, false},
};

INSTANTIATE_TEST_SUITE_P(Ends, ListRewardQuitTest, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

} // namespace
