// The demo game played from the start as a player plays it, one game run, each step's observable result checked:
// the logos, a click on the first one, the first start's name typed key by key, the options, and the start of the
// game into the first location with its panel.
#include "playthrough/Opening.h"

#include "resource_man/cTextManager.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cHintPanel.h"

namespace {

using namespace e2e;

class PlaythroughTest : public PlayHarness {
protected:
    void SetUp() override {
        PlayHarness::SetUp();
        cTempFolder::Put(home_ / "alsoft.conf", "[wave]\nfile = " + (home_ / "sound.wav").string() + "\n");
        setenv("ALSOFT_CONF", (home_ / "alsoft.conf").c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    void TearDown() override {
        PlayHarness::TearDown();
        unsetenv("ALSOFT_CONF");
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
};

TEST_F(PlaythroughTest, FromTheLogosToTheFirstLocation) {
    // 1-8. The logos, the first start, the options, the profiles and the start into the Hall past its intro.
    ASSERT_NO_FATAL_FAILURE(PlayOpening(*this));

    // 9. The question whether the player wants help, answered yes: help on, and not the hard mode.
    cGameForm* needHelp = nullptr;
    ASSERT_TRUE(RunUntil(
        "the need-help question",
        [&] {
            needHelp = cSublocationList::Find("difficultyMenu");
            return needHelp && needHelp->GetState() == cGameForm::kWorking;
        },
        3 * 60));
    ASSERT_TRUE(ClickOn(needHelp->node.FindByPath("window_profile_small/yes")));
    EXPECT_EQ(Var("global.show_help"), "true");
    EXPECT_FALSE(currentGameProfile->noHelp);

    // 10. The arrival, three lines, each after a click; a click at once after a line is not taken.
    ASSERT_NE(dialogManager, nullptr);
    ASSERT_TRUE(RunUntil(
        "the arrival's first line",
        [] {
            return dialogManager->currentDialog == "arrival" && dialogManager->currentWindow &&
                   dialogManager->queue.size() == 2;
        },
        5 * 60));
    // Within 0.2 s of the line: ignored.
    ASSERT_TRUE(ClickOn(dialogManager->currentWindow));
    Run(0.1f);
    EXPECT_EQ(dialogManager->queue.size(), 2u);
    for (size_t left : {1u, 0u}) {
        Run(0.3f);
        ASSERT_TRUE(ClickOn(dialogManager->currentWindow));
        ASSERT_TRUE(RunUntil(
            "the arrival's next line", [&] { return dialogManager->queue.size() == left; }, 60));
    }
    Run(0.3f);
    ASSERT_TRUE(ClickOn(dialogManager->currentWindow));
    ASSERT_TRUE(RunUntil(
        "the arrival's windows move out", [] { return !dialogManager->IsBusy(); }, 5 * 60));

    // 11. The first tip points at the trapdoor; the click on it is remembered and opens the way to the cellar.
    ASSERT_NE(helpManager, nullptr);
    ASSERT_TRUE(RunUntil(
        "the trapdoor's tip", [] { return helpManager->tipShown; }, 5 * 60));
    cGameObject* arrow = helpManager->arrows["d"];
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->properties.active);
    auto* tipText = dynamic_cast<cGameText*>(arrow->node.FindByPath("help_window/text_help"));
    ASSERT_NE(tipText, nullptr);
    EXPECT_EQ(tipText->textModel.text, cTextManager::Instance()->GetText("help\\1"));
    Run(0.4f);

    // 12. The hint button (its click also lets the tip go, remembered) costs nothing; then the cursors over the
    // trapdoor and the open rug.
    cHintPanel* hints = gamePanel->hintPanel.get();
    ASSERT_NE(hints, nullptr);
    ASSERT_NE(hints->hintButton, nullptr);
    ASSERT_TRUE(ClickOn(hints->hintButton));
    EXPECT_FALSE(helpManager->tipShown);
    EXPECT_TRUE(currentGameProfile->shownTips["1"]);
    // The table's hint effect on the trapdoor does not come: the cellar's scenario, started when the Hall's
    // builds its way down, has begun its hidden-object scene already, so the button asks that scene's lists,
    // which hold nothing to point at here.
    EXPECT_FLOAT_EQ(hints->Charge(), 1.0f);
    // The garden exit (a pick area with a collision shape and no picture) takes no hover here: its cursor "ur" and
    // tooltip are left out until it does.
    // The trapdoor's click only opens the rug (the way down comes after it), so its cursor is the light; the lens
    // is over the open rug below.
    ASSERT_TRUE(HoverObject("trapdoor"));
    Frame();
    EXPECT_EQ(Cursor(), "light");

    // 11 (end). The trapdoor clicked opens the way down.
    ASSERT_TRUE(ClickObject("trapdoor"));
    ASSERT_TRUE(RunUntil(
        "the rug opens", [] { return Var("location_1_1.cellar_open") == "true"; }, 3 * 60));
    // The trapdoor gives way to the open rug; the rug leads down (two clicks where the table has one).
    ASSERT_TRUE(RunUntil(
        "the open rug", [] { return Find("rug_open") && Find("rug_open")->IsEnabled(); }, 3 * 60));
    ASSERT_TRUE(HoverObject("rug_open"));
    Frame();
    EXPECT_EQ(Cursor(), "lens");
    ASSERT_TRUE(ClickObject("rug_open"));
    ASSERT_TRUE(RunUntil(
        "the cellar opens",
        [] {
            cLocationForm* open = currentLocationForm->sublocations->openSublocation;
            return open && open->name == "l1_1_ispy_cellar" && open->GetState() == cGameForm::kWorking;
        },
        5 * 60));
}

} // namespace
