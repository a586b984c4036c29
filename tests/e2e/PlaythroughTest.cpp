// The demo game played from the start as a player plays it, one game run, each step's observable result checked:
// the logos, a click on the first one, the first start's name typed key by key, the options, the start of the
// game into the first location with its panel, the Hall's first help, the cellar's hidden-object scene, and the
// Hall after it (a wrong item, the desk's lock and the lantern, the journal, the morphing object), the doll house,
// the Study and the Workshop, out to the menu and back, a new process continuing the game, the garden and the
// tower, the ending, the bonus content and the bonus chapter, and the quit. Golden frames are pinned at the name
// box, the Hall's first frame, the cellar as it opens, the won lock room and the wallpaper viewer. At thirteen points
// the game is saved and quit, a new run goes on with "-load", what was saved is checked back, and play goes on there;
// each saved game is kept for the explorer's walks that start at the points.
#include "GoldenFrame.h"
#include "SaveAnywhere.h"
#include "playthrough/Cellar.h"
#include "playthrough/Ending.h"
#include "playthrough/GardenTower.h"
#include "playthrough/HallAfterTheCellar.h"
#include "playthrough/HelpQuestion.h"
#include "playthrough/HouseStudyWorkshop.h"
#include "playthrough/MenuRoundTrip.h"
#include "playthrough/Opening.h"

#include "platform/Random.h"
#include "resource_man/cTextManager.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cHintPanel.h"

namespace {

using namespace e2e;

class PlaythroughTest : public PlayHarness {};

TEST_F(PlaythroughTest, TheDemoFromTheLogosToTheQuit) {
    // Where a chapter offers a point, the game is saved there and goes on in a new run.
    std::filesystem::remove_all(KARVEL_STORY_POINTS_DIR);
    const AtPoint saveAnywhere = [&](const std::string& point) { SaveAnywhere(*this, point, true); };

    // 1-8. The logos, the first start, the options, the profiles and the start into the Hall past its intro; golden
    // frames of the name box (3) and of the Hall as its fade ends (7).
    ASSERT_NO_FATAL_FAILURE(PlayOpening(*this, [&](const std::string& point) {
        testsupport::ExpectGoldenFrame(kGolden, point == "7: the Hall" ? "hall_first_frame" : "first_start_name_box",
                                       Screenshot());
    }));
    // Saved in the Hall after the change from the menu, before its need-help question.
    ASSERT_NO_FATAL_FAILURE(SaveAnywhere(*this, "8: the Hall after its intro", true));

    // 9. The question whether the player wants help, answered yes: help on, and not the hard mode.
    ASSERT_NO_FATAL_FAILURE(AnswerTheHelpQuestion(*this));
    EXPECT_EQ(Var("global.show_help"), "true");
    EXPECT_FALSE(currentGameProfile->noHelp);

    // 10. The arrival, three lines (Mira, the note, Mira), each clicked away where its window is drawn; a click at
    // once after a line is not taken.
    ASSERT_NE(dialogManager, nullptr);
    ASSERT_TRUE(WaitDrawn("the arrival's first line", "dialog_manager/mira", 5 * 60));
    // Within 0.2 s of the line: ignored.
    ASSERT_TRUE(ClickObject("dialog_manager/mira"));
    Run(0.1f);
    EXPECT_EQ(dialogManager->currentDialog, "arrival");
    EXPECT_EQ(dialogManager->queue.size(), 2u);
    Run(0.3f);
    ASSERT_TRUE(ClickObject("dialog_manager/mira"));
    ASSERT_TRUE(WaitDrawn("the arrival's second line", "dialog_manager/note", 60));
    EXPECT_EQ(dialogManager->queue.size(), 1u);
    Run(0.3f);
    ASSERT_TRUE(ClickObject("dialog_manager/note"));
    ASSERT_TRUE(WaitDrawn("the arrival's third line", "dialog_manager/mira", 60));
    EXPECT_EQ(dialogManager->queue.size(), 0u);
    Run(0.3f);
    ASSERT_TRUE(ClickObject("dialog_manager/mira"));
    ASSERT_TRUE(WaitGone("the arrival's windows move out", "dialog_manager/mira", 5 * 60));
    ASSERT_TRUE(WaitGone("the arrival's windows move out", "dialog_manager/note", 5 * 60));

    // 11. The first tip points at the trapdoor; the click on it is remembered and opens the way to the cellar.
    ASSERT_TRUE(WaitDrawn("the trapdoor's tip", "help/arrow_d", 5 * 60));
    EXPECT_EQ(ShownText("arrow_d/help_window/text_help"),
              WideToUtf8String(cTextManager::Instance()->GetText("help\\1")));
    EXPECT_TRUE(IsDrawn("arrow_d/help_window/text_help"));
    EXPECT_FALSE(dialogManager->IsBusy());
    Run(0.4f);
    // The trapdoor's click only opens the rug (the way down comes after it), so its cursor is the light; the lens
    // is over the open rug below.
    ASSERT_TRUE(HoverObject("trapdoor"));
    Frame();
    EXPECT_EQ(Cursor(), "light");
    // The click on the trapdoor lets the tip go (remembered) and opens the rug.
    ASSERT_TRUE(ClickObject("trapdoor"));
    ASSERT_TRUE(WaitGone("the tip goes", "help/arrow_d", 60));
    EXPECT_TRUE(currentGameProfile->shownTips["1"]);
    ASSERT_TRUE(WaitDrawn("the open rug", "rug_open", 3 * 60));
    EXPECT_EQ(Var("location_1_1.cellar_open"), "true");

    // 12. The garden exit and the way down under the mouse, then the hint button. The table's "door_garden" is the
    // exit "exit_garden" here, and its tooltip the text of that name. The trapdoor opens only the rug, so the table's
    // lens over the trapdoor is over the open rug, and the hint that leaves the charge full (a way to go, not an
    // action: an action would spend it) points there; before the rug is open the hint is the trapdoor's action.
    ASSERT_TRUE(HoverObject("exit_garden"));
    Frame();
    EXPECT_EQ(Cursor(), "ur");
    EXPECT_EQ(Tooltip(), WideToUtf8String(cTextManager::Instance()->GetText("default\\location_1_1\\exit_garden")));
    ASSERT_TRUE(HoverObject("rug_open"));
    Frame();
    EXPECT_EQ(Cursor(), "lens");
    // The Hall keeps its panel in: the hint button is where it is drawn.
    ASSERT_TRUE(ClickObject("panel_hint/button_parent/hint"));
    cHintPanel* hints = gamePanel->hintPanel.get();
    ASSERT_NE(hints, nullptr);
    // The effect stands on the open rug.
    ASSERT_TRUE(WaitDrawn("the hint's effect", "location_1_1/hint", 60));
    cGameObject* effect = nullptr;
    for (cGameObject* child : currentLocationForm->node.children)
        if (child->name == "hint")
            effect = child;
    ASSERT_NE(effect, nullptr);
    const cVector3 rug = Find("rug_open")->transform.worldMatrix.GetTranslation();
    EXPECT_FLOAT_EQ(effect->transform.worldMatrix.GetTranslation().x, rug.x);
    EXPECT_FLOAT_EQ(effect->transform.worldMatrix.GetTranslation().y, rug.y);
    EXPECT_FLOAT_EQ(hints->Charge(), 1.0f);

    // 11 (end). The open rug leads down (two clicks where the table has one). The cellar's list and the sparkle over
    // its box are drawn from the main thread's generator: seeded here, its frames are the same in every run.
    plat::SeedRand(13);
    ASSERT_TRUE(ClickObject("rug_open"));
    ASSERT_TRUE(WaitDrawn("the cellar opens", "l1_1_ispy_cellar", 5 * 60));
    ASSERT_TRUE(WaitDrawn("the cellar's list", "cellar_list", 3 * 60));
    ASSERT_TRUE(WaitSettled("the cellar's zoom ends", "l1_1_ispy_cellar", 3 * 60));
    EXPECT_EQ(currentLocationForm->sublocations->openSublocation->GetState(), cGameForm::kWorking);
    testsupport::ExpectGoldenFrame(kGolden, "cellar_open", Screenshot());

    // 13-16. The cellar (its frame pinned as it opened and with the tip shown); saved inside it once the first key
    // has landed.
    ASSERT_NO_FATAL_FAILURE(PlayCellarTip(*this));
    testsupport::ExpectGoldenFrame(kGolden, "cellar_tip", Screenshot());
    ASSERT_NO_FATAL_FAILURE(PlayCellarFinds(*this, saveAnywhere));

    // 17-20. The Hall again: the portrait, the desk, the diary and the morphing object; saved during the wrong-item
    // remark and with the desk open before its lamp base is taken.
    ASSERT_NO_FATAL_FAILURE(PlayHallAfterTheCellar(*this, saveAnywhere));

    // The end of step 20, where the next chapter starts:
    // - location "location_1_1" working, no sub-location open, no dialog busy, the diary and the morph window closed,
    //   the panel working (shown: the Hall keeps it in), no tip shown;
    // - inventory: "(2)boy" x1, "lantern" x1, nothing else; the house button plays "house";
    // - variables: "location_1_1.cellar_open"="true", "closeup_1_1_desk.code_valid"="true",
    //   "global.morphing_found"="1", "global.diary_was_opened"="true",
    //   "global.show_help"="true"; tips "1" and "10" shown;
    // - scenarios: the Hall in "main" (trapdoor hidden, "rug_open" shown), the cellar in "done" (its list disabled),
    //   the desk in "opened" ("drawer_lock", "lamp_base" and "fragment_1" hidden); morph_1 found;
    // - journal pages "journal_page_1", "journal_page_3"; the hint charge full.

    // 21-26. The doll house, the Study and the Workshop; saved in the doll house, in the Study, with the clowns
    // and with the cabinet open before its items are taken, then in the Workshop after its lock room.
    ASSERT_NO_FATAL_FAILURE(PlayHouseStudyWorkshop(*this, saveAnywhere, "lock_room_won_after_loads"));
    ASSERT_NO_FATAL_FAILURE(SaveAnywhere(*this, "26: the Workshop after the lock room", true));
    // 27-28. Out to the main menu and back; then a new process continuing the game.
    ASSERT_NO_FATAL_FAILURE(PlayMenuRoundTrip(*this));
    ASSERT_NO_FATAL_FAILURE(SaveAnywhere(*this, "28: the Workshop continued", true));
    // 29-33. The garden, the gate and the tower; saved in the Tower just after the stones, its comic still to come.
    ASSERT_NO_FATAL_FAILURE(PlayGardenTower(*this, saveAnywhere));
    // 34-41. The ending, the bonus content, the bonus chapter and the quit; saved at the menu after the ending and
    // in the Observatory.
    ASSERT_NO_FATAL_FAILURE(PlayEnding(*this, saveAnywhere));
}

} // namespace
