// From the main menu's Play into the first location: the transition builds the panel and the Entrance Hall from its
// scene, the Hall works with its scenario bound, and the profile names it; the intro, skipped, gives way to the
// question whether the player wants help.
#include "GameFixture.h"

#include "GoldenFrame.h"
#include "platform/Random.h"
#include "platform/window/KeyCodes.h"
#include "scene/forms/MessageBoxFunctions.h"
#include "scene/forms/cEditBoxForm.h"
#include "scene/profiles/cProfileManager.h"
#include "sources/framework/WindowLaunchers.h"
#include "sources/framework/cGameLogic.h"
#include "sources/framework/cGameProfile.h"
#include "sources/framework/cGameShellForm.h"
#include "sources/framework/cLocationForm.h"
#include "sources/framework/cLocationPopups.h"
#include "sources/framework/cMovieForm.h"
#include "sources/framework/cScreenFade.h"
#include "sources/framework/cSublocationList.h"
#include "sources/panels/cGamePanel.h"

namespace {

using namespace e2e;

// The menu's Play button (screen point, y down).
constexpr float kPlayButton[] = {200, 164};

class LocationEntryTest : public GameTest {};

TEST_F(LocationEntryTest, PlayEntersTheHallWithThePanel) {
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(RunUntil([&] { return GetGameShell() == nullptr; }, 20.0f));
    ASSERT_NE(mainMenuLauncher.window, nullptr);
    // The first start asks for a name.
    ASSERT_TRUE(RunUntil([] { return g_editBoxForm && g_editBoxForm->GetState() == cGameForm::kWorking; }, 3.0f));
    cGameObject* edit = g_editBoxForm->node.FindByPath("window_profile_small_q/edit_box");
    ASSERT_NE(edit, nullptr);
    edit->properties.SetProperty("text", "Mira");
    edit->FireEvent("on_change");
    input.KeyDown(plat::kKeyReturn);
    Frame();
    input.KeyUp(plat::kKeyReturn);
    ASSERT_TRUE(RunUntil([] { return cProfileManager::Instance()->GetCurrentName() == u"Mira"; }, 2.0f));
    Run(1.0f);

    // The Hall's dust draws its motes from the game's generator: seeded here, the entry's frame is the same each run.
    plat::SeedRand(2024);
    Click(kPlayButton[0], kPlayButton[1]);
    ASSERT_TRUE(
        RunUntil([] { return currentLocationForm && currentLocationForm->GetState() == cGameForm::kWorking; }, 5.0f));
    EXPECT_EQ(currentLocationForm->name, "location_1_1");
    ASSERT_NE(currentGameProfile, nullptr);
    EXPECT_EQ(currentGameProfile->currentLocation, "location_1_1");
    // The Hall's own scene with its scriptable objects, and its scenario bound.
    EXPECT_NE(currentLocationForm->node.FindChild("trapdoor"), nullptr);
    EXPECT_FALSE(currentLocationForm->scriptableObjects.empty());
    EXPECT_NE(currentLocationForm->logic->runner.scenario, nullptr);
    ASSERT_NE(gamePanel, nullptr);
    ASSERT_TRUE(RunUntil([] { return !cScreenFade::Instance()->running; }, 3.0f));
    // The intro plays; skipped, it gives the Hall back with the panel, and the Hall asks whether the player wants
    // help.
    cMovieForm* movie = currentLocationForm->movieForm;
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(RunUntil([&] { return movie->GetState() == cGameForm::kWorking; }, 3.0f));
    EXPECT_EQ(movie->properties.GetProperty("finished"), "false");
    // The panel waits for the intro's end.
    EXPECT_NE(gamePanel->GetState(), cGameForm::kAppear);
    EXPECT_NE(gamePanel->GetState(), cGameForm::kWorking);
    cGameObject* skip = movie->node.FindDescendant("skip");
    ASSERT_NE(skip, nullptr);
    skip->FireEvent("on_click");
    ASSERT_TRUE(RunUntil([&] { return !cLocationPopups::IsShowing(movie); }, 3.0f));
    ASSERT_TRUE(RunUntil([] { return gamePanel->GetState() == cGameForm::kWorking; }, 3.0f));
    ASSERT_TRUE(RunUntil(
        [] {
            cGameForm* help = cSublocationList::Find("difficultyMenu");
            return help && help->GetState() == cGameForm::kWorking;
        },
        3.0f));
    testsupport::ExpectGoldenFrame(kGolden, "location_entry", Screenshot());
}

} // namespace
