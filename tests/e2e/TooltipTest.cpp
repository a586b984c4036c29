// The tooltip as a player reads it: over what the player is reading (a tip, a line of the dialogue, a popup) no
// tooltip of the location is drawn; and its words stand out from whatever art lies under them, light or dark.
#include "PlayHarness.h"
#include "playthrough/HallOpening.h"
#include "playthrough/HelpQuestion.h"
#include "playthrough/HouseStudyWorkshop.h"

#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cMovieForm.h"
#include "sources/panels/cGamePanel.h"

#include <cmath>
#include <cstdlib>
#include <utility>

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
    static float Luminance(uint32_t argb) {
        const float r = float((argb >> 16) & 0xFF), g = float((argb >> 8) & 0xFF), b = float(argb & 0xFF);
        return (0.2126f * r + 0.7152f * g + 0.0722f * b) / 255.0f;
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

// The Study's torn page lies on light paper: the tooltip's words are drawn with what sets them off from it.
TEST_F(TooltipTest, TheTooltipStandsOutFromLightArt) {
    ASSERT_TRUE(StartUp("-location location_3_01"));
    ASSERT_TRUE(RunUntil(
        "the Study", [] { return house_study_workshop::Arrived("location_3_01") && gamePanel; }, 60 * 60));
    // The panel as the way in from the Hall leaves it.
    if (gamePanel->GetState() == cGameForm::kIdle)
        gamePanel->Show();
    ASSERT_TRUE(AnswerStripTip());
    ASSERT_TRUE(WaitSettled("the torn page", "fragment_2", 2 * 60));
    const std::vector<Rect> page = DrawnRects(Find("fragment_2"));
    ASSERT_FALSE(page.empty());
    const Rect paper = page.front();
    // The art alone, the pointer away, in a few frames: what moves by itself (the hint's sparkle) is left out.
    input.MoveTo(900, 100);
    std::vector<plat::Image> art;
    for (float wait : {0.5f, 0.37f, 0.41f}) {
        Run(wait);
        ASSERT_TRUE(DrawnFrame());
        art.push_back(Screenshot());
    }
    // The pointer near the page's lower left corner: the tooltip, drawn above the pointer, lies over the paper.
    const int mx = int(paper.left) + 4, my = int(paper.bottom) - 6;
    input.MoveTo(float(mx), float(my));
    Run(0.2f);
    ASSERT_EQ(Tooltip(), "A torn journal page");
    ASSERT_TRUE(DrawnFrame());
    const plat::Image shown = Screenshot();
    ASSERT_EQ(art.front().width, shown.width);

    // Where the tooltip draws over the paper its pixels must differ clearly from the paper: white letters alone
    // hardly do.
    int drawn = 0, clear = 0;
    for (int y = std::max(int(paper.top), my - 30); y < my; ++y)
        for (int x = mx; x < int(paper.right); ++x) {
            float low = 1.0f, high = 0.0f;
            for (const plat::Image& frame : art) {
                low = std::min(low, Luminance(frame.At(x, y)));
                high = std::max(high, Luminance(frame.At(x, y)));
            }
            const float difference = std::fabs(Luminance(shown.At(x, y)) - low);
            if (high - low > 0.02f || low < 0.7f || difference < 0.03f)
                continue;
            ++drawn;
            clear += difference >= 0.4f ? 1 : 0;
        }
    ASSERT_GT(drawn, 40) << "no tooltip drawn over the paper above the pointer at (" << mx << ", " << my << ")";
    EXPECT_GE(clear * 2, drawn) << clear << " of the " << drawn
                                << " pixels the tooltip draws over the paper differ clearly from it";
}

// Every thing of the doll house the pointer rests on names itself: its rooms and its way out.
TEST_F(TooltipTest, TheDollHousesRoomsAndWayOutHaveTheirTooltips) {
    ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this));
    SetClickEnabled(gamePanel->houseButton, true);
    ASSERT_TRUE(ClickObject("house"));
    ASSERT_TRUE(RunUntil(
        "the doll house", [] { return house_study_workshop::Arrived("figurehouse"); }, 10 * 60));
    Run(1.2f);
    for (const auto& [name, text] : {std::pair{"room1", "The boy's room"}, std::pair{"room4", "The parlour"},
                                     std::pair{"exit", "Out of the doll house"}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(HoverObject(name));
        Run(0.2f);
        EXPECT_EQ(currentLocationForm->logic->hoveredName, name);
        EXPECT_EQ(Tooltip(), text);
    }
}

} // namespace
