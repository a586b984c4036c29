// The inventory strip outside the Hall, met as a player meets it: the panel slides out when the mouse leaves it,
// comes back when the pointer goes to the bottom edge of the screen, where a slot is clicked; an item received with
// the panel out slides it in, and it stays in until the item has landed.
#include "PlayHarness.h"

#include "scene/profiles/cProfileManager.h"
#include "sources/framework/cScreenFade.h"

namespace {

using namespace e2e;

const char* const kLocations[] = {"location_2_3", "location_4_1"};

class PanelStripTest : public PlayHarness {
protected:
    void Enter(const std::string& location) {
        ASSERT_TRUE(StartUp("-location " + location));
        ASSERT_TRUE(RunUntil(
            "enter " + location,
            [&] {
                return CurrentLocation() == location && currentLocationForm->GetState() == cGameForm::kWorking &&
                       !cScreenFade::Instance()->running && gamePanel && gamePanel->GetState() == cGameForm::kWorking;
            },
            60 * 60));
    }
    // The mouse over the scene, away from the panel, until the panel has slid out.
    void SlideOut() {
        input.MoveTo(512, 300);
        ASSERT_TRUE(RunUntil(
            "the panel slides out",
            [] { return !gamePanel->IsPanelVisible() && !gamePanel->animation.IsPlaying("show_panel"); }, 6 * 60));
    }
    // Where the strip's page is drawn now: its height above the bottom of the screen (0 when slid in).
    static float StripOffset() { return gamePanel->inventoryPage->transform.worldMatrix.m[3][1]; }
    // An item given as the developer keys give it: it flies in from the screen.
    bool GiveBoy() {
        cProfileManager::Instance()->cheatMode = true;
        const bool pressed = PressKey(plat::kKey1);
        cProfileManager::Instance()->cheatMode = false;
        return pressed;
    }
};

TEST_F(PanelStripTest, TheBottomEdgeBringsTheStripWhereItsSlotsAreClicked) {
    for (const char* location : kLocations) {
        SCOPED_TRACE(location);
        ASSERT_NO_FATAL_FAILURE(Enter(location));
        ASSERT_TRUE(GiveBoy());
        ASSERT_TRUE(RunUntil(
            "the boy lands", [] { return !gamePanel->inventoryPanel->IsAnimating(); }, 6 * 60));
        ASSERT_NO_FATAL_FAILURE(SlideOut());
        EXPECT_LT(StripOffset(), -100.0f) << "out of the screen";

        // The pointer at the bottom edge of the window.
        input.MoveTo(512, 767);
        Run(1.0f);
        EXPECT_TRUE(gamePanel->IsPanelVisible());
        EXPECT_NEAR(StripOffset(), 0.0f, 0.01f);
        // The boy's slot is where the frame draws it, and the game's pick takes it there.
        cInventorySlot* slot = gamePanel->inventoryPanel->FindSlot("(2)boy");
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(gamePanel->inventoryPanel->TestInView(slot));
        ASSERT_TRUE(ClickOn(slot));
        EXPECT_EQ(gamePanel->inventoryPanel->selectedItem, "(2)boy");
        Shutdown();
    }
}

TEST_F(PanelStripTest, AnItemReceivedWithThePanelOutLandsInAShownStrip) {
    {
        // The shed's click (it is dark) leaves it the Garden's last clicked object, where received items start.
        ASSERT_NO_FATAL_FAILURE(Enter("location_2_3"));
        ASSERT_TRUE(ClickObject("shed"));
        ASSERT_NO_FATAL_FAILURE(SlideOut());
        ASSERT_TRUE(GiveBoy());
        cInventorySlot* slot = gamePanel->inventoryPanel->FindSlot("(2)boy");
        ASSERT_NE(slot, nullptr);
        // The pointer stays away; the panel slides in while the item flies and is in when it lands.
        float flown = 0.0f;
        while (!slot->shown && flown < 6.0f) {
            ASSERT_TRUE(Frame());
            flown += kStep;
            EXPECT_TRUE(gamePanel->IsPanelVisible()) << "at " << flown << " s";
        }
        ASSERT_TRUE(slot->shown);
        EXPECT_GT(flown, 0.5f) << "the slide takes 0.5 s";
        EXPECT_NEAR(StripOffset(), 0.0f, 0.01f) << "landed in a strip slid in";
    }
}

} // namespace
