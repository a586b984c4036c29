// Golden frames of the game menus' windows and the bonus content on the demo data.
#include "BonusFixture.h"

#include "sources/bonus/cCreditsForm.h"
#include "sources/bonus/cExtraMovieForm.h"
#include "sources/bonus/cGalleryForm.h"
#include "sources/bonus/cInGameOptions.h"
#include "sources/bonus/cMainMenuForm.h"
#include "sources/bonus/cNeedHelpWindow.h"
#include "sources/bonus/cSlideShow.h"
#include "sources/bonus/cStrategyGuideForm.h"
#include "sources/bonus/cVideoGallery.h"
#include "sources/framework/cGameShellForm.h"

namespace {

using bonustest::BonusTest;

// Gives the golden tests one step that brings a form to the state its frame is taken in.
class BonusFramesTest : public BonusTest {
protected:
    // Shows the form, waits up to the fixture's five seconds for kWorking, then runs half a second
    // more before the test renders, so each golden is taken at the same point after the window has
    // appeared.
    void Working(cGameForm* form) {
        form->Show();
        ASSERT_TRUE(RunUntilState(form, cGameForm::kWorking));
        scene->Update(0.5f);
    }
};

TEST_F(BonusFramesTest, MainMenuLockedAndUnlocked) {
    cMainMenuForm* menu = CreateMainMenu();
    // The locked golden depends on ce_mode being "false" before Working shows the menu.
    profile->GetVariable("global.ce_mode") = "false";
    Working(menu);
    scene->Update(1.0f);
    ExpectGolden("main_menu_locked", Render());
    // The same menu object switches to its unlocked buttons; the extra second of updates lets that
    // change appear before the second golden is rendered.
    menu->UpdateState(true);
    scene->Update(1.0f);
    ExpectGolden("main_menu_unlocked", Render());
}

TEST_F(BonusFramesTest, InGameOptionsAndHelpQuestion) {
    auto* options = new cInGameOptions("in_game_options");
    scene->Update(0.0f);
    Working(options);
    ExpectGolden("in_game_options", Render());
    options->Hide();
    // The options window must reach kClosed before the help question is built, so the "need_help"
    // golden holds only the question.
    ASSERT_TRUE(RunUntilState(options, cGameForm::kClosed));
    auto* help = new cNeedHelpWindow("difficultyMenu", scene->GetDefaultCamera());
    Working(help);
    ExpectGolden("need_help", Render());
}

TEST_F(BonusFramesTest, CreditsMidScroll) {
    auto* credits = new cCreditsForm(nullptr);
    scene->Update(0.0f);
    credits->Show();
    ASSERT_TRUE(RunUntilState(credits, cGameForm::kWorking));
    // Eight half-second updates put the scroll four seconds past kWorking; that is the point the
    // golden fixes.
    for (int i = 0; i < 8; ++i)
        scene->Update(0.5f);
    ExpectGolden("credits_mid_scroll", Render());
}

TEST_F(BonusFramesTest, AMovieFrameWithItsSubtitle) {
    auto* gallery = new cVideoGallery("gallery", scene->GetDefaultCamera());
    gallery->properties.SetProperty("pictures", "extracontent_video");
    scene->Update(0.0f);
    cExtraMovieForm* form = gallery->movieForm;
    form->SetMovie("intro");
    form->Show();
    ASSERT_TRUE(RunUntilState(form, cGameForm::kWorking));
    // "intro"'s first subtitle covers 0.5 to 2.5 s of the movie.
    for (int i = 0; i < 4; ++i)
        scene->Update(0.25f);
    // Four quarter-second updates bring the movie to 1 s, inside the first subtitle's 0.5 to 2.5
    // s. The state check makes sure the form has not left kWorking before the frame is taken.
    ASSERT_EQ(form->GetState(), cGameForm::kWorking);
    ExpectGolden("movie_subtitle", Render());
}

TEST_F(BonusFramesTest, GuideHomeSpreadTwoAndAPicture) {
    auto* guide = new cStrategyGuideForm("strategy_guide", nullptr);
    guide->node.SetParent(scene->GetDefaultCamera(), false);
    // Placed as the launcher places it.
    OnStrategyGuideOpened(guide);
    Working(guide);
    ExpectGolden("guide_home", Render());
    // Page 2 is the spread whose "pictures" slide show gives the last golden its viewer.
    guide->SetPage(2, false);
    scene->Update(0.5f);
    ExpectGolden("guide_spread_2", Render());
    auto* pictures = dynamic_cast<cSlideShow*>(guide->shownSpread->node.FindDescendant("pictures"));
    ASSERT_NE(pictures, nullptr);
    // The viewer is set to the first picture and then shown through Working, like the other
    // windows.
    pictures->viewer->ShowPicture(0, false);
    Working(pictures->viewer);
    ExpectGolden("guide_picture", Render());
}

} // namespace
