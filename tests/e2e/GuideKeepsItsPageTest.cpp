// The strategy guide opened from the main menu, turned on, closed and opened again: the same window comes back at
// the spread the player left it on.
#include "playthrough/Ending.h"

namespace {

using namespace e2e;
using namespace e2e::ending;

class GuideKeepsItsPageTest : public PlayHarness {};

TEST_F(GuideKeepsItsPageTest, TheGuideOpensAgainWhereItWasLeft) {
    ASSERT_TRUE(StartGame());
    // The first start asks for a name.
    ASSERT_TRUE(RunUntil(
        "the name box", [] { return g_editBoxForm && g_editBoxForm->GetState() == cGameForm::kWorking; }, 30 * 60));
    ASSERT_TRUE(TypeText("Mira"));
    ASSERT_TRUE(PressKey(plat::kKeyReturn));
    ASSERT_TRUE(RunUntil(
        "the menu", [] { return AtTheMenu() && !OkBoxOpen() && Gone(g_editBoxForm); }, 10 * 60));

    // Clicks the menu's strategy entry and polls the launcher's window until a working guide
    // appears; it returns null if none works in time, so each caller's ASSERT_NE stops the test.
    auto openGuide = [&]() -> cStrategyGuideForm* {
        EXPECT_TRUE(ClickObject("main_menu_back/strategy"));
        cStrategyGuideForm* guide = nullptr;
        EXPECT_TRUE(RunUntil(
            "the guide",
            [&] {
                guide = dynamic_cast<cStrategyGuideForm*>(strategyGuideLauncher.window);
                return Working(guide);
            },
            4 * 60));
        return Working(guide) ? guide : nullptr;
    };
    cStrategyGuideForm* guide = openGuide();
    ASSERT_NE(guide, nullptr);
    // A fresh guide opens on spread 1; each press of "next" below moves it on by one, leaving it
    // on spread 3.
    ASSERT_EQ(guide->spread, 1);
    for (int spread : {2, 3}) {
        Run(0.6f);
        ASSERT_TRUE(ClickOn(guide->node.FindDescendant("next")));
        ASSERT_EQ(guide->spread, spread);
    }
    Run(0.6f);
    ASSERT_TRUE(ClickOn(guide->node.FindDescendant("close")));
    // Closing counts as done once the launcher holds another window or this guide is gone.
    ASSERT_TRUE(RunUntil(
        "the guide closes", [&] { return strategyGuideLauncher.window != guide || Gone(guide); }, 3 * 60));
    ASSERT_TRUE(RunUntil(
        "the menu after the guide", [] { return AtTheMenu(); }, 3 * 60));

    // The launcher still pointing at the closed guide is what lets the reopened window be the same
    // object that kept spread 3.
    ASSERT_EQ(strategyGuideLauncher.window, guide) << "the closed guide is kept";
    cStrategyGuideForm* again = openGuide();
    ASSERT_EQ(again, guide);
    EXPECT_EQ(again->spread, 3);
    ASSERT_NE(again->shownSpread, nullptr);
    // The shown spread's page children check what is drawn, not only the spread counter.
    EXPECT_NE(again->shownSpread->node.FindChild("page3"), nullptr) << "spread 3 shows records 3 and 4";
    EXPECT_NE(again->shownSpread->node.FindChild("page4"), nullptr);
}

} // namespace
