// The diary open when the player leaves for the main menu: it closes with the location, nothing of it stays over
// the menu, and it is open again when the game goes on.
#include "playthrough/MenuRoundTrip.h"

#include "sources/panels/cDiary.h"

namespace {

using namespace e2e;

class DiaryToMenuTest : public PlayHarness {};

TEST_F(DiaryToMenuTest, TheDiaryClosesWithTheLocationAndOpensAgainWithTheGame) {
    ASSERT_TRUE(StartUp("-location location_2_3"));
    ASSERT_TRUE(RunUntil(
        "enter the Garden", [] { return menuroundtrip::Settled("location_2_3"); }, 60 * 60));
    // The panel slides in under the mouse; its diary button opens the diary.
    ASSERT_TRUE(HoverObject("inv_panel/mouse_over"));
    ASSERT_TRUE(RunUntil(
        "the panel in",
        [] {
            return gamePanel->GetState() == cGameForm::kWorking && gamePanel->IsPanelVisible() &&
                   !gamePanel->animation.IsPlaying("show_panel");
        },
        5 * 60));
    cDiary* diary = cDiary::instance;
    ASSERT_NE(diary, nullptr);
    ASSERT_TRUE(ClickOn(gamePanel->diaryButton));
    ASSERT_TRUE(RunUntil(
        "the diary", [&] { return diary->GetState() == cGameForm::kWorking; }, 3 * 60));
    ASSERT_TRUE(currentGameProfile->diaryOpen);

    // The panel's menu, then "to main menu".
    cGameForm* options = gamePanel->optionsWindow;
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(ClickObject("panel_menu/menu"));
    ASSERT_TRUE(RunUntil(
        "the in-game options", [&] { return options->GetState() == cGameForm::kWorking; }, 2 * 60));
    ASSERT_NO_FATAL_FAILURE(menuroundtrip::OptionsToTheMainMenu(*this));
    EXPECT_FALSE(diary->IsOpen()) << "state " << diary->GetState();
    EXPECT_TRUE(currentGameProfile->diaryOpen);
    Screenshot();
    EXPECT_TRUE(IsDrawnObject(mainMenuLauncher.window));
    EXPECT_FALSE(IsDrawnObject(diary)) << "the diary over the menu";

    // Back into the game: the diary is open again over the Garden.
    ASSERT_TRUE(ClickObject("main_menu_back/start"));
    ASSERT_TRUE(RunUntil(
        "back in the Garden", [] { return menuroundtrip::Settled("location_2_3"); }, 20 * 60));
    EXPECT_EQ(diary->GetState(), cGameForm::kWorking);
}

} // namespace
