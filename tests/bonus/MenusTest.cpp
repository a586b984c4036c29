// The game's main menu (mode, unlock and reset, console words, music, the windows it opens), the in-game options,
// the credits and the need-help question.
#include "BonusFixture.h"

#include "framework/cFrameworkUtils.h"
#include "framework/cFunctionDelegate.h"
#include "scene/controls/cMouseCursor.h"
#include "sources/bonus/cCreditsForm.h"
#include "sources/bonus/cInGameOptions.h"
#include "sources/bonus/cMainMenuForm.h"
#include "sources/bonus/cNeedHelpWindow.h"
#include "sources/bonus/cStrategyGuideForm.h"
#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cGameShellForm.h"
#include "sources/framework/cScreenFade.h"

#include <map>
#include <vector>

namespace {

using bonustest::BonusTest;

// Each test builds the main menu, which must become cMainMenuForm::instance, and wires the
// strategy guide launcher under the default camera. TearDown destroys any guide and clears the
// pointer.
class MainMenuFormTest : public BonusTest {
protected:
    void SetUp() override {
        BonusTest::SetUp();
        menu = CreateMainMenu();
        ASSERT_EQ(cMainMenuForm::instance, menu);
        strategyGuideLauncher.windowName = "strategy_guide";
        strategyGuideLauncher.createWindow = &cOptionsLauncher::Create<cStrategyGuideForm>;
        strategyGuideLauncher.parent = scene->GetDefaultCamera();
    }
    void TearDown() override {
        strategyGuideLauncher.Destroy();
        strategyGuideLauncher.window = nullptr;
        BonusTest::TearDown();
    }
    // Active and Enabled read the named descendant's flags; the tests use them as "shown" and
    // "takes clicks".
    bool Active(const char* name) { return menu->node.FindDescendant(name)->properties.active; }
    bool Enabled(const char* name) { return menu->node.FindDescendant(name)->properties.enabled; }
    // A clip counts as playing when either the form's animation or its model animation runs it.
    bool Plays(const char* clip) { return menu->animation.IsPlaying(clip) || menu->modelAnimation.IsPlaying(clip); }
    // Var returns a reference into the profile, so assigning to it sets the variable.
    std::string& Var(const char* name) { return profile->GetVariable(name); }
    // TypeWord puts the text into the console and calls the menu's console handler directly, as if
    // the word had been entered.
    void TypeWord(const std::string& text) {
        menu->console->properties.SetProperty("text", text);
        menu->OnConsoleText(menu->console);
    }

    cMainMenuForm* menu = nullptr;
};

TEST_F(MainMenuFormTest, TheLockedMenuShowsTheMainGameAndExplainsTheLockedExtras) {
    Var("global.ce_mode") = "false";
    menu->Show();
    EXPECT_TRUE(Active("start"));
    EXPECT_FALSE(Active("start_ce"));
    // Although the extra_content button is not enabled, the click later in this test still brings
    // up the OK box with the open-text message.
    EXPECT_FALSE(Enabled("extra_content"));
    EXPECT_TRUE(Plays("saw_loop"));
    ASSERT_TRUE(RunUntilState(menu, cGameForm::kWorking));
    ClickObject(menu->node.FindDescendant("extra_content"));
    EXPECT_EQ(OkBoxText(), Text("extracontent_open_text"));
}

// The column's buttons, locked and unlocked: each shown one has a place of its own, and the bonus chapter's start
// takes the main game's (the two never show together), so no slot stays empty above the options.
TEST_F(MainMenuFormTest, TheShownButtonsOfTheColumnNeverShareAPlace) {
    // main_menu_back is the column whose children are the menu's buttons.
    cGameObject* column = menu->node.FindDescendant("main_menu_back");
    ASSERT_NE(column, nullptr);
    auto height = [](cGameObject* button) { return button->transform.localMatrix.GetTranslation().y; };
    for (const bool unlocked : {false, true}) {
        menu->UpdateState(unlocked);
        // Heights are the map's keys, so emplace fails for a second shown button at the same
        // height. The message then names both buttons, and places[] finds the key that is already
        // there.
        std::map<float, std::string> places;
        for (cGameObject* button : column->node.children)
            if (button->properties.active) {
                EXPECT_TRUE(places.emplace(height(button), button->name).second)
                    << button->name << " over " << places[height(button)] << (unlocked ? " (unlocked)" : "");
            }
    }
    EXPECT_FLOAT_EQ(height(menu->node.FindDescendant("start_ce")), height(menu->node.FindDescendant("start")));
}

TEST_F(MainMenuFormTest, FinishingTheGameUnlocksOnceAndStartsAFreshBonusGame) {
    // A profile that has just finished the main game. The show must play the unlock clip and reset
    // the profile, keeping the three global flags and noHelp and clearing gameFinished.
    Var("global.game_finished") = "true";
    Var("global.ce_finished") = "false";
    Var("global.ce_mode") = "true";
    Var("global.some_progress") = "kept?";
    profile->gameFinished = true;
    profile->noHelp = true;
    menu->Show();
    EXPECT_TRUE(Plays("unlock_extra_content"));
    // A variable outside the kept flags is emptied by the reset.
    EXPECT_EQ(Var("global.some_progress"), "") << "the profile was reset";
    EXPECT_EQ(Var("global.game_finished"), "true");
    EXPECT_EQ(Var("global.ce_finished"), "false");
    EXPECT_EQ(Var("global.ce_mode"), "true");
    EXPECT_TRUE(profile->noHelp);
    EXPECT_FALSE(profile->gameFinished);
    EXPECT_TRUE(Active("start_ce"));
    EXPECT_FALSE(Active("start"));
    EXPECT_TRUE(Enabled("extra_content"));

    // The played flag went with the reset: the next show unlocks once more, without a reset; then only resets.
    Var("global.some_progress") = "kept";
    // All clips are stopped first, so Plays sees only the clip that the next Show starts.
    menu->animation.StopAll();
    menu->Show();
    EXPECT_TRUE(Plays("unlock_extra_content"));
    EXPECT_EQ(Var("global.some_progress"), "kept");
    menu->animation.StopAll();
    menu->Show();
    // The third show plays only the reset clip and leaves the profile alone.
    EXPECT_TRUE(Plays("reset_extra_content"));
    EXPECT_EQ(Var("global.some_progress"), "kept");
}

// With both chapters finished the start only tells so; the column the start faded out comes back, so the menu
// stays usable.
TEST_F(MainMenuFormTest, AFinishedBonusChapterOnlyTellsAndTheColumnComesBack) {
    Var("global.ce_mode") = "true";
    Var("global.ce_finished") = "true";
    // The game's own on_game handler is set, so the start runs its full path.
    menu->SetEventHandler("on_game", MakeFunctionDelegate(&OnMainMenuGame));
    menu->Show();
    ASSERT_TRUE(RunUntilState(menu, cGameForm::kWorking));
    cGameObject* quit = menu->node.FindDescendant("quit");
    // The refresh is needed because the alpha is read from the world colour, not the local one.
    auto alpha = [&] {
        scene->RefreshObject(quit);
        return quit->transform.worldColour.a;
    };
    Run(1.0f);
    ASSERT_GT(alpha(), 0.99f);
    menu->OnStartBonusChapter(menu->node.FindDescendant("start_ce"));
    // 0.3 s after the start the column has dimmed below 0.9.
    Run(0.3f);
    EXPECT_LT(alpha(), 0.9f) << "the column fades out for the start";
    Run(1.0f);
    // A second later the OK box shows the finish-game message, and the menu is enabled again with
    // its column fully shown.
    EXPECT_EQ(OkBoxText(), Text("extracontent_finishgame_text"));
    EXPECT_TRUE(menu->properties.enabled);
    EXPECT_GT(alpha(), 0.99f) << "the column is back";
}

TEST_F(MainMenuFormTest, ConsoleWordsAcceptOneLeadingExtraCharacterOnly) {
    const struct {
        const char* typed;
        bool finished;
    } cases[] = {{"plumtwig", true},   {"xplumtwig", true}, {"xxplumtwig", false},
                 {"plumtwigx", false}, {"Plumtwig", false}, {"", false}};
    for (const auto& c : cases) {
        // Both flags are reset before each case, so each word is judged on its own.
        Var("global.game_finished") = "false";
        Var("global.ce_mode") = "true";
        TypeWord(c.typed);
        EXPECT_EQ(Var("global.game_finished"), c.finished ? "true" : "false") << c.typed;
    }
    // The second word finishes both and resets a main-game profile once, keeping both.
    Var("global.ce_mode") = "false";
    Var("global.game_finished") = "false";
    Var("global.marker") = "x";
    TypeWord("lanternox");
    EXPECT_EQ(Var("global.game_finished"), "true");
    EXPECT_EQ(Var("global.ce_finished"), "true");
    EXPECT_EQ(Var("global.ce_mode"), "true");
    // The reset empties the marker.
    EXPECT_EQ(Var("global.marker"), "");
}

TEST_F(MainMenuFormTest, TheMenuStartsItsMusicOnlyWhenNonePlaysAndItIsUpdated) {
    menu->music.AssignSound("music_menu_1");
    cSoundPlayer* player = cSoundPlayer::Instance();
    menu->Show();
    // Show alone does not start the music; the first update does.
    scene->Update(0.05f);
    ASSERT_TRUE(player->IsMusicPlaying());
    // Exactly one entry shows that the menu started one track.
    ASSERT_EQ(player->GetMusic().size(), 1u);
    // Suspended music is left alone.
    player->SuspendMusic(0.0f);
    scene->Update(0.05f);
    EXPECT_FALSE(player->IsMusicPlaying());
    // A covered menu is not updated and starts nothing.
    player->StopMusic(0.0f);
    // The player's own Update runs after the stop, before the inactive menu is updated.
    player->Update();
    // An inactive menu is not updated, so its update cannot start the music.
    menu->properties.active = false;
    scene->Update(0.05f);
    EXPECT_FALSE(player->IsMusicPlaying());
    menu->properties.active = true;
    // Once the menu is active again, the next update starts the music.
    scene->Update(0.05f);
    EXPECT_TRUE(player->IsMusicPlaying());
}

TEST_F(MainMenuFormTest, TheGuideOpensOnceAndNotWhileTheMenuLeavesOrATransitionRuns) {
    menu->Show();
    ASSERT_TRUE(RunUntilState(menu, cGameForm::kWorking));
    // A menu in kDisappear does not open the guide.
    menu->SelectState(cGameForm::kDisappear);
    menu->OnStrategy(nullptr);
    EXPECT_EQ(strategyGuideLauncher.window, nullptr);
    menu->SelectState(cGameForm::kWorking);
    // While the screen fade runs, the guide does not open either.
    cScreenFade::Instance()->running = true;
    menu->OnStrategy(nullptr);
    EXPECT_EQ(strategyGuideLauncher.window, nullptr);
    // The fade flag is cleared so that the next call opens the guide.
    cScreenFade::Instance()->running = false;

    menu->OnStrategy(nullptr);
    auto* guide = dynamic_cast<cStrategyGuideForm*>(strategyGuideLauncher.window);
    ASSERT_NE(guide, nullptr);
    // The launcher's guide records that it was opened from the main menu.
    EXPECT_TRUE(guide->openedFromMainMenu);
    ASSERT_TRUE(RunUntilState(guide, cGameForm::kWorking));
    EXPECT_FALSE(menu->properties.active) << "the guide switches the menu off while it works";
    // A second call while the guide exists shows that same window and builds no new one.
    menu->OnStrategy(nullptr);
    EXPECT_EQ(strategyGuideLauncher.window, guide) << "a second click re-shows the same window";
    guide->Hide();
    // Hiding the guide turns the menu on again at once.
    EXPECT_TRUE(menu->properties.active);
}

// Builds the in-game options under the default camera with its main-menu button, and creates the
// cursor so the requested cursor names can be read.
class InGameOptionsTest : public BonusTest {
protected:
    void SetUp() override {
        BonusTest::SetUp();
        options = new cInGameOptions("in_game_options");
        scene->Update(0.0f);
        ASSERT_EQ(options->GetParent(), scene->GetDefaultCamera());
        ASSERT_NE(options->mainMenuButton, nullptr);
        cMouseCursor::Instance();
    }
    void ShowWorking() {
        options->Show();
        ASSERT_TRUE(RunUntilState(options, cGameForm::kWorking));
    }
    cInGameOptions* options = nullptr;
};

TEST_F(InGameOptionsTest, TheHandShowsOverThreeButtonsButNotOverTheGuideButton) {
    ShowWorking();
    const struct {
        const char* button;
        const char* cursor;
    } cases[] = {{"to_main_menu", "hand"}, {"close", "hand"}, {"options", "hand"}, {"strategy", "cursor"}};
    for (const auto& c : cases) {
        const cVector3 p = At(options->node.FindDescendant(c.button));
        // The mouse moves to each button's origin, and one frame runs the hover.
        FrameAt(p.x, p.y);
        EXPECT_EQ(cMouseCursor::Instance()->GetRequestedName(), c.cursor) << c.button;
    }
}

TEST_F(InGameOptionsTest, ButtonsWorkOnlyWhileTheWindowWorks) {
    options->Show();
    ASSERT_EQ(options->GetState(), cGameForm::kAppear);
    // A click during kAppear does not start the hide.
    ClickObject(options->closeButton);
    EXPECT_NE(options->GetState(), cGameForm::kDisappear) << "no input while appearing";
    ASSERT_TRUE(RunUntilState(options, cGameForm::kWorking));
    ClickObject(options->closeButton);
    EXPECT_EQ(options->GetState(), cGameForm::kDisappear);
}

TEST_F(InGameOptionsTest, ToMainMenuDuringATransitionOnlyHides) {
    ShowWorking();
    cScreenFade* fade = cScreenFade::Instance();
    // While a location-to-location fade runs, OnMainMenu only hides the window and leaves the
    // fade's mode as it was.
    fade->running = true;
    fade->mode = cScreenFade::kLocationToLocation;
    options->OnMainMenu(nullptr);
    EXPECT_EQ(options->GetState(), cGameForm::kDisappear);
    EXPECT_EQ(fade->mode, cScreenFade::kLocationToLocation);
    fade->running = false;
    // The fade is set back to idle so that the second attempt starts from rest.
    fade->mode = cScreenFade::kIdle;
    ShowWorking();
    options->OnMainMenu(nullptr);
    // With no transition running, the call starts the fade to the menu.
    EXPECT_EQ(fade->mode, cScreenFade::kToMenu);
    // All three fade fields are cleared, so no later test sees a pending fade.
    fade->running = false;
    fade->startPending = false;
    fade->mode = cScreenFade::kIdle;
}

TEST_F(InGameOptionsTest, TheOptionsMenuIsReusedWhileItExistsAndRebuiltAfter) {
    ShowWorking();
    options->OnOptions(nullptr);
    cGameForm* first = options->optionsLauncher.window;
    ASSERT_NE(first, nullptr);
    // This window is removed when it closes, unlike the bonus window, which the launcher keeps.
    EXPECT_TRUE(first->removeOnClose);
    // While the window exists, a second request returns that same window.
    options->OnOptions(nullptr);
    EXPECT_EQ(options->optionsLauncher.window, first);
    // While a window is being built a request does nothing.
    first->Hide();
    ASSERT_TRUE(RunUntilState(first, cGameForm::kClosed));
    scene->Update(0.0f);
    scene->Update(0.0f);
    // Two updates after closing, the window has been removed and the launcher's pointer is null.
    EXPECT_EQ(options->optionsLauncher.window, nullptr);
    // With opening set, Show builds nothing.
    options->optionsLauncher.opening = true;
    options->optionsLauncher.Show();
    EXPECT_EQ(options->optionsLauncher.window, nullptr);
    options->optionsLauncher.opening = false;
    // Once opening is cleared, a request builds a new window.
    options->OnOptions(nullptr);
    EXPECT_NE(options->optionsLauncher.window, nullptr);
}

class CreditsTest : public BonusTest {
protected:
    void SetUp() override {
        BonusTest::SetUp();
        // The "main_menu" object is the window behind the credits, which they switch off and on
        // again.
        behind = new cGameObject("main_menu", scene->GetDefaultCamera());
    }
    cCreditsForm* Open() {
        auto* credits = new cCreditsForm(behind);
        scene->Update(0.0f);
        credits->Show();
        watched = credits;
        return credits;
    }
    // Alive only compares pointers with the camera's children and never reads through watched, so
    // it still works after the credits are deleted.
    bool Alive() {
        for (cGameObject* child : scene->GetDefaultCamera()->node.children)
            if (child == watched)
                return true;
        return false;
    }
    cGameObject* behind = nullptr;
    cGameObject* watched = nullptr;
};

TEST_F(CreditsTest, TheCreditsHideTheMenuWhileTheyRollAndGoAwayWhenClosed) {
    cCreditsForm* credits = Open();
    EXPECT_EQ(credits->GetParent(), scene->GetDefaultCamera());
    // Show starts the movie_credits clip.
    ASSERT_TRUE(credits->animation.IsPlaying("movie_credits"));
    ASSERT_TRUE(RunUntilState(credits, cGameForm::kWorking));
    EXPECT_FALSE(behind->properties.active);
    Run(3.0f);
    EXPECT_EQ(credits->GetState(), cGameForm::kWorking) << "still rolling";
    // Any click on the screen closes the rolling credits and turns the window behind back on at
    // once.
    Click(500, 400);
    EXPECT_EQ(credits->GetState(), cGameForm::kDisappear);
    EXPECT_TRUE(behind->properties.active);
    Run(2.0f);
    // Two seconds after the click, the credits are no longer among the camera's children.
    EXPECT_FALSE(Alive());
}

// The credits scroll up through their frame: half way several lines are inside it, and each line has risen by
// the same amount without moving sideways.
TEST_F(CreditsTest, HalfWaySeveralLinesShowInsideTheFrame) {
    cCreditsForm* credits = Open();
    cGameObject* frame = credits->node.FindDescendant("frame");
    ASSERT_NE(frame, nullptr);
    std::vector<cGameObject*> lines;
    // Collects line_0, line_1 and so on, stopping at the first number that is missing.
    for (int i = 0;; ++i) {
        cGameObject* line = credits->node.FindDescendant("line_" + std::to_string(i));
        if (!line)
            break;
        lines.push_back(line);
    }
    ASSERT_GE(lines.size(), 4u);
    auto place = [](cGameObject* object) { return At(object); };
    std::vector<cVector3> start;
    // The starting places are taken before the scroll begins.
    for (cGameObject* line : lines)
        start.push_back(place(line));
    ASSERT_TRUE(RunUntilState(credits, cGameForm::kWorking));
    // The scroll is four seconds past kWorking.
    for (int i = 0; i < 8; ++i)
        scene->Update(0.5f);
    ASSERT_EQ(credits->GetState(), cGameForm::kWorking);
    // The frame's world bounds are refreshed before they are read.
    frame->transform.UpdateWorldBounds();
    const cBoundingBox& box = frame->transform.worldBox;
    size_t inside = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const cVector3 now = place(lines[i]);
        EXPECT_FLOAT_EQ(now.x, start[i].x) << lines[i]->name;
        // With y pointing up, each line must have risen more than 100 units.
        EXPECT_GT(now.y, start[i].y + 100.0f) << lines[i]->name;
        // Only the y of each line is compared with the frame's box.
        inside += now.y > box.min.y && now.y < box.max.y ? 1 : 0;
    }
    EXPECT_GE(inside, 4u);
}

TEST_F(CreditsTest, AClickWhileAppearingHidesAtOnceAndLaterClicksChangeNothing) {
    cCreditsForm* credits = Open();
    ASSERT_EQ(credits->GetState(), cGameForm::kAppear);
    // A press alone while the credits appear hides them at once.
    FrameAt(500, 400, true);
    EXPECT_EQ(credits->GetState(), cGameForm::kDisappear);
    EXPECT_TRUE(behind->properties.active);
    FrameAt(500, 400, false);
    // This drains the sounds played so far; their count is used only in the message.
    const size_t sounds = TakeSounds().size();
    FrameAt(500, 400, true);
    // A later press plays no second hide sound.
    EXPECT_EQ(TakeSounds().size(), 0u) << "no second hide sound (" << sounds << " before)";
}

TEST_F(CreditsTest, WithoutTheCreditsClipTheWindowHidesInItsFirstWorkingFrame) {
    cCreditsForm* credits = Open();
    // Stopping both animation sets removes the credits clip. With the state forced to kWorking,
    // one frame is enough to hide the window.
    credits->animation.StopAll();
    credits->modelAnimation.StopAll();
    credits->SelectState(cGameForm::kWorking);
    Frame();
    EXPECT_EQ(credits->GetState(), cGameForm::kDisappear);
}

TEST_F(BonusTest, BothHelpAnswersTurnHelpOnAndOnlyNoChoosesTheHardMode) {
    for (const bool yes : {true, false}) {
        // The flags are reset on each pass, so each answer is checked from the same start.
        profile->reservedFlag = false;
        profile->noHelp = yes;
        profile->GetVariable("global.show_help") = "false";
        auto* window = new cNeedHelpWindow("difficultyMenu", scene->GetDefaultCamera());
        // The yes button's path must exist before the window is shown.
        ASSERT_NE(window->node.FindByPath("window_profile_small/yes"), nullptr);
        // Idle until asked: a location loaded past its question builds the window and must not show it.
        EXPECT_FALSE(window->properties.active);
        window->Show();
        ASSERT_TRUE(RunUntilState(window, cGameForm::kWorking));
        ClickObject(window->node.FindByPath(yes ? "window_profile_small/yes" : "window_profile_small/no"));
        EXPECT_EQ(window->GetState(), cGameForm::kDisappear) << yes;
        // Both answers set show_help to "true". noHelp ends as the opposite of yes, and
        // reservedFlag records that an answer was given.
        EXPECT_EQ(profile->GetVariable("global.show_help"), "true") << yes;
        EXPECT_EQ(profile->noHelp, !yes);
        EXPECT_TRUE(profile->reservedFlag) << "the answer is recorded";
        // The test built this window, so it deletes it before the next pass builds another.
        delete window;
    }
}

} // namespace
