// A dialogue cut by the player's quit: the window closed in the middle of the Hall's arrival, the game continued from
// the main menu in a new run, and the arrival is read again to its end before the Hall's script goes on.
#include "QuitAndContinue.h"
#include "playthrough/HallOpening.h"
#include "playthrough/Walk.h"

#include "sources/framework/LocationLookups.h"
#include "sources/framework/cHelpManager.h"

namespace {

using namespace e2e;

class DialogueAfterQuitTest : public PlayHarness {
protected:
    // The line a window of the dialogue shows: the text of its first shown text object.
    static std::string LineOf(cGameObject* object) {
        if (auto* text = dynamic_cast<cGameText*>(object))
            return WideToUtf8String(text->textModel.text);
        for (cGameObject* child : object->node.children)
            if (child->properties.active)
                if (std::string line = LineOf(child); !line.empty())
                    return line;
        return std::string();
    }
    // A window of the dialogue drawn in the last drawn frame that shows a line other than the one given.
    cGameObject* DrawnLine(const std::string& other = std::string()) {
        if (dialogManager)
            for (cGameObject* window : dialogManager->node.children)
                if (window->properties.active && IsDrawnObject(window) && LineOf(window) != other)
                    return window;
        return nullptr;
    }
    // Drawn frames until a window of the dialogue shows a line other than the one given.
    cGameObject* WaitLine(const std::string& step, const std::string& other = std::string()) {
        for (int frames = 0; frames <= 10 * 60; frames += kWaitStride) {
            if (cGameObject* window = DrawnLine(other))
                return window;
            if (!Run(float(kWaitStride - 1) * kStep) || !DrawnFrame())
                break;
        }
        ADD_FAILURE() << "step \"" << step << "\": no line of the dialogue is drawn";
        return nullptr;
    }
    // The window closed with the line up, the game continued from the main menu in a new run: the same line is
    // drawn again in the Hall. The line drawn, or null.
    cGameObject* QuitAndContinueToTheLine(const std::string& line, const std::string& location = "location_1_1") {
        if (!QuitByClosingTheWindow(*this))
            return nullptr;
        EXPECT_EQ(Shutdown(), 0);
        ContinueFromTheMainMenu(*this, location);
        if (HasFatalFailure())
            return nullptr;
        cGameObject* again = WaitLine("the line again");
        if (again) {
            EXPECT_EQ(LineOf(again), line);
        }
        return again;
    }
};

TEST_F(DialogueAfterQuitTest, TheArrivalCutByAQuitIsReadAgainAfterContinue) {
    ASSERT_NO_FATAL_FAILURE(StartTheHall(*this));
    ASSERT_NO_FATAL_FAILURE(SkipTheIntroAndAnswer(*this));

    // The arrival's first line, then its second: the quit comes in the middle of the dialogue.
    cGameObject* first = WaitLine("the arrival's first line");
    ASSERT_NE(first, nullptr);
    const std::string firstLine = LineOf(first);
    ASSERT_TRUE(Run(0.3f));
    ASSERT_TRUE(ClickOn(first));
    ASSERT_NE(WaitLine("the arrival's second line", firstLine), nullptr);

    // Continued: the arrival comes back from its first line and is read to its end; then the trapdoor's tip.
    ASSERT_NE(QuitAndContinueToTheLine(firstLine), nullptr);
    ASSERT_TRUE(walk::ClickThroughDialogue(*this, "the arrival read to its end"));
    ASSERT_TRUE(RunUntil(
        "the trapdoor's tip", [] { return helpManager && helpManager->tipShown; }, 5 * 60));
}

// A remark of the Hall's script drawn over the cellar, cut by a quit there, is drawn again over the cellar after
// Continue (the Hall's script waits while the cellar is open; the remark does not). The study's locked door answers
// with a remark, and the way down is taken as it comes up.
TEST_F(DialogueAfterQuitTest, ARemarkOverTheCellarCutByAQuitIsDrawnAgainThereAfterContinue) {
    ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this));
    ASSERT_TRUE(ClickObject("exit_study"));
    cGameObject* remark = WaitLine("the locked door's remark");
    ASSERT_NE(remark, nullptr);
    const std::string line = LineOf(remark);
    ASSERT_TRUE(ClickObject("rug_open"));
    ASSERT_TRUE(walk::WaitCloseUp(*this, "the cellar", "l1_1_ispy_cellar"));
    ASSERT_NE(DrawnLine(), nullptr) << "the remark goes as the cellar opens";

    ASSERT_NE(QuitAndContinueToTheLine(line), nullptr);
    EXPECT_TRUE(IsDrawn("l1_1_ispy_cellar"));
}

// The bonus chapter's last step, as a restless player meets it: the star map on the telescope, a click on the shut
// door as the view blurs, a quit during the closing words and Continue. The door's remark leaves the chapter's end
// its way (the star map is spent: nothing else could end the chapter), and after Continue the chapter ends.
TEST_F(DialogueAfterQuitTest, TheDoorClickedAsTheBonusChapterEndsLeavesTheChapterItsEnd) {
    ASSERT_NO_FATAL_FAILURE(house_study_workshop::EnterStraight(*this, "ce_location_3_2"));
    AddInventoryItemByName(currentLocationForm, "star_map");
    ASSERT_TRUE(walk::WaitInStrip(*this, "the star map lands", "star_map", 6 * 60));
    ASSERT_TRUE(HoldItem("star_map"));
    ASSERT_TRUE(ClickObject("telescope"));
    // The view blurs for a moment before the words: the map goes back by a right click, and the door clicked
    // meanwhile answers with its remark.
    input.MoveTo(512.0f, 80.0f);
    ASSERT_TRUE(Frame());
    input.Button(1, true);
    ASSERT_TRUE(Frame());
    input.Button(1, false);
    ASSERT_TRUE(RunUntil(
        "the map back in the strip", [] { return gamePanel->inventoryPanel->selectedItem.empty(); }, 60));
    ASSERT_TRUE(ClickObject("door"));
    // The map sits in the telescope: the remark says so (not that the map is still to go there).
    ASSERT_TRUE(RunUntil(
        "the door's remark", [] { return dialogManager->currentDialog == "observatory_door_set"; }, 60));
    ASSERT_TRUE(RunUntil(
        "the closing words", [] { return dialogManager->currentDialog == "ce_ending"; }, 5 * 60));
    ASSERT_TRUE(QuitByClosingTheWindow(*this));
    EXPECT_EQ(Shutdown(), 0);
    ContinueFromTheMainMenu(*this, "ce_location_3_2");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RunUntil(
        "the closing words after Continue", [] { return dialogManager->currentDialog == "ce_ending"; }, 10 * 60));
    ASSERT_NE(WaitLine("the closing words drawn"), nullptr);
    ASSERT_TRUE(walk::ClickThroughDialogue(*this, "the closing words read to their end"));
    RunUntil([] { return Var("global.ce_finished") == "true"; }, 10.0f);
    EXPECT_EQ(Var("global.ce_finished"), "true") << "the bonus chapter does not end";
}

} // namespace
