// The Tower saved just after the stones, while its script waits on the ending's comic: a new run with "-load"
// must still bring the comic "comic_reunion", and the reunion after it. And the bonus chapter that follows the
// ending, quit in its last words, goes on where it was. And the comic pressed on quickly from the moment it appears
// is not passed before its prompt is drawn.
#include "MinigameMoves.h"
#include "QuitAndContinue.h"
#include "SaveAnywhere.h"
#include "playthrough/Ending.h"
#include "playthrough/GardenTower.h"

#include "sources/framework/LocationLookups.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cPressKeyForm.h"

namespace {

using namespace e2e;

class TowerEndingLoadTest : public PlayHarness {
protected:
    // The Tower with the crank in the strip, the door and the stones won: the script goes on to its ending.
    void WinTheTower() {
        ASSERT_TRUE(StartUp("-location location_4_1"));
        ASSERT_TRUE(RunUntil(
            "the Tower", [] { return gardentower::Settled("location_4_1") && gamePanel; }, 60 * 60));
        AddInventoryItemByName(currentLocationForm, "crank");
        ASSERT_TRUE(RunUntil(
            "the crank lands", [] { return !gamePanel->inventoryPanel->IsAnimating(); }, 6 * 60));
        // The Tower takes no mouse in its first second.
        Run(1.1f);
        MinigameMoves moves(*this);
        ASSERT_TRUE(HoldItem("crank"));
        ASSERT_TRUE(ClickObject("door"));
        cDetailsMinigame* door = moves.Opened<cDetailsMinigame>("minigame_l12_door");
        ASSERT_NE(door, nullptr);
        moves.WinDoor(door);
        ASSERT_TRUE(moves.Closes(door));
        cSkullsMinigame* skulls = moves.Opened<cSkullsMinigame>("minigame_l4_skulls");
        ASSERT_NE(skulls, nullptr);
        ASSERT_TRUE(moves.WinSkulls(skulls));
        ASSERT_TRUE(moves.Closes(skulls));
    }
    // The menu's bonus chapter button, until the Observatory works.
    void StartTheBonusChapter(const std::string& step) {
        ASSERT_TRUE(WaitSettled(step + ": the menu", "main_menu_back/start_ce", 30 * 60));
        ASSERT_TRUE(ClickObject("main_menu_back/start_ce"));
        ASSERT_TRUE(RunUntil(
            step + ": the Observatory",
            [] {
                return CurrentLocation() == "ce_location_3_2" &&
                       currentLocationForm->GetState() == cGameForm::kWorking && !cScreenFade::Instance()->running;
            },
            30 * 60));
        Run(1.0f);
    }
};

TEST_F(TowerEndingLoadTest, SavedJustAfterTheStonesTheComicStillComes) {
    ASSERT_NO_FATAL_FAILURE(WinTheTower());

    ASSERT_NO_FATAL_FAILURE(SaveAnywhere(*this, "the Tower after the stones"));

    cPressKeyForm* comic = nullptr;
    ASSERT_TRUE(RunUntil(
        "the comic after the load",
        [&] {
            comic = dynamic_cast<cPressKeyForm*>(Find("comic_reunion"));
            return comic && comic->GetState() == cGameForm::kWorking;
        },
        10 * 60));
    // The reunion waits for the comic to be closed.
    EXPECT_NE(dialogManager ? dialogManager->currentDialog : std::string(), "reunion");
}

// Presses in quick succession from the moment the ending's comic appears (as those meant for the line before it go
// on): the page lets the presses of its first moment go, then each turns a panel, and none closes it while its prompt
// fades in; the first press once the prompt is drawn closes it, and the reunion's line follows.
TEST_F(TowerEndingLoadTest, QuickPressesDoNotPassTheComicBeforeItsPromptIsDrawn) {
    ASSERT_NO_FATAL_FAILURE(WinTheTower());
    cPressKeyForm* comic = nullptr;
    for (int frame = 0; frame < 10 * 60 && !(comic && IsDrawnObject(comic)); ++frame) {
        ASSERT_TRUE(DrawnFrame());
        comic = dynamic_cast<cPressKeyForm*>(Find("comic_reunion"));
    }
    ASSERT_TRUE(comic && IsDrawnObject(comic)) << "the comic is not drawn";
    // A press a tenth of a second, where the comic is drawn, until it goes.
    bool promptDrawn = false;
    int pressesOnThePrompt = 0;
    for (int press = 0; press < 100 && comic->GetState() <= cGameForm::kWorking; ++press) {
        DrawCurrentFrame();
        promptDrawn =
            promptDrawn || (IsDrawnObject(comic->promptText) && comic->promptText->transform.worldColour.a >= 0.999f);
        ASSERT_TRUE(ClickOn(comic));
        if (comic->GetState() > cGameForm::kWorking)
            break;
        pressesOnThePrompt += promptDrawn ? 1 : 0;
        ASSERT_TRUE(Run(3 * kStep));
    }
    EXPECT_GT(comic->GetState(), cGameForm::kWorking) << "the presses never closed the comic";
    EXPECT_TRUE(promptDrawn) << "the comic was passed before its prompt was drawn";
    EXPECT_EQ(pressesOnThePrompt, 0) << "presses on the drawn prompt did not close the comic";
    ASSERT_TRUE(WaitDrawn("the reunion", "dialog_manager", 5 * 60));
    EXPECT_EQ(dialogManager->currentDialog, "reunion");
}

// The first bonus chapter after the ending, played by a restless player (the bell, the shut door, the charts, the map
// in the telescope) and quit in its last words: continued from the menu, the charts stay taken and the last words
// come again.
TEST_F(TowerEndingLoadTest, TheBonusChapterPlayedAfterTheEndingGoesOnAfterAQuitInItsLastWords) {
    ASSERT_NO_FATAL_FAILURE(WinTheTower());
    ASSERT_TRUE(WaitDrawn("the comic", "comic_reunion", 10 * 60));
    auto* comic = dynamic_cast<cPressKeyForm*>(Find("comic_reunion"));
    ASSERT_NE(comic, nullptr);
    ASSERT_TRUE(RunUntil(
        "the comic works", [&] { return ending::Working(comic); }, 60));
    ASSERT_NO_FATAL_FAILURE(ending::ReadTheComic(*this, comic));
    ASSERT_TRUE(WaitDrawn("the reunion", "dialog_manager", 5 * 60));
    ASSERT_TRUE(walk::WaitStill(*this, "the reunion", "dialog_manager", 5 * 60));
    Run(0.3f);
    ASSERT_TRUE(ClickObject("dialog_manager"));
    ASSERT_TRUE(RunUntil(
        "the menu after the ending", [] { return ending::AtTheMenu(); }, 30 * 60));
    ASSERT_TRUE(RunUntil(
        "the credits go", [] { return Find("credits_scene") == nullptr; }, 3 * 60));

    ASSERT_NO_FATAL_FAILURE(StartTheBonusChapter("first"));
    ASSERT_TRUE(ClickObject("bell"));
    Run(1.0f);
    ASSERT_TRUE(ClickObject("door"));
    Run(1.0f);
    ASSERT_TRUE(walk::ClickThroughDialogue(*this, "the door's remark"));
    for (const char* chart : {"chart_1", "chart_2", "chart_3"}) {
        ASSERT_TRUE(ClickObject(chart));
        ASSERT_TRUE(RunUntil(
            std::string("taken: ") + chart, [&] { return Find(chart) == nullptr; }, 3 * 60));
    }
    ASSERT_TRUE(RunUntil(
        "the star map", [] { return HasItem("star_map") && !gamePanel->inventoryPanel->IsAnimating(); }, 6 * 60));
    Run(1.0f);
    ASSERT_TRUE(ShowPanel());
    ASSERT_TRUE(HoldItem("star_map"));
    ASSERT_TRUE(ClickObject("telescope"));
    ASSERT_TRUE(RunUntil(
        "the last words", [] { return dialogManager && dialogManager->currentDialog == "ce_ending"; }, 10 * 60));
    Run(1.0f);
    ASSERT_TRUE(QuitByClosingTheWindow(*this));
    EXPECT_EQ(Shutdown(), 0);

    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(WaitGone("loading ends", "loading", 30 * 60));
    ASSERT_NO_FATAL_FAILURE(StartTheBonusChapter("continued"));
    for (const char* chart : {"chart_1", "chart_2", "chart_3"})
        EXPECT_EQ(Find(chart), nullptr) << chart << " lies there again";
    Run(2.0f);
    EXPECT_EQ(dialogManager ? dialogManager->currentDialog : std::string(), "ce_ending");
}

} // namespace
