// Saves anywhere, at the points the e2e starts reach: after a location change, with a close-up open, during a
// minigame, inside the cellar's hidden-object scene with finds made, during a dialogue. At each point the game is
// saved and quit, continued by a new run with "-load", checked against what was saved, and played on from there.
#include "SaveAnywhere.h"
#include "MinigameMoves.h"
#include "playthrough/HelpQuestion.h"
#include "playthrough/Walk.h"

#include "sources/framework/cDialogManager.h"
#include "sources/framework/cHelpManager.h"
#include "sources/framework/cMovieForm.h"
#include "sources/panels/cHintPanel.h"

namespace {

using namespace e2e;

class SaveAnywhereTest : public PlayHarness {
protected:
    MinigameMoves moves{*this};
    bool Settled(const std::string& location) {
        return CurrentLocation() == location && currentLocationForm->GetState() == cGameForm::kWorking &&
               !cScreenFade::Instance()->running;
    }
    static cLocationForm* OpenCloseUp() {
        return currentLocationForm ? currentLocationForm->sublocations->openSublocation : nullptr;
    }
    static cIspyListPanel* CellarList() {
        cIspyPanel* ispy = gamePanel ? gamePanel->ispyPanel.get() : nullptr;
        return ispy && !ispy->lists.empty() ? dynamic_cast<cIspyListPanel*>(ispy->lists.front()) : nullptr;
    }
    static bool Found(const std::string& item) {
        for (const cIspyScene& scene : currentGameProfile->ispyScenes)
            if (auto entry = scene.items.find(item); entry != scene.items.end())
                return entry->second;
        return false;
    }
};

// The Hall, then the Garden; its fountain's close-up; its gate's minigame with a turn made. Saved at each, played on
// from each: the fountain closes, the gate opens, and the way to the tower with it.
TEST_F(SaveAnywhereTest, AfterALocationChangeWithACloseUpOpenAndDuringAMinigame) {
    ASSERT_TRUE(StartUp("-location location_1_1"));
    ASSERT_TRUE(RunUntil(
        "enter the Hall", [&] { return Settled("location_1_1"); }, 60 * 60));
    ASSERT_TRUE(cScreenFade::RequestLocationChange(currentLocationForm, "location_2_3", ""));
    ASSERT_TRUE(RunUntil(
        "go to the garden", [&] { return Settled("location_2_3"); }, 60 * 60));
    ASSERT_TRUE(AnswerStripTip());
    ASSERT_NO_FATAL_FAILURE(SaveAnywhere(*this, "after the change to the garden"));
    EXPECT_TRUE(currentGameProfile->FindRecord("location_1_1") &&
                currentGameProfile->FindRecord("location_1_1")->stored);

    ASSERT_TRUE(ClickObject("fountain"));
    ASSERT_TRUE(RunUntil(
        "the fountain opens",
        [] {
            return OpenCloseUp() && OpenCloseUp()->name == "location_2_2_2" &&
                   OpenCloseUp()->GetState() == cGameForm::kWorking;
        },
        5 * 60));
    ASSERT_NO_FATAL_FAILURE(SaveAnywhere(*this, "with the fountain open"));
    // Played on: the close-up closes back to the garden. Its own "close" takes no click (the fountain's script
    // stops at its first line, an animation of "birds", which has none), so it is closed as that click would.
    ASSERT_NE(OpenCloseUp(), nullptr);
    OpenCloseUp()->Hide();
    ASSERT_TRUE(RunUntil(
        "the fountain closes", [] { return !OpenCloseUp(); }, 5 * 60));

    ASSERT_TRUE(ClickObject("gate"));
    cGateMinigame* gate = moves.Opened<cGateMinigame>("minigame_l2_gate");
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(moves.GateStarts(gate));
    ASSERT_TRUE(ClickObject("minigame_l2_gate/disk3"));
    ASSERT_TRUE(RunUntil(
        "the turn ends", [&] { return !gate->disks[2].IsBusy(); }, 2 * 60));
    ASSERT_NO_FATAL_FAILURE(SaveAnywhere(*this, "during the gate"));
    // Played on: the gate comes back (its script waits for it) and is won from there.
    gate = moves.Opened<cGateMinigame>("minigame_l2_gate");
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(RunUntil(
        "the gate starts again", [&] { return gate->started && !gate->animation.IsPlaying("startgame"); }, 5 * 60));
    ASSERT_TRUE(moves.WinGate(gate));
    ASSERT_TRUE(moves.Closes(gate));
    ASSERT_TRUE(RunUntil(
        "the gate opens", [] { return Var("location_2_3.gate_open") == "true" && !Find("gate"); }, 3 * 60));
}

// The cellar with a key found and the compass picked up by the box: saved, loaded, and the list finished from there.
TEST_F(SaveAnywhereTest, InsideTheCellarWithFindsMade) {
    ASSERT_TRUE(StartUp("-location l1_1_ispy_cellar"));
    ASSERT_TRUE(RunUntil(
        "enter the cellar", [&] { return Settled("l1_1_ispy_cellar") && gamePanel; }, 60 * 60));
    if (gamePanel->GetState() == cGameForm::kIdle)
        gamePanel->Show();
    ASSERT_TRUE(RunUntil(
        "the list opens",
        [] { return gamePanel->GetState() == cGameForm::kWorking && CellarList() && !CellarList()->closed; }, 5 * 60));
    ASSERT_TRUE(ClickObject("key_1"));
    ASSERT_TRUE(RunUntil(
        "key_1 lands", [] { return CellarList()->flights.empty(); }, 6 * 60));
    ASSERT_TRUE(ClickObject("cellar_box"));
    ASSERT_TRUE(Found("compass"));
    ASSERT_TRUE(RunUntil(
        "the compass lands", [] { return CellarList()->flights.empty(); }, 6 * 60));
    ASSERT_NO_FATAL_FAILURE(SaveAnywhere(*this, "in the cellar with finds"));
    EXPECT_TRUE(Found("key_1"));
    EXPECT_TRUE(Found("compass"));
    EXPECT_EQ(Find("key_1"), nullptr);

    // Played on: the other key, then the rest; the list completes and its popup comes.
    for (const char* item : {"key_2", "book", "bottle", "candle", "boy"}) {
        ASSERT_TRUE(ClickObject(item)) << item;
        EXPECT_TRUE(Found(item)) << item;
    }
    ASSERT_TRUE(RunUntil(
        "the popup", [] { return FormState("add_inventory_form") == cGameForm::kWorking; }, 12 * 60));
}

// The Hall's arrival dialogue on its first line: saved, loaded, and played on from there to the trapdoor.
TEST_F(SaveAnywhereTest, DuringADialogue) {
    ASSERT_TRUE(StartUp("-location location_1_1"));
    ASSERT_TRUE(RunUntil(
        "enter the Hall", [&] { return Settled("location_1_1"); }, 60 * 60));
    cMovieForm* movie = currentLocationForm->movieForm;
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(RunUntil(
        "the intro", [&] { return movie->GetState() == cGameForm::kWorking; }, 3 * 60));
    ASSERT_TRUE(ClickOn(movie->node.FindDescendant("skip")));
    ASSERT_NO_FATAL_FAILURE(AnswerTheHelpQuestion(*this));
    ASSERT_TRUE(RunUntil(
        "the arrival's first line",
        [] { return dialogManager && dialogManager->currentDialog == "arrival" && dialogManager->currentWindow; },
        5 * 60));
    ASSERT_NO_FATAL_FAILURE(SaveAnywhere(*this, "during the arrival"));

    // Played on: the arrival, cut by the save, is shown again and read to its end; the trapdoor's tip follows and
    // the trapdoor opens the rug.
    ASSERT_TRUE(RunUntil(
        "the arrival again", [] { return dialogManager && dialogManager->currentDialog == "arrival"; }, 5 * 60));
    ASSERT_TRUE(walk::ClickThroughDialogue(*this, "the arrival after the load"));
    ASSERT_TRUE(RunUntil(
        "the trapdoor's tip", [] { return helpManager && helpManager->tipShown; }, 5 * 60));
    Run(0.4f);
    ASSERT_TRUE(ClickOn(gamePanel->hintPanel->hintButton));
    ASSERT_TRUE(ClickObject("trapdoor"));
    ASSERT_TRUE(RunUntil(
        "the rug opens", [] { return Var("location_1_1.cellar_open") == "true"; }, 3 * 60));
}

} // namespace
