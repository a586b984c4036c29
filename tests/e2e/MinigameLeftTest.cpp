// A minigame left without being won, by the panel's Exit, through the main menu and back, or saved and quit and
// loaded again: the Exit leaves the minigame for the location it was opened in, and there and in the next location
// the panel is the player's again. Its diary and house buttons and the hint doll are drawn and answer, and outside
// the Hall (where the panel always shows) the pointer at the bottom edge brings the strip, whose slot takes a click.
#include "MinigameMoves.h"
#include "PlayHarness.h"
#include "playthrough/HelpQuestion.h"
#include "playthrough/HouseStudyWorkshop.h"
#include "playthrough/MenuRoundTrip.h"

#include "sources/framework/LocationLookups.h"
#include "sources/framework/cMovieForm.h"
#include "sources/panels/cDiary.h"
#include "sources/panels/cHintPanel.h"

namespace {

using namespace e2e;
using house_study_workshop::Arrived;

// A way into a minigame and out of it again.
struct WayOut {
    const char* name;
    // Where the game starts; from the Hall, a door leads to the minigame's location first.
    const char* start;
    const char* doorToMinigame;
    const char* location;
    // Held over the door to the minigame's location, which it unlocks, or nothing.
    const char* key;
    const char* opener;
    const char* minigame;
    // Before the Exit: out to the main menu and back, or the game saved and quit and loaded; the minigame then
    // opens again.
    enum { kStraight, kThroughTheMenu, kThroughALoad } before;
    // The door taken after the Exit to a location other than the Hall.
    const char* doorOn;
    const char* checkedIn;
};

const WayOut kWaysOut[] = {
    {"the clown board, Exit", "location_1_1", "exit_study", "location_3_01", "study_key", "desk", "minigame_l3_clown",
     WayOut::kStraight, "exit_workshop", "location_6_1"},
    {"the clown board, main menu, Exit", "location_1_1", "exit_study", "location_3_01", "study_key", "desk",
     "minigame_l3_clown", WayOut::kThroughTheMenu, "exit_workshop", "location_6_1"},
    {"the gate, Exit", "location_1_1", "exit_garden", "location_2_3", nullptr, "gate", "minigame_l2_gate",
     WayOut::kStraight, "exit_workshop", "location_6_1"},
    // The Study is still bolted from the Workshop's side: the way on is the Garden.
    {"the lock room, Exit", "location_6_1", nullptr, "location_6_1", nullptr, "machine", "minigame_l6_lock",
     WayOut::kStraight, "exit_garden", "location_2_3"},
    {"the lock room, main menu, Exit", "location_6_1", nullptr, "location_6_1", nullptr, "machine", "minigame_l6_lock",
     WayOut::kThroughTheMenu, "exit_garden", "location_2_3"},
    {"the lock room, saved and loaded, Exit", "location_6_1", nullptr, "location_6_1", nullptr, "machine",
     "minigame_l6_lock", WayOut::kThroughALoad, "exit_garden", "location_2_3"},
};

class MinigameLeftTest : public PlayHarness {
protected:
    // A click where the object is drawn, the pointer's pick finding it there.
    void ClickDrawn(cGameObject* object, const std::string& what) {
        ASSERT_NE(object, nullptr) << what;
        Point point;
        LocateObject(object, point);
        input.MoveTo(point.x, point.y);
        ASSERT_TRUE(Frame());
        ASSERT_TRUE(object->IsActive() && object->transform.worldColour.a > 0.0f) << what << " is not shown";
        ASSERT_TRUE(object->HitTestPickRay()) << what << " is not under the pointer at its place";
        ASSERT_TRUE(ClickOn(object));
    }
    void Through(const std::string& door, const std::string& location) {
        ASSERT_TRUE(ClickObject(door));
        ASSERT_TRUE(RunUntil(
            "through " + door, [&] { return Arrived(location); }, 20 * 60));
        // The panel is brought in as the location runs.
        ASSERT_TRUE(RunUntil(
            "the panel in " + location, [] { return gamePanel->GetState() == cGameForm::kWorking; }, 3 * 60));
    }
    // The game started in the location; the Hall's first arrival (the intro, the help question, the greeting) is
    // gone through as a player goes through it.
    void Start(const std::string& location) {
        ASSERT_TRUE(StartUp("-location " + location));
        ASSERT_TRUE(RunUntil(
            "enter " + location, [&] { return CurrentLocation() == location && gamePanel; }, 60 * 60));
        if (location == "location_1_1") {
            cMovieForm* movie = currentLocationForm->movieForm;
            ASSERT_NE(movie, nullptr);
            ASSERT_TRUE(RunUntil(
                "the intro", [&] { return movie->GetState() == cGameForm::kWorking; }, 10 * 60));
            ASSERT_TRUE(ClickOn(movie->node.FindDescendant("skip")));
            ASSERT_NO_FATAL_FAILURE(AnswerTheHelpQuestion(*this, false));
            ASSERT_TRUE(RunUntil(
                "the arrival", [] { return dialogManager && dialogManager->IsBusy(); }, 5 * 60));
            ASSERT_NO_FATAL_FAILURE(house_study_workshop::ClickThroughDialog(*this, "the arrival"));
        }
        ASSERT_TRUE(RunUntil(
            "settled in " + location, [&] { return Arrived(location); }, 10 * 60));
        // Entered from the command line, the panel is shown as the way in from another location leaves it.
        if (gamePanel->GetState() == cGameForm::kIdle)
            gamePanel->Show();
        ASSERT_TRUE(RunUntil(
            "the panel works", [] { return gamePanel->GetState() == cGameForm::kWorking; }, 3 * 60));
        // The Workshop takes no mouse in its first second.
        Run(1.2f);
    }
    // The minigame opened by its object, its introduction (if any) read.
    void Open(const WayOut& way) {
        ASSERT_TRUE(ClickObject(way.opener));
        ASSERT_NO_FATAL_FAILURE(AwaitMinigame(way));
    }
    void AwaitMinigame(const WayOut& way) {
        ASSERT_TRUE(RunUntil(
            "the minigame shows", [] { return cMinigame::GetCurrent() != nullptr; }, 5 * 60));
        ASSERT_NO_FATAL_FAILURE(house_study_workshop::ClickThroughDialog(*this, "the minigame's introduction"));
        ASSERT_NE(OpenedMinigame<cMinigame>(*this, way.minigame), nullptr);
        Run(0.6f);
        // The panel is in its minigame mode: the diary and the doll are away.
        Screenshot();
        EXPECT_FALSE(IsDrawnObject(gamePanel->hintPanel->doll));
    }
    void ToTheMenuAndBack(const WayOut& way) {
        ASSERT_NO_FATAL_FAILURE(ClickDrawn(gamePanel->menuButton, "the panel's Menu"));
        ASSERT_TRUE(RunUntil(
            "the in-game options", [] { return gamePanel->optionsWindow->GetState() == cGameForm::kWorking; }, 2 * 60));
        ASSERT_NO_FATAL_FAILURE(menuroundtrip::OptionsToTheMainMenu(*this));
        ASSERT_TRUE(ClickObject("main_menu_back/start"));
        ASSERT_TRUE(RunUntil(
            "back in " + std::string(way.location), [&] { return menuroundtrip::Settled(way.location); }, 20 * 60));
        // The minigame the location was waiting on opens again.
        ASSERT_NO_FATAL_FAILURE(AwaitMinigame(way));
    }
    // Saved and quit as the player quits, and a new run that loads the game.
    void ThroughALoad(const WayOut& way) {
        Shutdown();
        ASSERT_TRUE(StartUp("-load"));
        ASSERT_TRUE(RunUntil(
            "loaded in " + std::string(way.location), [&] { return menuroundtrip::Settled(way.location); }, 60 * 60));
        ASSERT_NO_FATAL_FAILURE(AwaitMinigame(way));
    }
    // The panel's diary, house and doll drawn; the strip brought by the bottom edge and a slot clicked.
    void PanelIsThePlayers() {
        EXPECT_EQ(cMinigame::GetCurrent(), nullptr);
        // The strip slid out with the mouse over the scene, then the pointer at the bottom edge of the window.
        input.MoveTo(512, 300);
        ASSERT_TRUE(RunUntil(
            "the panel slides out",
            [] { return !gamePanel->IsPanelVisible() && !gamePanel->animation.IsPlaying("show_panel"); }, 6 * 60));
        input.MoveTo(512, 767);
        Run(1.0f);
        EXPECT_TRUE(gamePanel->IsPanelVisible()) << "the bottom edge does not bring the strip";
        cInventorySlot* slot = gamePanel->inventoryPanel->FindSlot("(2)boy");
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(gamePanel->inventoryPanel->TestInView(slot));
        ASSERT_TRUE(ClickOn(slot));
        EXPECT_EQ(gamePanel->inventoryPanel->selectedItem, "(2)boy");
        // A right click puts the item back.
        input.Button(1, true);
        ASSERT_TRUE(Frame());
        input.Button(1, false);
        ASSERT_TRUE(Frame());
        EXPECT_EQ(gamePanel->inventoryPanel->selectedItem, "");

        Screenshot();
        EXPECT_TRUE(IsDrawnObject(gamePanel->hintPanel->doll)) << "the hint doll is not drawn";
        EXPECT_TRUE(IsDrawnObject(gamePanel->houseButton)) << "the house button is not drawn";
        EXPECT_TRUE(IsDrawnObject(gamePanel->diaryButton)) << "the diary button is not drawn";
        // The diary opens where its button is drawn.
        ASSERT_NO_FATAL_FAILURE(ClickDrawn(gamePanel->diaryButton, "the diary button"));
        EXPECT_TRUE(RunUntil(
            "the diary opens", [] { return cDiary::instance && cDiary::instance->GetState() == cGameForm::kWorking; },
            3 * 60));
    }
};

TEST_F(MinigameLeftTest, ThePanelIsThePlayersAgainAfterAMinigameIsLeft) {
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(way.name);
        // Each way is played to its end in its own run, whatever an earlier one met.
        [&] {
            ASSERT_NO_FATAL_FAILURE(Start(way.start));
            AddInventoryItemByName(currentLocationForm, "(2)boy");
            if (way.key)
                AddInventoryItemByName(currentLocationForm, way.key);
            if (way.doorToMinigame) {
                if (way.key) {
                    ASSERT_TRUE(RunUntil(
                        "the key lands", [] { return !gamePanel->inventoryPanel->IsAnimating(); }, 5 * 60));
                    ASSERT_TRUE(HoldItem(way.key));
                }
                ASSERT_NO_FATAL_FAILURE(Through(way.doorToMinigame, way.location));
            }
            ASSERT_NO_FATAL_FAILURE(Open(way));
            if (way.before == WayOut::kThroughTheMenu) {
                ASSERT_NO_FATAL_FAILURE(ToTheMenuAndBack(way));
            }
            if (way.before == WayOut::kThroughALoad) {
                ASSERT_NO_FATAL_FAILURE(ThroughALoad(way));
            }
            // The Exit leaves the minigame, not the location it was opened in.
            ASSERT_NO_FATAL_FAILURE(ClickDrawn(gamePanel->node.FindByPath("panel_menu/exit"), "the panel's Exit"));
            ASSERT_TRUE(WaitGone("the Exit closes the minigame", way.minigame, 3 * 60));
            Run(1.0f);
            EXPECT_EQ(CurrentLocation(), way.location);
            ASSERT_TRUE(Arrived(way.location));
            ASSERT_NO_FATAL_FAILURE(Through(way.doorOn, way.checkedIn));
            PanelIsThePlayers();
        }();
        Shutdown();
    }
}

} // namespace
