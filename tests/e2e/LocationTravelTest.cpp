// Travelling in the running game, as `scripts/play -location location_1_1` starts it: the Hall works; a change to
// the garden plays one of the top sounds and saves the player; out to the menu and back the garden comes back as it
// was; losing the focus pauses the game over the location and regaining it takes the pause away; a new run with
// "-load" enters the garden again. Each signed way out shows the cursor of the way its arrow points.
#include "PlayHarness.h"

#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cPauseForm.h"
#include "sources/framework/cScreenFade.h"

#include <algorithm>

namespace {

using namespace e2e;

class LocationTravelTest : public PlayHarness {
protected:
    bool Settled(const std::string& location) {
        return CurrentLocation() == location && currentLocationForm->GetState() == cGameForm::kWorking &&
               !cScreenFade::Instance()->running;
    }
    int TopSounds() const {
        return int(std::count_if(SoundLog().begin(), SoundLog().end(),
                                 [](const std::string& name) { return name.rfind("top", 0) == 0; }));
    }
    // The application's focus listener, as the window's activation calls it in the running program (the fixture
    // steps the game itself, so the window's own message does not reach the listeners).
    static void Activate(bool active) { GetGameApplication()->OnActivate(active); }
};

TEST_F(LocationTravelTest, TheHallTheGardenTheMenuAndBackThePauseAndALoadedRun) {
    ASSERT_TRUE(StartUp("-location location_1_1"));
    ASSERT_TRUE(RunUntil(
        "enter the Hall", [&] { return Settled("location_1_1"); }, 60 * 60));
    EXPECT_EQ(currentGameProfile->currentLocation, "location_1_1");

    ASSERT_TRUE(cScreenFade::RequestLocationChange(currentLocationForm, "location_2_3", ""));
    ASSERT_TRUE(RunUntil(
        "go to the garden", [&] { return Settled("location_2_3"); }, 60 * 60));
    EXPECT_EQ(TopSounds(), 1);
    EXPECT_EQ(currentGameProfile->currentLocation, "location_2_3");
    const cLocationRecord* hall = currentGameProfile->FindRecord("location_1_1");
    ASSERT_NE(hall, nullptr);
    EXPECT_TRUE(hall->stored);

    // Out to the menu: the garden stores itself; back, it is built again from its record.
    Run(1.0f);
    const float time = currentLocationForm->locationTime;
    EXPECT_GT(time, 0.5f);
    cScreenFade::Instance()->StartExit();
    ASSERT_TRUE(RunUntil(
        "out to the menu",
        [] {
            return !currentLocationForm && mainMenuLauncher.window &&
                   mainMenuLauncher.window->GetState() == cGameForm::kWorking && !cScreenFade::Instance()->running;
        },
        60 * 60));
    EXPECT_EQ(gamePanel, nullptr);
    EXPECT_EQ(Cursor(), "hand");
    cScreenFade::Instance()->StartFromMenu(currentGameProfile->currentLocation);
    ASSERT_TRUE(RunUntil(
        "back to the garden", [&] { return Settled("location_2_3"); }, 60 * 60));
    EXPECT_GE(currentLocationForm->locationTime, time);
    EXPECT_NE(gamePanel, nullptr);

    // The focus goes: the pause shows over the location; it comes back: the pause goes.
    cPauseForm* pause = GetGameApplication()->pauseForm;
    ASSERT_NE(pause, nullptr);
    Activate(false);
    ASSERT_TRUE(RunUntil(
        "paused", [&] { return pause->GetState() == cGameForm::kWorking; }, 30));
    Activate(true);
    ASSERT_TRUE(RunUntil(
        "unpaused",
        [&] {
            const int32_t state = pause->GetState();
            return state != cGameForm::kAppear && state != cGameForm::kWorking && state != cGameForm::kDisappear;
        },
        120));
    Shutdown();

    // The saved player continues in the garden.
    ASSERT_TRUE(StartUp("-load"));
    ASSERT_TRUE(RunUntil(
        "the loaded garden", [&] { return Settled("location_2_3"); }, 60 * 90));
}

// Over each arrow drawn as a way out, the cursor points the arrow's way (up left or up right, the cursors there are);
// the Study's doors are opened as the study key opens them.
TEST_F(LocationTravelTest, EachSignedWayOutShowsTheCursorOfItsDirection) {
    struct Way {
        const char* location;
        const char* exit;
        const char* cursor;
    };
    const Way ways[] = {{"location_3_01", "exit_hall", "ul"}, {"location_3_01", "exit_workshop", "ur"},
                        {"location_6_1", "exit_study", "ul"}, {"location_6_1", "exit_garden", "ur"},
                        {"location_2_3", "exit_hall", "ul"},  {"location_2_3", "exit_workshop", "ur"},
                        {"location_4_1", "exit_garden", "ul"}};
    std::string entered;
    for (const Way& way : ways) {
        SCOPED_TRACE(std::string(way.location) + " " + way.exit);
        if (entered != way.location) {
            if (!entered.empty())
                Shutdown();
            ASSERT_TRUE(StartUp(std::string("-location ") + way.location));
            ASSERT_TRUE(RunUntil(
                "enter", [&] { return Settled(way.location); }, 60 * 60));
            currentGameProfile->GetVariable("location_3_01.door_open") = "true";
            // The Tower takes no mouse in its first second.
            Run(1.2f);
            entered = way.location;
        }
        ASSERT_TRUE(HoverObject(way.exit));
        Run(0.2f);
        EXPECT_EQ(Cursor(), way.cursor);
    }
}

} // namespace
