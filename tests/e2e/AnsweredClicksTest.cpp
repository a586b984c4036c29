// Clicks a player makes where nothing can be done yet are answered: the Tower's locked clock face, its door and its
// telescope say something, the letter the telescope holds goes with the next click, the Observatory's door says why it
// stays shut, and the panel's Exit leads back or says why not. What is locked says so in the words that fit: with
// what opens it held, Mira says she has it instead of sending the player to search; the lantern held to the Hall's
// broken lamp gets her word too.
#include "PlayHarness.h"
#include "playthrough/HallOpening.h"
#include "playthrough/HouseStudyWorkshop.h"
#include "playthrough/Walk.h"

#include "sources/framework/LocationLookups.h"
#include "sources/framework/cDialogManager.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cScreenFade.h"
#include "sources/framework/cSublocationList.h"

namespace {

using namespace e2e;

class AnsweredClicksTest : public PlayHarness {
protected:
    void Enter(const std::string& location) {
        ASSERT_NO_FATAL_FAILURE(house_study_workshop::EnterStraight(*this, location));
    }
    // A click where the object is drawn, the location's own pick finding it there.
    void ClickDrawn(const std::string& name) {
        ASSERT_TRUE(HoverObject(name));
        ASSERT_TRUE(Frame());
        ASSERT_EQ(currentLocationForm->logic->hoveredName, name);
        ASSERT_TRUE(ClickObject(name));
    }
    // The remark said, then clicked away.
    void Says(const std::string& dialog) {
        ASSERT_TRUE(RunUntil(
            "the remark " + dialog,
            [&] { return dialogManager && dialogManager->IsBusy() && dialogManager->currentDialog == dialog; }, 60));
        ASSERT_NO_FATAL_FAILURE(house_study_workshop::ClickThroughDialog(*this, dialog));
    }
    // The panel's Exit, clicked where it is drawn.
    void ClickExit() {
        cGameObject* exit = gamePanel->node.FindByPath("panel_menu/exit");
        ASSERT_NE(exit, nullptr);
        ASSERT_TRUE(RunUntil(
            "the panel's Exit shows", [&] { return gamePanel->GetState() == cGameForm::kWorking && exit->IsActive(); },
            5 * 60));
        ASSERT_TRUE(ClickOn(exit));
    }
};

TEST_F(AnsweredClicksTest, TheTowersClockFaceDoorAndTelescopeAnswer) {
    ASSERT_NO_FATAL_FAILURE(Enter("location_4_1"));
    // Without its key the clock face says it is locked.
    ASSERT_NO_FATAL_FAILURE(ClickDrawn("clock_face"));
    ASSERT_NO_FATAL_FAILURE(Says("clock_locked"));
    EXPECT_EQ(Var("location_4_1.clock_open"), "");
    // The door tells what turns it before the crank is found.
    ASSERT_NO_FATAL_FAILURE(ClickDrawn("door"));
    ASSERT_NO_FATAL_FAILURE(Says("door_locked"));
    // The telescope: a remark, then the letter in its eyepiece, which the next click puts away.
    ASSERT_NO_FATAL_FAILURE(ClickDrawn("telescope"));
    ASSERT_NO_FATAL_FAILURE(Says("telescope_note"));
    cGameForm* letter = nullptr;
    ASSERT_TRUE(RunUntil(
        "the letter",
        [&] {
            letter = cSublocationList::Find("comic_letter");
            return letter && letter->GetState() == cGameForm::kWorking;
        },
        60));
    Run(0.6f);
    Click(300, 600);
    EXPECT_TRUE(RunUntil(
        "the letter goes", [&] { return letter->GetState() != cGameForm::kWorking; }, 60));
}

// A locked thing clicked with what opens it in the strip: the remark points at what the player holds. (Each case's
// remark without the item is met in the tests above and in the story's.)
TEST_F(AnsweredClicksTest, ALockedThingSaysThePlayerHoldsWhatOpensIt) {
    const struct {
        const char* location;
        const char* item;
        const char* object;
        const char* dialog;
    } cases[] = {
        {"location_1_1", "study_key", "exit_study", "study_locked_key"},
        {"location_4_1", "clock_key", "clock_face", "clock_locked_key"},
        {"location_4_1", "crank", "door", "door_locked_crank"},
        {"location_2_3", "lantern", "shed", "shed_dark_lantern"},
        {"ce_location_3_2", "star_map", "door", "observatory_door_map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.location) + ": " + c.object);
        if (std::string(c.location) == "location_1_1")
            ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this));
        else
            ASSERT_NO_FATAL_FAILURE(Enter(c.location));
        AddInventoryItemByName(currentLocationForm, c.item);
        ASSERT_TRUE(walk::WaitInStrip(*this, std::string("the item lands: ") + c.item, c.item, 6 * 60));
        ASSERT_NO_FATAL_FAILURE(ClickDrawn(c.object));
        ASSERT_NO_FATAL_FAILURE(Says(c.dialog));
        Shutdown();
    }
}

// The lantern held to the Hall's broken lamp is answered.
TEST_F(AnsweredClicksTest, TheLanternHeldToTheHallsLampIsAnswered) {
    ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this));
    AddInventoryItemByName(currentLocationForm, "lantern");
    ASSERT_TRUE(walk::WaitInStrip(*this, "the lantern lands", "lantern", 6 * 60));
    ASSERT_TRUE(HoldItem("lantern"));
    ASSERT_TRUE(ClickObject("lamp"));
    ASSERT_NO_FATAL_FAILURE(Says("lamp_lantern"));
}

// The Observatory's door, shut while the bonus chapter lasts, says so.
TEST_F(AnsweredClicksTest, TheObservatorysDoorAnswers) {
    ASSERT_NO_FATAL_FAILURE(Enter("ce_location_3_2"));
    ASSERT_NO_FATAL_FAILURE(ClickDrawn("door"));
    ASSERT_NO_FATAL_FAILURE(Says("observatory_door"));
    EXPECT_EQ(CurrentLocation(), "ce_location_3_2");
}

TEST_F(AnsweredClicksTest, ThePanelsExitLeadsBackOrSaysWhyNot) {
    // The Study, still locked: back to the Hall.
    ASSERT_NO_FATAL_FAILURE(Enter("location_3_01"));
    ASSERT_NO_FATAL_FAILURE(ClickExit());
    EXPECT_TRUE(RunUntil(
        "from the Study to the Hall",
        [] { return cScreenFade::Instance()->nextLocation == "location_1_1" || CurrentLocation() == "location_1_1"; },
        10));
    Shutdown();
    // The Tower: back to the Garden.
    ASSERT_NO_FATAL_FAILURE(Enter("location_4_1"));
    ASSERT_NO_FATAL_FAILURE(ClickExit());
    EXPECT_TRUE(RunUntil(
        "from the Tower to the Garden",
        [] { return cScreenFade::Instance()->nextLocation == "location_2_3" || CurrentLocation() == "location_2_3"; },
        10));
}

// Over a close-up the Exit leads out of it, at once, and says nothing; in the Hall itself Mira says she stays. (The
// Hall's script waits while a close-up is open: the Exit fired into it was answered only once the player closed the
// close-up, a remark long after its press.)
TEST_F(AnsweredClicksTest, ThePanelsExitOverACloseUpLeadsOutOfIt) {
    ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this));
    ASSERT_NO_FATAL_FAILURE(ClickDrawn("chest"));
    ASSERT_TRUE(walk::WaitCloseUp(*this, "the desk", "closeup_1_1_desk"));
    ASSERT_NO_FATAL_FAILURE(ClickExit());
    ASSERT_TRUE(WaitGone("the desk closes", "closeup_1_1_desk", 2 * 60));
    Run(1.5f);
    EXPECT_FALSE(dialogManager->IsBusy()) << dialogManager->currentDialog;
    ASSERT_NO_FATAL_FAILURE(ClickExit());
    ASSERT_NO_FATAL_FAILURE(Says("hall_exit"));
}

} // namespace
