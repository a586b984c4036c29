// The locations' screens in the running game, each reached by playing and timed by the game's own state: the pause
// over the Hall once its intro is skipped; the desk's close-up half faded in and working; the cellar's zoom one
// second after the way down was clicked, and the cellar working; the change from the garden to the workshop half way;
// the cellar's completed list with its two items; the Tower's telescope view. Only the frames the goldens read are
// drawn.
#include "PlayHarness.h"
#include "playthrough/HelpQuestion.h"

#include "GoldenFrame.h"
#include "platform/Random.h"
#include "scene/objects/cGameCameraScreen.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameApplication.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cLocationPopups.h"
#include "sources/framework/cMovieForm.h"
#include "sources/framework/cPauseForm.h"
#include "sources/framework/cScreenFade.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"
#include "sources/scenario/Scenario.h"
#include "sources/scenario/cStateDeclaration.h"

#include <algorithm>

namespace {

using namespace e2e;

class LocationGoldensTest : public PlayHarness {
protected:
    // The game started with the command line, its sparkles' and sounds' random choices made the same in every run.
    void Start(const std::string& commandLine) {
        ASSERT_TRUE(StartUp(commandLine));
        plat::SeedRand(2024);
    }
    // The location works under no transition.
    static bool Settled(const std::string& location) {
        return CurrentLocation() == location && currentLocationForm->GetState() == cGameForm::kWorking &&
               !cScreenFade::Instance()->running;
    }
    static std::string ScenarioState() {
        const cStateDeclaration* state = currentLocationForm && currentLocationForm->logic->runner.scenario
                                             ? currentLocationForm->logic->runner.scenario->current
                                             : nullptr;
        return state ? state->name : std::string();
    }
    // The Hall entered directly, up to its intro playing.
    void EnterTheHallsIntro() {
        ASSERT_NO_FATAL_FAILURE(Start("-location location_1_1"));
        ASSERT_TRUE(RunUntil(
            "enter the Hall", [] { return Settled("location_1_1"); }, 60 * 60));
        cMovieForm* movie = currentLocationForm->movieForm;
        ASSERT_NE(movie, nullptr);
        ASSERT_TRUE(RunUntil(
            "the intro", [&] { return movie->GetState() == cGameForm::kWorking; }, 3 * 60));
    }
    // The Hall entered directly, its intro skipped with the movie form's own button.
    void EnterTheHall() {
        ASSERT_NO_FATAL_FAILURE(EnterTheHallsIntro());
        cMovieForm* movie = currentLocationForm->movieForm;
        cGameObject* skip = movie->node.FindDescendant("skip");
        ASSERT_NE(skip, nullptr);
        ASSERT_TRUE(ClickOn(skip));
        ASSERT_TRUE(RunUntil(
            "the intro ends", [&] { return !cLocationPopups::IsShowing(movie); }, 3 * 60));
    }
    // Then help wanted, the arrival clicked through and the tip shown: the Hall takes the player's clicks.
    void ReachTheHallsClicks() {
        ASSERT_NO_FATAL_FAILURE(EnterTheHall());
        ASSERT_NO_FATAL_FAILURE(AnswerTheHelpQuestion(*this));
        ASSERT_NE(dialogManager, nullptr);
        ASSERT_TRUE(RunUntil(
            "the arrival", [] { return dialogManager->currentDialog == "arrival" && dialogManager->currentWindow; },
            5 * 60));
        for (int line = 0; line < 3; ++line) {
            const size_t left = dialogManager->queue.size();
            Run(0.3f);
            ASSERT_TRUE(ClickOn(dialogManager->currentWindow));
            if (left > 0) {
                ASSERT_TRUE(RunUntil(
                    "the arrival's next line", [&] { return dialogManager->queue.size() < left; }, 60));
            }
        }
        ASSERT_TRUE(RunUntil(
            "the arrival ends", [] { return !dialogManager->IsBusy(); }, 5 * 60));
        ASSERT_TRUE(RunUntil(
            "the Hall's main state", [] { return ScenarioState() == "main"; }, 5 * 60));
        ASSERT_NE(helpManager, nullptr);
        ASSERT_TRUE(RunUntil(
            "the trapdoor's tip", [] { return helpManager->tipShown; }, 5 * 60));
        Run(0.4f);
    }
    static cLocationForm* OpenSublocation() {
        return currentLocationForm ? currentLocationForm->sublocations->openSublocation : nullptr;
    }
    // The application's focus listener, as the window's activation calls it in the running program.
    static void Activate(bool active) { GetGameApplication()->OnActivate(active); }
};

TEST_F(LocationGoldensTest, ThePauseOverTheHall) {
    ASSERT_NO_FATAL_FAILURE(EnterTheHall());
    cPauseForm* pause = GetGameApplication()->pauseForm;
    ASSERT_NE(pause, nullptr);
    Activate(false);
    ASSERT_TRUE(RunUntil(
        "paused", [&] { return pause->GetState() == cGameForm::kWorking; }, 60));
    testsupport::ExpectGoldenFrame(kGolden, "pause_game", Screenshot());
    // Whatever is open (here the help question appearing), the pause's dim, box and text are drawn after it: only
    // the cursor comes later.
    const auto inPause = [&](const cGameObject* object) {
        while (object && object != pause)
            object = object->node.parent;
        return object == pause;
    };
    const cDrawQueue& drawn = cSceneManager::Instance()->drawQueue;
    const auto first =
        std::find_if(drawn.begin(), drawn.end(), [&](const cDrawItem& item) { return inPause(item.object); });
    ASSERT_NE(first, drawn.end());
    EXPECT_EQ(first->object->name, "dim");
    int pauseItems = 0;
    for (auto item = first; item != drawn.end(); ++item) {
        pauseItems += inPause(item->object);
        // The cursor's layers sort above everything.
        EXPECT_TRUE(inPause(item->object) || item->sort > first->sort) << item->object->name << " over the pause";
    }
    EXPECT_EQ(pauseItems, 3);
    Activate(true);
}

// The Hall once it takes clicks: the desk's close-up half faded in, then working over the whole screen, closed by
// its frame's button; the way down opened, the cellar's zoom a second after the click on it, then the cellar
// working.
TEST_F(LocationGoldensTest, TheDeskHalfFadedInThenTheCellarsZoomAtOneSecond) {
    ASSERT_NO_FATAL_FAILURE(ReachTheHallsClicks());
    // The tip's own target, the trapdoor, opens the rug (the way down).
    ASSERT_TRUE(ClickObject("trapdoor"));
    ASSERT_TRUE(RunUntil(
        "the open rug", [] { return Find("rug_open") && Find("rug_open")->IsEnabled(); }, 3 * 60));
    ASSERT_FALSE(helpManager->tipShown);

    // The panel's doll stands in front of the chest's middle: the chest is clicked on its left part.
    Point chest;
    ASSERT_TRUE(Locate("chest", chest));
    Click(chest.x - 50.0f, chest.y - 20.0f);
    ASSERT_TRUE(RunUntil(
        "the desk appears", [] { return OpenSublocation() && OpenSublocation()->name == "closeup_1_1_desk"; }, 60));
    cLocationForm* desk = OpenSublocation();
    ASSERT_EQ(desk->GetState(), cGameForm::kAppear);
    ASSERT_TRUE(RunUntil(
        "the desk half faded in", [&] { return desk->fadeTime <= 0.25f + 1e-4f; }, 60));
    testsupport::ExpectGoldenFrame(kGolden, "closeup_half_faded", Screenshot());
    ASSERT_TRUE(RunUntil(
        "the desk works", [&] { return desk->GetState() == cGameForm::kWorking; }, 60));
    // Working, the close-up takes the whole screen: the Hall's objects are parked, none draws over it.
    Run(0.5f);
    testsupport::ExpectGoldenFrame(kGolden, "closeup_working", Screenshot());
    ASSERT_TRUE(ClickOn(Below(desk, "frame/close")));
    ASSERT_TRUE(RunUntil(
        "the desk closes", [] { return !OpenSublocation() && ScenarioState() == "main"; }, 2 * 60));

    // The rug leads down with the zoom towards it.
    ASSERT_TRUE(ClickObject("rug_open"));
    ASSERT_TRUE(RunUntil(
        "the cellar appears", [] { return OpenSublocation() && OpenSublocation()->name == "l1_1_ispy_cellar"; }, 60));
    const cSceneScroller& camera = currentLocationForm->scroller;
    ASSERT_TRUE(camera.moving);
    ASSERT_TRUE(RunUntil(
        "the zoom at one second", [&] { return camera.elapsed >= 1.0f - 1e-4f; }, 2 * 60));
    testsupport::ExpectGoldenFrame(kGolden, "ispy_zoom_1s", Screenshot());
    ASSERT_TRUE(RunUntil(
        "the cellar works", [] { return OpenSublocation()->GetState() == cGameForm::kWorking; }, 5 * 60));
    // Working, the cellar alone under the panel's list.
    Run(1.0f);
    testsupport::ExpectGoldenFrame(kGolden, "ispy_working", Screenshot());
}

// The cellar entered directly (its completed list gives the same popup wherever it runs), every item found (the
// compass by the box's script): once the list's end effect is over, the popup of the two items the list gives.
TEST_F(LocationGoldensTest, TheCellarsCompletedListShowsItsTwoItems) {
    ASSERT_NO_FATAL_FAILURE(Start("-location l1_1_ispy_cellar"));
    ASSERT_TRUE(RunUntil(
        "enter the cellar", [] { return Settled("l1_1_ispy_cellar") && gamePanel; }, 60 * 60));
    // The location does not show the panel yet when it starts: it is shown as the location will show it.
    if (gamePanel->GetState() == cGameForm::kIdle)
        gamePanel->Show();
    ASSERT_TRUE(RunUntil(
        "the list opens", [] { return gamePanel->GetState() == cGameForm::kWorking; }, 5 * 60));
    for (const char* item : {"key_1", "key_2", "cellar_box", "book", "bottle", "candle", "boy"})
        ASSERT_TRUE(ClickObject(item)) << item;
    ASSERT_TRUE(RunUntil(
        "the popup", [] { return FormState("add_inventory_form") == cGameForm::kWorking; }, 10 * 60));
    // The end effect's object goes once its clip has ended.
    ASSERT_TRUE(RunUntil(
        "the end effect is over", [] { return !Find("game_panel/endeffect"); }, 5 * 60));
    EXPECT_EQ(ShownText("add_inventory_form/item21/text"), "Lamp glass");
    EXPECT_EQ(ShownText("add_inventory_form/item22/text"), "Boy figure");
    testsupport::ExpectGoldenFrame(kGolden, "ispy_complete", Screenshot());
}

TEST_F(LocationGoldensTest, TheGardenToTheWorkshopHalfWay) {
    ASSERT_NO_FATAL_FAILURE(Start("-location location_2_3"));
    ASSERT_TRUE(RunUntil(
        "enter the garden", [] { return Settled("location_2_3"); }, 60 * 60));
    ASSERT_TRUE(AnswerStripTip());
    ASSERT_TRUE(ClickObject("exit_workshop"));
    cScreenFade* fade = cScreenFade::Instance();
    ASSERT_TRUE(RunUntil(
        "the change begins", [&] { return fade->running; }, 5 * 60));
    ASSERT_TRUE(RunUntil(
        "half way", [&] { return fade->effect->animation.GetTime("rt_effect") >= 0.4f - 1e-4f; }, 5 * 60));
    EXPECT_EQ(CurrentLocation(), "location_6_1");
    testsupport::ExpectGoldenFrame(kGolden, "transition_half_way", Screenshot());
}

// What stands in front of what at the Hall's start: the intro alone on the screen (the panel waits for its end);
// each arrival line in its speaker's window only, clear of the inventory strip; the open diary with the panel's
// house and diary buttons gone although the mouse still rests on the diary button and a figure is held.
TEST_F(LocationGoldensTest, TheIntroAloneThenOneSpeakerAtATimeThenTheDiaryInFront) {
    ASSERT_NO_FATAL_FAILURE(EnterTheHallsIntro());
    cMovieForm* movie = currentLocationForm->movieForm;
    Run(1.0f);
    ASSERT_NE(gamePanel, nullptr);
    EXPECT_NE(gamePanel->GetState(), cGameForm::kAppear);
    EXPECT_NE(gamePanel->GetState(), cGameForm::kWorking);
    testsupport::ExpectGoldenFrame(kGolden, "intro_playing", Screenshot());
    ASSERT_TRUE(ClickOn(movie->node.FindDescendant("skip")));
    ASSERT_TRUE(RunUntil(
        "the panel after the intro", [] { return gamePanel->GetState() == cGameForm::kWorking; }, 3 * 60));

    ASSERT_NO_FATAL_FAILURE(AnswerTheHelpQuestion(*this));
    ASSERT_TRUE(RunUntil(
        "the arrival", [] { return dialogManager->currentDialog == "arrival" && dialogManager->currentWindow; },
        5 * 60));
    cGameForm* mira = dialogManager->windows["mira"];
    cGameForm* note = dialogManager->windows["note"];
    ASSERT_TRUE(mira && note);
    // The clips fade the window's cloud, the form's one child.
    auto alpha = [](cGameForm* window) {
        cGameObject* cloud = window->node.FindChild("cloud");
        return cloud ? cloud->transform.worldColour.a : -1.0f;
    };
    Run(0.4f);
    EXPECT_EQ(dialogManager->currentWindow, mira);
    EXPECT_GT(alpha(mira), 0.99f);
    EXPECT_LT(alpha(note), 0.01f) << "the note shows before it speaks";
    testsupport::ExpectGoldenFrame(kGolden, "arrival_first_line", Screenshot());
    ASSERT_TRUE(ClickOn(mira));
    ASSERT_TRUE(RunUntil(
        "the note speaks", [&] { return dialogManager->currentWindow == note; }, 60));
    Run(0.4f);
    EXPECT_GT(alpha(note), 0.99f);
    EXPECT_LT(alpha(mira), 0.01f) << "Mira's window stays while the note speaks";
    testsupport::ExpectGoldenFrame(kGolden, "arrival_second_line", Screenshot());
    ASSERT_TRUE(ClickOn(note));
    ASSERT_TRUE(RunUntil(
        "Mira again", [&] { return dialogManager->currentWindow == mira; }, 60));
    Run(0.4f);
    ASSERT_TRUE(ClickOn(mira));
    // The last speaker's window fades out through its closing clip rather than vanishing.
    ASSERT_TRUE(RunUntil(
        "Mira's window fades out", [&] { return mira->node.FindChild("cloud")->animation.IsPlaying("dialogue_stop"); },
        10));
    EXPECT_GT(alpha(mira), 0.5f);
    ASSERT_TRUE(RunUntil(
        "the arrival ends", [] { return !dialogManager->IsBusy(); }, 5 * 60));
    EXPECT_LT(alpha(mira), 0.01f);
    EXPECT_LT(alpha(note), 0.01f);

    // The tip's target clicked lets the panel take clicks; a figure held makes the house button call for it.
    ASSERT_TRUE(RunUntil(
        "the trapdoor's tip", [] { return helpManager && helpManager->tipShown; }, 5 * 60));
    Run(0.4f);
    ASSERT_TRUE(ClickObject("trapdoor"));
    ASSERT_TRUE(RunUntil(
        "the tip goes", [] { return !helpManager->tipShown; }, 3 * 60));
    AddInventoryItemByName(currentLocationForm, "(2)boy");
    ASSERT_TRUE(RunUntil(
        "the house calls and the figure has landed",
        [] {
            return gamePanel->houseButton->animation.IsPlaying("house") && !gamePanel->inventoryPanel->IsAnimating();
        },
        5 * 60));
    ASSERT_TRUE(ClickOn(gamePanel->diaryButton));
    cDiary* diary = cDiary::instance;
    ASSERT_NE(diary, nullptr);
    ASSERT_TRUE(RunUntil(
        "the diary", [&] { return diary->GetState() == cGameForm::kWorking; }, 3 * 60));
    Run(0.5f);
    EXPECT_LT(gamePanel->diaryButton->transform.worldColour.a, 0.01f);
    EXPECT_LT(gamePanel->houseButton->transform.worldColour.a, 0.01f);
    testsupport::ExpectGoldenFrame(kGolden, "diary_open", Screenshot());
}

// The Tower's telescope view drawn through its render target: the picture beside the eyepiece shows the patch of sky
// with its star at the screen's own resolution (a quad showing only an atlas cell's corner of the target made it a
// few blocks of colour). Only the view's rectangle, with a margin, is compared.
TEST_F(LocationGoldensTest, TheTelescopesViewThroughItsRenderTarget) {
    ASSERT_NO_FATAL_FAILURE(Start("-location location_4_1"));
    ASSERT_TRUE(RunUntil(
        "enter the Tower", [] { return Settled("location_4_1"); }, 60 * 60));
    auto* view = dynamic_cast<cGameCameraScreen*>(Find("telescope_view"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->useRt);
    ASSERT_NE(view->BoundCamera(), nullptr);
    const plat::Image frame = Screenshot();
    // The view's box is 120 x 90 around (830, 640) of the y-up screen: x 770..890, rows 83..173.
    plat::Image viewArea;
    viewArea.width = 160;
    viewArea.height = 130;
    for (int y = 0; y < viewArea.height; ++y)
        for (int x = 0; x < viewArea.width; ++x)
            viewArea.pixels.push_back(frame.At(750 + x, 63 + y));
    testsupport::ExpectGoldenFrame(kGolden, "telescope_view", viewArea);
}

} // namespace
