// The story told one way everywhere, played as a player plays it: the study key opens the Study from the Hall, and the
// Workshop's door to it stays bolted until then; the torn page in the Study goes into the journal whichever way Mira
// came in, and the journal then gives the clock's time, the goals and a labelled map; the tip the journal brings
// leaves its text readable; the puzzles of the close-ups are skipped by the hint button, and each of the clock's hands
// is taken where it is drawn; the bonus chapter's goals follow it in the diary, and it closes with its last words
// before the menu.
#include "PlayHarness.h"
#include "playthrough/GardenTower.h"
#include "playthrough/HallOpening.h"
#include "playthrough/HelpQuestion.h"
#include "playthrough/HouseStudyWorkshop.h"
#include "playthrough/Walk.h"

#include "sources/framework/LocationLookups.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cSublocationList.h"
#include "sources/minigames/cKeyLock.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cIspyPanel.h"
#include "sources/panels/cLocationsMap.h"

#include <string>

using namespace std::string_literals;
#include <vector>

namespace {

using namespace e2e;

class StoryCluesTest : public PlayHarness {
protected:
    void Enter(const std::string& location) {
        ASSERT_NO_FATAL_FAILURE(house_study_workshop::EnterStraight(*this, location));
    }
    // An item given as the scripts give it, landed in the strip.
    void Give(const std::string& item) {
        AddInventoryItemByName(currentLocationForm, item);
        ASSERT_TRUE(walk::WaitInStrip(*this, "the item lands: " + item, item, 6 * 60));
    }
    // The remark said, then clicked away.
    void Says(const std::string& dialog) {
        ASSERT_TRUE(RunUntil(
            "the remark " + dialog,
            [&] { return dialogManager && dialogManager->IsBusy() && dialogManager->currentDialog == dialog; }, 60))
            << "now: \"" << (dialogManager ? dialogManager->currentDialog : std::string()) << "\"";
        ASSERT_NO_FATAL_FAILURE(house_study_workshop::ClickThroughDialog(*this, dialog));
        ASSERT_TRUE(RunUntil(
            "the remark is over " + dialog, [] { return !dialogManager->IsBusy(); }, 3 * 60));
    }
    // A click on a way to another location, and drawn frames until that location works.
    void Travel(const std::string& step, const std::string& way, const std::string& to) {
        ASSERT_TRUE(ClickObject(way)) << step;
        ASSERT_TRUE(RunUntil(
            step, [&] { return house_study_workshop::Arrived(to); }, 20 * 60));
    }
    // A text drawn in the last drawn frame, somewhere below the root, that holds the words; null when none is.
    cGameText* DrawnText(cGameObject* root, const std::string& words) {
        if (!root || !root->IsActive())
            return nullptr;
        if (auto* text = dynamic_cast<cGameText*>(root))
            if (WideToUtf8String(text->textModel.text).find(words) != std::string::npos && IsDrawnObject(text))
                return text;
        for (cGameObject* child : root->node.children)
            if (cGameText* found = DrawnText(child, words))
                return found;
        return nullptr;
    }
    // Drawn frames until such a text is drawn.
    bool WaitText(const std::string& step, cGameObject* root, const std::string& words, int maxFrames = 3 * 60) {
        for (int frames = 0; frames <= maxFrames; frames += kWaitStride) {
            if (!DrawnFrame())
                return false;
            if (DrawnText(root, words))
                return true;
            Run(0.1f - 1.0f / 60.0f);
        }
        ADD_FAILURE() << "step \"" << step << "\": no drawn text holds \"" << words << "\"";
        return false;
    }
    // The diary opened from the panel, and a tip it brings let go.
    cDiary* OpenDiary() {
        cDiary* diary = cDiary::instance;
        if (!diary || !ShowPanel() || !ClickOn(gamePanel->diaryButton))
            return nullptr;
        if (!RunUntil(
                "the diary", [&] { return diary->GetState() == cGameForm::kWorking; }, 3 * 60))
            return nullptr;
        return diary;
    }
    // The hint button's caption as drawn, once the panel is up.
    std::string Caption() {
        auto* text = dynamic_cast<cGameText*>(Find("button_parent/hint/text"));
        return text && IsDrawnObject(text) ? WideToUtf8String(text->textModel.text) : std::string("(not drawn)");
    }
    bool WaitCharged() {
        return ShowPanel() &&
               RunUntil(
                   "the hint is charged",
                   [] {
                       cGameObject* button = Find("button_parent/hint");
                       return button && button->IsEnabled();
                   },
                   90 * 60) &&
               DrawnFrame();
    }
    // The hint button over the puzzle reads Skip, and is pressed once charged.
    void SkipWithTheHint() {
        ASSERT_TRUE(WaitCharged());
        EXPECT_EQ(Caption(), "Skip");
        ASSERT_TRUE(ClickObject("button_parent/hint"));
        ASSERT_TRUE(RunUntil(
            "the button reads Hint again", [&] { return DrawnFrame() && Caption() == "Hint"; }, 3 * 60));
    }
    void LetTheTipGo() {
        if (helpManager && helpManager->tipShown) {
            Run(0.6f);
            ASSERT_TRUE(ClickObject("help_window"));
            ASSERT_TRUE(RunUntil(
                "the tip goes", [] { return !helpManager->tipShown; }, 2 * 60));
        }
    }
    // The Study's torn page taken where it is drawn, and the journal's spread that then shows the clock's time.
    void TakeTheTornPage() {
        ASSERT_TRUE(WaitDrawn("the torn page", "fragment_2", 2 * 60));
        ASSERT_TRUE(HoverObject("fragment_2"));
        EXPECT_EQ(Tooltip(), "A torn journal page");
        ASSERT_TRUE(ClickObject("fragment_2"));
        ASSERT_TRUE(WaitGone("the page is taken", "fragment_2", 2 * 60));
        cDiary* diary = OpenDiary();
        ASSERT_NE(diary, nullptr);
        // The page's text is read with the tip the journal brings still up: the tip lies clear of it.
        ASSERT_TRUE(WaitText("the journal", diary, "quarter to four"));
        if (helpManager && helpManager->tipShown) {
            ASSERT_TRUE(WaitDrawn("the tip", "help_window", 60));
            cGameText* page = DrawnText(diary, "quarter to four");
            ASSERT_NE(page, nullptr);
            for (const Rect& tip : DrawnRects(Find("help_window")))
                for (const Rect& text : DrawnRects(page))
                    EXPECT_TRUE(tip.right < text.left || text.right < tip.left || tip.bottom < text.top ||
                                text.bottom < tip.top)
                        << "the tip covers the page's text";
        }
        ASSERT_NO_FATAL_FAILURE(LetTheTipGo());
    }
};

// The Hall's study door: locked without the key, opened with it; inside, the torn page and a journal whose goals and
// map tell where Mira is and what comes next.
TEST_F(StoryCluesTest, TheStudyKeyOpensTheStudyFromTheHallAndTheJournalGuides) {
    ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this));
    ASSERT_TRUE(house_study_workshop::Arrived("location_1_1"));
    ASSERT_TRUE(ClickObject("exit_study"));
    ASSERT_NO_FATAL_FAILURE(Says("study_locked"));
    EXPECT_TRUE(house_study_workshop::Arrived("location_1_1"));

    // What the doll house gives, as it gives it: the key, and the goal of the study's door.
    gamePanel->ispyPanel->EndScene("cellar_list");
    currentGameProfile->journalTexts = {"goals\\goal_study"};
    ASSERT_NO_FATAL_FAILURE(Give("study_key"));
    ASSERT_TRUE(HoldItem("study_key"));
    ASSERT_TRUE(ClickObject("exit_study"));
    ASSERT_TRUE(RunUntil(
        "through the study's door", [] { return house_study_workshop::Arrived("location_3_01"); }, 20 * 60));
    ASSERT_TRUE(AnswerStripTip());
    EXPECT_EQ(Var("location_3_01.door_open"), "true");
    EXPECT_FALSE(HasItem("study_key"));

    ASSERT_NO_FATAL_FAILURE(TakeTheTornPage());
    cDiary* diary = cDiary::instance;
    // The goals: the next thing to do, in words.
    ASSERT_TRUE(ClickObject("diary/goal"));
    ASSERT_TRUE(WaitText("the goals", diary, "clown board"));
    // The map: the rooms seen so far, each with its name.
    ASSERT_TRUE(ClickObject("diary/map"));
    for (const char* room : {"map_hall", "map_study"})
        ASSERT_TRUE(WaitDrawn(std::string("the map shows ") + room, room, 2 * 60));
    for (const char* name : {"Entrance hall", "Study"})
        EXPECT_TRUE(DrawnText(diary->locationsMap, name)) << name;
    EXPECT_FALSE(IsDrawn("map_garden"));
    // The count of changing objects reads as one sentence about the demo's two.
    auto* counter = dynamic_cast<cGameText*>(diary->locationsMap->node.FindDescendant("morph"));
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(IsDrawnObject(counter));
    EXPECT_EQ(WideToUtf8String(counter->textModel.text),
              "0 of the two changing objects in this demo found; the full game hides 36 in all.");
}

// From the Garden the Workshop is open, but its door to the Study is bolted on the study's side until the Hall's
// door has been opened; then it leads in, and the torn page is taken there too.
TEST_F(StoryCluesTest, TheWorkshopsDoorToTheStudyOpensOnlyOnceTheStudyIs) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_2_3"));
    ASSERT_NO_FATAL_FAILURE(Travel("to the Workshop", "exit_workshop", "location_6_1"));
    ASSERT_TRUE(ClickObject("exit_study"));
    ASSERT_NO_FATAL_FAILURE(Says("study_bolted"));
    EXPECT_TRUE(house_study_workshop::Arrived("location_6_1"));

    // The study opened from the Hall, as the key leaves it.
    currentGameProfile->GetVariable("location_3_01.door_open") = "true";
    ASSERT_NO_FATAL_FAILURE(Travel("to the Study", "exit_study", "location_3_01"));
    ASSERT_NO_FATAL_FAILURE(TakeTheTornPage());
}

// A stuck player is not left before a close-up's puzzle: over the clock, the desk's keys and the cabinet's dial (once
// its code is known) the hint button reads Skip, and its press shows the puzzle solved and lets the story go on.
TEST_F(StoryCluesTest, TheClockIsSkippedByTheHintButtonWithItsHandsDrawnAtTheTime) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_4_1"));
    ASSERT_NO_FATAL_FAILURE(Give("clock_key"));
    ASSERT_TRUE(HoldItem("clock_key"));
    ASSERT_TRUE(ClickObject("clock_face"));
    ASSERT_TRUE(walk::WaitCloseUp(*this, "the clock face opens", "location_4_2"));
    ASSERT_NO_FATAL_FAILURE(SkipWithTheHint());
    ASSERT_TRUE(DrawnFrame());
    const char* hands[] = {"location_4_2/clock/chas/chas", "location_4_2/clock/minuta/minuta"};
    for (int i = 0; i < 2; ++i) {
        float off = walk::DrawnAngle(Find(hands[i])) - gardentower::kClockHands[i];
        off -= 6.2831855f * std::round(off / 6.2831855f);
        EXPECT_NEAR(off, 0.0f, 0.05f) << hands[i];
    }
    // The story goes on as after the player's own setting: the remark, then the face closes.
    ASSERT_NO_FATAL_FAILURE(Says("clock_set"));
    ASSERT_TRUE(RunUntil(
        "the face closes", [] { return !currentLocationForm->sublocations->openSublocation; }, 5 * 60));
    EXPECT_EQ(Var("location_4_2.code_valid"), "true");
    // The tower's clock, and the hall's when Mira comes back, show the time it was set to.
    ASSERT_TRUE(DrawnFrame());
    EXPECT_TRUE(IsDrawn("clock_set")) << "the tower's clock";
    ASSERT_NO_FATAL_FAILURE(Travel("to the Garden", "exit_garden", "location_2_3"));
    ASSERT_NO_FATAL_FAILURE(Travel("to the Hall", "exit_hall", "location_1_1"));
    ASSERT_TRUE(DrawnFrame());
    EXPECT_TRUE(IsDrawn("clock_set")) << "the hall's clock";
}

// Before the clock is set, the hall's clock shows its own stopped time.
TEST_F(StoryCluesTest, TheHallsClockKeepsItsOwnTimeUntilTheTowerClockIsSet) {
    ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this));
    ASSERT_TRUE(DrawnFrame());
    EXPECT_TRUE(IsDrawn("clock"));
    EXPECT_FALSE(IsDrawn("clock_set"));
}

TEST_F(StoryCluesTest, TheDesksKeysAreSkippedByTheHintButton) {
    ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this));
    // The cellar's list searched, as the story has it before the desk.
    gamePanel->ispyPanel->EndScene("cellar_list");
    ASSERT_TRUE(ClickObject("chest"));
    ASSERT_TRUE(walk::WaitCloseUp(*this, "the desk opens", "closeup_1_1_desk"));
    ASSERT_NO_FATAL_FAILURE(SkipWithTheHint());
    ASSERT_TRUE(WaitDrawn("the drawer opens", "closeup_1_1_desk/drawer_open", 5 * 60));
    EXPECT_TRUE(WaitGone("the lock goes", "closeup_1_1_desk/drawer_lock", 3 * 60));
}

// The desk's keys are turned where they are drawn without a word about the drawer, and the drawer they open is
// looked at in peace; the drawer itself, tried before the keys, is locked.
TEST_F(StoryCluesTest, TheDesksKeysTurnWithoutTheDrawersRemark) {
    ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this));
    gamePanel->ispyPanel->EndScene("cellar_list");
    ASSERT_TRUE(ClickObject("chest"));
    ASSERT_TRUE(walk::WaitCloseUp(*this, "the desk opens", "closeup_1_1_desk"));
    // The plate beside the keys: the drawer, shut.
    ASSERT_TRUE(ClickObject("closeup_1_1_desk/drawer"));
    ASSERT_NO_FATAL_FAILURE(Says("drawer_locked"));
    auto* lock = dynamic_cast<cKeyLock*>(Find("closeup_1_1_desk/drawer_lock"));
    ASSERT_NE(lock, nullptr);
    const auto remark = [] {
        return dialogManager && dialogManager->IsBusy() && dialogManager->currentDialog == "drawer_locked";
    };
    for (auto [key, turns] : {std::pair{lock->redKey, 7}, std::pair{lock->blueKey, 5}})
        for (int turn = 0; turn < turns; ++turn) {
            ASSERT_TRUE(ClickOn(key));
            for (int frames = 0; frames < 36; ++frames) {
                ASSERT_TRUE(Frame());
                ASSERT_FALSE(remark()) << "a turn of the " << key->name << " (" << turn + 1 << ")";
            }
        }
    ASSERT_TRUE(WaitDrawn("the drawer opens", "closeup_1_1_desk/drawer_open", 5 * 60));
    for (int frames = 0; frames < 2 * 60; ++frames) {
        ASSERT_TRUE(Frame());
        ASSERT_FALSE(remark()) << "over the open drawer";
    }
}

TEST_F(StoryCluesTest, TheCabinetsDialIsSkippedByTheHintButtonOnceItsCodeIsKnown) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_3_01"));
    ASSERT_TRUE(ClickObject("cabinet"));
    ASSERT_TRUE(walk::WaitCloseUp(*this, "the cabinet opens", "location_3_2"));
    // Before the clowns' board has given the code there is nothing to skip: the hint points the way as ever.
    ASSERT_TRUE(WaitCharged());
    EXPECT_EQ(Caption(), "Hint");
    // The board won, as its win leaves the variables.
    currentGameProfile->GetVariable("location_3_01.code") = "3";
    ASSERT_NO_FATAL_FAILURE(SkipWithTheHint());
    ASSERT_TRUE(WaitDrawn("the cabinet opens", "location_3_2/crank", 5 * 60));
    EXPECT_TRUE(IsDrawn("location_3_2/slimeman"));
}

// A hand lying over the other is taken where it is drawn: the minute hand, laid over the hour hand, turns when it is
// pressed beyond the hour hand's tip, and the hour hand stays.
TEST_F(StoryCluesTest, TheClocksMinuteHandIsTakenBeyondTheHourHandItLiesOver) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_4_1"));
    ASSERT_NO_FATAL_FAILURE(Give("clock_key"));
    ASSERT_TRUE(HoldItem("clock_key"));
    ASSERT_TRUE(ClickObject("clock_face"));
    ASSERT_TRUE(walk::WaitCloseUp(*this, "the clock face opens", "location_4_2"));
    const std::string hour = "location_4_2/clock/chas/chas", minute = "location_4_2/clock/minuta/minuta";
    // Pressed near the tip, as a person takes the longer hand that lies over the shorter one.
    const auto turnTo = [&](const std::string& hand, float angle) {
        ASSERT_TRUE(DrawnFrame());
        float delta = angle - walk::DrawnAngle(Find(hand));
        delta -= 6.2831855f * std::round(delta / 6.2831855f);
        ASSERT_TRUE(DragToAngle(hand, delta, 1.7f)) << hand;
        Run(0.3f);
    };
    ASSERT_TRUE(DrawnFrame());
    const float hourAngle = walk::DrawnAngle(Find(hour));
    ASSERT_NO_FATAL_FAILURE(turnTo(minute, hourAngle));
    ASSERT_NO_FATAL_FAILURE(turnTo(minute, hourAngle + 1.5707964f));
    ASSERT_TRUE(DrawnFrame());
    EXPECT_NEAR(walk::DrawnAngle(Find(hour)), hourAngle, 0.05f);
    float moved = walk::DrawnAngle(Find(minute)) - hourAngle - 1.5707964f;
    moved -= 6.2831855f * std::round(moved / 6.2831855f);
    EXPECT_NEAR(moved, 0.0f, 0.1f);
}

// The bonus chapter's goals, written in the diary as the main chapter's are: first the three charts, then, once they
// have made the star map, the map on the telescope.
TEST_F(StoryCluesTest, TheObservatorysGoalsInTheDiaryFollowTheBonusChapter) {
    ASSERT_NO_FATAL_FAILURE(Enter("ce_location_3_2"));
    const auto readGoals = [&](const std::string& step, const std::string& now, const std::string& done) {
        cDiary* diary = OpenDiary();
        ASSERT_NE(diary, nullptr) << step;
        ASSERT_NO_FATAL_FAILURE(LetTheTipGo());
        ASSERT_TRUE(ClickObject("diary/goal"));
        ASSERT_TRUE(WaitText(step, diary, now));
        if (!done.empty()) {
            EXPECT_EQ(DrawnText(diary, done), nullptr) << step << ": a goal reached is still listed";
        }
        ASSERT_TRUE(ClickObject("diary/close"));
        ASSERT_TRUE(WaitGone(step + ": the diary closes", "diary/goal", 3 * 60));
    };
    ASSERT_NO_FATAL_FAILURE(readGoals("the goals on arrival", "three star charts", ""));
    for (const char* chart : {"chart_1", "chart_2", "chart_3"}) {
        ASSERT_TRUE(ClickObject(chart));
        ASSERT_TRUE(WaitGone(std::string("taken: ") + chart, chart, 3 * 60));
    }
    ASSERT_TRUE(walk::WaitInStrip(*this, "the star map", "star_map", 10 * 60));
    ASSERT_NO_FATAL_FAILURE(readGoals("the goals with the star map", "use it on the telescope", "three star charts"));
}

// The bonus chapter's last step: the star map in the telescope, the chapter's closing words, then the menu.
TEST_F(StoryCluesTest, TheBonusChapterClosesWithItsLastWords) {
    ASSERT_NO_FATAL_FAILURE(Enter("ce_location_3_2"));
    ASSERT_NO_FATAL_FAILURE(Give("star_map"));
    ASSERT_TRUE(HoldItem("star_map"));
    ASSERT_TRUE(ClickObject("telescope"));
    ASSERT_TRUE(WaitDrawn("the closing words", "dialog_manager", 10 * 60));
    EXPECT_EQ(dialogManager->currentDialog, "ce_ending");
    EXPECT_NE(Var("global.ce_finished"), "true") << "the game ended before its closing words";
    // Each line read once its window is still, then clicked where the window is drawn.
    std::vector<std::string> lines;
    for (int line = 0; line < 6 && dialogManager->IsBusy(); ++line) {
        Run(0.6f);
        ASSERT_TRUE(DrawnFrame());
        cGameObject* window = nullptr;
        for (cGameObject* child : dialogManager->node.children)
            if (!window && IsDrawnObject(child))
                window = child;
        if (!window)
            continue;
        for (std::string words : {"."s, "!"s})
            if (cGameText* text = DrawnText(window, words))
                lines.push_back(WideToUtf8String(text->textModel.text));
        ASSERT_TRUE(ClickOn(window));
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("end of the bonus chapter"), std::string::npos) << lines.back();
    EXPECT_TRUE(RunUntil(
        "the chapter ends", [] { return Var("global.ce_finished") == "true"; }, 10 * 60));
}

} // namespace
