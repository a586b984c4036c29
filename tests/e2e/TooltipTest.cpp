// The tooltip as a player reads it: over what the player is reading (a tip, a line of the dialogue, a popup) no
// tooltip of the location is drawn.
#include "PlayHarness.h"
#include "playthrough/HallOpening.h"
#include "playthrough/HelpQuestion.h"
#include "playthrough/HouseStudyWorkshop.h"

#include "sources/framework/cDialogManager.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cMovieForm.h"

#include <cmath>
#include <cstdlib>

namespace {

using namespace e2e;

const char* const kPortrait = "A portrait of aunt Ada";

class TooltipTest : public PlayHarness {
protected:
    // The pointer on the portrait, where it is drawn: the tooltip the game then draws (empty for none).
    std::string TooltipOverThePortrait() {
        EXPECT_TRUE(HoverObject("portrait"));
        Run(0.1f);
        return Tooltip();
    }
};

TEST_F(TooltipTest, NoTooltipIsDrawnOverWhatThePlayerReads) {
    ASSERT_TRUE(StartUp("-location location_1_1"));
    ASSERT_TRUE(RunUntil(
        "the Hall", [] { return CurrentLocation() == "location_1_1" && gamePanel; }, 60 * 60));
    cMovieForm* movie = currentLocationForm->movieForm;
    ASSERT_TRUE(RunUntil(
        "the intro", [&] { return movie->GetState() == cGameForm::kWorking; }, 10 * 60));
    ASSERT_TRUE(ClickOn(movie->node.FindDescendant("skip")));
    ASSERT_NO_FATAL_FAILURE(AnswerTheHelpQuestion(*this, true));
    ASSERT_TRUE(RunUntil(
        "the arrival", [] { return dialogManager && dialogManager->IsBusy(); }, 5 * 60));
    ASSERT_NO_FATAL_FAILURE(house_study_workshop::ClickThroughDialog(*this, "the arrival"));

    // A tip: the trapdoor's.
    ASSERT_TRUE(WaitSettled("the trapdoor's tip", "help_window", 5 * 60));
    EXPECT_EQ(TooltipOverThePortrait(), "") << "over the tip";
    ASSERT_TRUE(ClickObject("trapdoor"));
    ASSERT_TRUE(WaitGone("the tip goes", "help_window", 2 * 60));

    // A line of the dialogue: the study's locked door.
    ASSERT_TRUE(ClickObject("exit_study"));
    ASSERT_TRUE(WaitDrawn("the locked door's line", "dialog_manager", 2 * 60));
    EXPECT_EQ(TooltipOverThePortrait(), "") << "over the line";
    ASSERT_NO_FATAL_FAILURE(house_study_workshop::ClickThroughDialog(*this, "the locked door's line"));

    // A popup: the morphing object's counter.
    ASSERT_TRUE(ClickObject("morph_1"));
    ASSERT_TRUE(WaitDrawn("the morph window", "morph_window/window/text", 2 * 60));
    EXPECT_EQ(TooltipOverThePortrait(), "") << "over the morph window";
    ASSERT_TRUE(WaitGone("the morph window goes", "morph_window", 6 * 60));

    // With nothing over the Hall the portrait has its tooltip.
    EXPECT_EQ(TooltipOverThePortrait(), kPortrait);
}

} // namespace
