// The doll house replays the scene of an opened room after a second without a click; the player can leave at any
// moment all the same: while a replay plays, Escape and the panel's menu button open the in-game menu, and a click
// on the drawn door leaves the house within a few frames.
#include "PlayHarness.h"
#include "playthrough/HallOpening.h"

#include "sources/framework/LocationLookups.h"
#include "sources/framework/cGameLogic.h"
#include "sources/panels/cIspyPanel.h"

namespace {

using namespace e2e;

class FigureHouseLeaveTest : public PlayHarness {
protected:
    // The Hall past its opening (the cellar's result, the boy figure, given as the game's own calls give it), then
    // the doll house entered with the boy and the boy put into room1: its lock goes and replays begin.
    void OpenRoomOne() {
        ASSERT_NO_FATAL_FAILURE(StartInTheHall(*this));
        gamePanel->ispyPanel->EndScene("cellar_list");
        SetClickEnabled(gamePanel->houseButton, true);
        AddInventoryItemByName(currentLocationForm, "(2)boy");
        ASSERT_TRUE(RunUntil(
            "the boy lands",
            [] { return !gamePanel->inventoryPanel->IsAnimating() && house_study_workshop::Arrived("location_1_1"); },
            5 * 60));
        ASSERT_NO_FATAL_FAILURE(house_study_workshop::BringTheBoyToRoomOne(*this));
        ASSERT_TRUE(RunUntil(
            "room1's lock goes", [] { return !Find("lock1"); }, 5 * 60));
    }

    // Frames until the house starts a replay of a room's scene anew (the player keeps still meanwhile).
    void AwaitReplay(const std::string& step) {
        ASSERT_TRUE(RunUntil(
            step + ": between replays", [] { return Var("figurehouse.playing_scene") == "nothing"; }, 5 * 60));
        ASSERT_TRUE(RunUntil(
            step + ": a replay", [] { return Var("figurehouse.playing_scene") != "nothing"; }, 5 * 60));
        Run(0.3f);
        ASSERT_NE(Var("figurehouse.playing_scene"), "nothing") << step;
    }

    // The in-game menu open and working, within a few frames.
    bool MenuOpens(const std::string& step) {
        cGameForm* menu = gamePanel->optionsWindow;
        return menu && RunUntil(
                           step + ": the in-game menu", [&] { return menu->GetState() == cGameForm::kWorking; }, 30);
    }
    // Closed by its own close button, the house back in play.
    void CloseMenu(const std::string& step) {
        cGameForm* menu = gamePanel->optionsWindow;
        ASSERT_TRUE(ClickOn(menu->node.FindByPath("window_options/close"))) << step;
        ASSERT_TRUE(RunUntil(
            step + ": the menu closes", [&] { return menu->GetState() != cGameForm::kWorking; }, 60));
        ASSERT_TRUE(RunUntil(
            step + ": the house again", [] { return house_study_workshop::Arrived("figurehouse"); }, 60));
    }
};

TEST_F(FigureHouseLeaveTest, EscapeMenuAndTheDoorWorkWhileTheHouseReplaysARoom) {
    ASSERT_NO_FATAL_FAILURE(OpenRoomOne());
    // The replay is kept: after the room's own scene, the house asks for it again with nobody clicking.
    ASSERT_NO_FATAL_FAILURE(AwaitReplay("first"));
    EXPECT_EQ(Var("figurehouse.playing_scene"), "room1_scene1");

    // Escape, then the panel's menu button where it is drawn, each during a replay.
    ASSERT_TRUE(PressKey(plat::kKeyEscape));
    EXPECT_TRUE(MenuOpens("Escape during a replay"));
    ASSERT_NO_FATAL_FAILURE(CloseMenu("Escape"));
    ASSERT_NO_FATAL_FAILURE(AwaitReplay("menu button"));
    ASSERT_TRUE(ClickObject("panel_menu/menu"));
    EXPECT_TRUE(MenuOpens("the menu button during a replay"));
    ASSERT_NO_FATAL_FAILURE(CloseMenu("menu button"));

    // The drawn door: the house's own pick finds it under the mouse, and a click leaves for the Hall at once.
    ASSERT_NO_FATAL_FAILURE(AwaitReplay("door"));
    cGameObject* door = currentLocationForm->node.FindDescendant("exit");
    ASSERT_NE(door, nullptr);
    Point at;
    LocateObject(door, at);
    input.MoveTo(at.x, at.y);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(currentLocationForm->logic->hoveredName, "exit");
    EXPECT_EQ(Tooltip(), "Out of the doll house");
    input.Button(0, true);
    ASSERT_TRUE(Frame());
    input.Button(0, false);
    EXPECT_TRUE(RunUntil(
        "the way out",
        [] { return cScreenFade::Instance()->nextLocation == "location_1_1" || CurrentLocation() == "location_1_1"; },
        5));
    ASSERT_TRUE(RunUntil(
        "the Hall", [] { return house_study_workshop::Arrived("location_1_1"); }, 10 * 60));

    // Back in the house, the replay cut short by leaving is over and the house replays again.
    ASSERT_TRUE(ClickObject("house"));
    ASSERT_TRUE(RunUntil(
        "the house again", [] { return house_study_workshop::Arrived("figurehouse"); }, 10 * 60));
    ASSERT_NO_FATAL_FAILURE(AwaitReplay("after the return"));
    EXPECT_NE(Find(Var("figurehouse.playing_scene")), nullptr) << "the replay is not drawn";
}

} // namespace
