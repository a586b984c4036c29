// The minigames played in their locations as the demo's playthrough plays them: the location's "game" command opens
// the minigame, injected clicks and drags on the scenes' own objects ("gate", "door") win it, the script goes on with
// the win; the game saved and started again from the save comes back past the minigame and does not open it again.
//
// The clown board in the Study and the lock room in the Workshop are played in their locations by the playthrough's
// chapter of the doll house, the Study and the Workshop (tests/e2e/playthrough/HouseStudyWorkshop.h).
#include "GoldenFrame.h"
#include "MinigameMoves.h"

#include "graphics/mesh/cMeshInstance.h"
#include "platform/Random.h"
#include "scene/models/cMeshModel.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cLocationPopups.h"
#include "sources/framework/cScreenFade.h"
#include "sources/minigames/cLockRoomMinigame.h"
#include "sources/minigames/cSkullsMinigame.h"
#include "sources/panels/cInventorySlot.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using namespace e2e;

class MinigamePlayTest : public PlayHarness {
protected:
    // The game started (or continued, with "-load") in the location, the panel working over it.
    void Enter(const std::string& commandLine, const std::string& location) {
        ASSERT_TRUE(StartUp(commandLine));
        ASSERT_TRUE(RunUntil(
            "enter " + location,
            [&] { return CurrentLocation() == location && gamePanel && !cScreenFade::Instance()->running; }, 60 * 60));
        // The location does not show the panel when it starts: it is shown as the location will show it.
        if (gamePanel->GetState() == cGameForm::kIdle)
            gamePanel->Show();
        ASSERT_TRUE(RunUntil(
            "the panel works", [] { return gamePanel->GetState() == cGameForm::kWorking; }, 120));
    }

    MinigameMoves moves{*this};
};

// DEMO step 30: the gate in the Garden, won by clicks found by search; its quarter turns take about 0.48 s; the
// script opens the gate. Saved and continued: the gate stays open and no minigame opens.
TEST_F(MinigamePlayTest, TheGardenGateIsWonSavedAndStaysWonAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(Enter("-location location_2_3", "location_2_3"));
    ASSERT_TRUE(AnswerStripTip());
    ASSERT_TRUE(ClickObject("gate"));
    cGateMinigame* gate = moves.Opened<cGateMinigame>("minigame_l2_gate");
    ASSERT_NE(gate, nullptr);

    // One quarter turn, timed.
    ASSERT_TRUE(moves.GateStarts(gate));
    ASSERT_TRUE(ClickObject("minigame_l2_gate/disk3"));
    int frames = 0;
    while (gate->disks[2].IsBusy() && frames < 120) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(float(frames) * kStep, 0.48f, 0.1f);

    ASSERT_TRUE(moves.WinGate(gate));
    EXPECT_TRUE(gate->won);
    EXPECT_EQ(gate->result, "win");
    EXPECT_TRUE(gate->animation.IsPlaying("endgame") || gate->modelAnimation.IsPlaying("endgame"));
    ASSERT_TRUE(moves.Closes(gate));
    EXPECT_NE(std::find(SoundLog().begin(), SoundLog().end(), "l2_2_2_klac"), SoundLog().end());
    ASSERT_TRUE(RunUntil(
        "the gate opens", [] { return Var("location_2_3.gate_open") == "true" && !Find("gate"); }, 3 * 60));
    EXPECT_EQ(cMinigame::GetCurrent(), nullptr);

    // Quit (the location is saved), then a new start continuing the saved game.
    Shutdown();
    ASSERT_NO_FATAL_FAILURE(Enter("-load", "location_2_3"));
    EXPECT_EQ(Var("location_2_3.gate_open"), "true");
    Run(2.0f);
    EXPECT_EQ(cMinigame::GetCurrent(), nullptr);
    // The way to the tower is open: the script takes its exit.
    ASSERT_TRUE(ClickObject("exit_tower"));
    EXPECT_TRUE(RunUntil(
        "to the tower",
        [] { return cScreenFade::Instance()->nextLocation == "location_4_1" || CurrentLocation() == "location_4_1"; },
        60));
    EXPECT_EQ(cMinigame::GetCurrent(), nullptr);
}

// DEMO step 33: the crank on the Tower's door opens the details; won by drags, the lamps lighting one after
// another; the stones follow full screen over the parked tower and are won by slides found by search.
TEST_F(MinigamePlayTest, TheTowerDoorThenTheStonesAreWonFromTheCrank) {
    ASSERT_NO_FATAL_FAILURE(Enter("-location location_4_1", "location_4_1"));
    // The tower takes no mouse in its first second.
    Run(1.2f);
    AddInventoryItemByName(currentLocationForm, "crank");
    ASSERT_TRUE(HoldItem("crank"));
    ASSERT_TRUE(ClickObject("door"));

    cDetailsMinigame* door = moves.Opened<cDetailsMinigame>("minigame_l12_door");
    ASSERT_NE(door, nullptr);
    // The crank is given up by the door's win only.
    EXPECT_TRUE(HasItem("crank"));
    const std::vector<int> lit = moves.WinDoor(door);
    EXPECT_EQ(lit, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(door->won);
    EXPECT_EQ(door->result, "win");
    ASSERT_TRUE(moves.Closes(door));
    EXPECT_FALSE(HasItem("crank"));

    cSkullsMinigame* skulls = moves.Opened<cSkullsMinigame>("minigame_l4_skulls");
    ASSERT_NE(skulls, nullptr);
    EXPECT_EQ(skulls->boundLocation, currentLocationForm);
    ASSERT_TRUE(moves.WinSkulls(skulls));
    EXPECT_TRUE(skulls->won);
    EXPECT_EQ(skulls->result, "win");
    ASSERT_TRUE(moves.Closes(skulls));
    EXPECT_EQ(cMinigame::GetCurrent(), nullptr);
    // Neither opens again: the script has gone on to its ending.
    Run(1.0f);
    EXPECT_EQ(cMinigame::GetCurrent(), nullptr);
}

// The rules say that each stone lights up on its own place, the one marked with its number, and the board shows which
// place is whose: beside each of places 1 to 5, on its outer side and clear of the stone standing there, the number its
// stone bears; the spare place bears none.
TEST_F(MinigamePlayTest, EachStonesOwnPlaceBearsTheStonesNumber) {
    ASSERT_NO_FATAL_FAILURE(Enter("-location location_4_1", "location_4_1"));
    auto* skulls = dynamic_cast<cSkullsMinigame*>(currentLocationForm->popups->GetMinigame("minigame_l4_skulls"));
    ASSERT_NE(skulls, nullptr);
    skulls->boundLocation = currentLocationForm;
    skulls->Show();
    ASSERT_EQ(moves.Opened<cSkullsMinigame>("minigame_l4_skulls"), skulls);
    testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", "skulls_board", Screenshot());

    const auto centreOf = [](cGameObject* object) {
        const cMatrix& world = object->transform.worldMatrix;
        return ToWindow(object, {world.m[3][0], world.m[3][1], world.m[3][2]});
    };
    // Whether the object shows the picture of that name (the stone's and the mark's of a number are drawn with it).
    const auto shows = [](cGameObject* object, const std::string& picture) {
        auto* model = object ? dynamic_cast<cMeshModel*>(object->model) : nullptr;
        const cGSceneMesh* shown = model ? model->meshInstance.GetMesh() : nullptr;
        return shown && shown == cMeshInstance(picture).GetMesh();
    };
    std::vector<Rect> stones;
    std::map<std::string, cGameObject*> stoneById;
    for (const auto& place : skulls->places)
        if (place.skull) {
            stoneById[place.skull->properties.GetProperty("id")] = place.skull;
            for (const Rect& rect : DrawnRects(place.skull))
                stones.push_back(rect);
        }
    ASSERT_EQ(stoneById.size(), 5u);
    for (const auto& place : skulls->places) {
        const std::string id = place.place->properties.GetProperty("id");
        cGameObject* mark = place.place->node.FindChild("mark");
        if (id == "0") {
            EXPECT_FALSE(IsDrawnObject(mark)) << "the spare place bears a mark";
            continue;
        }
        ASSERT_TRUE(IsDrawnObject(mark)) << "no mark drawn at place " << id;
        const Rect drawn = DrawnRects(mark).front();
        const Point at{(drawn.left + drawn.right) / 2, (drawn.top + drawn.bottom) / 2};
        // Nearer its own place than any other, and not under a stone.
        float nearest = 1e9f;
        std::string nearestId;
        for (const auto& other : skulls->places) {
            const Point centre = centreOf(other.place);
            const float distance = std::hypot(centre.x - at.x, centre.y - at.y);
            if (distance < nearest) {
                nearest = distance;
                nearestId = other.place->properties.GetProperty("id");
            }
        }
        EXPECT_EQ(nearestId, id) << "the mark of place " << id << " lies nearer another place";
        for (const Rect& stone : stones)
            EXPECT_FALSE(stone.Contains(at)) << "a stone covers the mark of place " << id;
        EXPECT_TRUE(shows(mark, "mg_skulls.mark_" + id)) << "place " << id << " is not marked with its number";
        EXPECT_TRUE(shows(stoneById[id], "mg_skulls.skull_" + id)) << "stone " << id << " bears another number";
    }
}

// The lock room full screen over a location and its panel, opened as the Workshop's command opens it: a taken item is
// drawn at the mouse in the pointer's place; applied where it does not belong, or still held when the room is
// skipped, it goes back and the pointer returns.
TEST_F(MinigamePlayTest, TheLockRoomShowsTheTakenItemAtTheMouse) {
    ASSERT_NO_FATAL_FAILURE(Enter("-location location_2_3", "location_2_3"));
    // The tiles' start turns come from the generator.
    plat::SeedRand(7);
    auto* room = dynamic_cast<cLockRoomMinigame*>(currentLocationForm->popups->GetMinigame("minigame_l6_lock"));
    ASSERT_NE(room, nullptr);
    room->boundLocation = currentLocationForm;
    room->Show();
    ASSERT_EQ(moves.Opened<cLockRoomMinigame>("minigame_l6_lock"), room);

    ASSERT_TRUE(ClickObject("minigame_l6_lock/lighter"));
    ASSERT_NE(room->heldItem, nullptr);
    EXPECT_EQ(room->heldItem->name, "lighter");
    EXPECT_NE(gamePanel->cursorManager->attachedImage, nullptr);
    input.MoveTo(620.0f, 330.0f);
    Run(0.5f);
    testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", "lock_room_item_at_mouse", Screenshot());

    ASSERT_TRUE(ClickObject("minigame_l6_lock/weight_apply"));
    EXPECT_EQ(room->heldItem, nullptr);
    EXPECT_EQ(gamePanel->cursorManager->attachedImage, nullptr);
    EXPECT_TRUE(Find("minigame_l6_lock/lighter") != nullptr);
    EXPECT_TRUE(cMouseCursor::Instance()->IsVisible());

    // Held when the hint button skips the room: the item goes back, the pointer and the carried image's placement
    // return as the inventory has them.
    ASSERT_TRUE(ClickObject("minigame_l6_lock/coin"));
    ASSERT_NE(room->heldItem, nullptr);
    EXPECT_FALSE(cMouseCursor::Instance()->IsVisible());
    room->Win();
    ASSERT_TRUE(moves.Closes(room));
    EXPECT_EQ(room->heldItem, nullptr);
    EXPECT_TRUE(room->node.FindChild("coin")->properties.active);
    EXPECT_TRUE(cMouseCursor::Instance()->IsVisible());
    const cGameCursorManager* cursor = gamePanel->cursorManager;
    EXPECT_EQ(cursor->attachedImage, nullptr);
    EXPECT_FLOAT_EQ(cursor->attachedImageOffset.x, 30.0f);
    EXPECT_FLOAT_EQ(cursor->attachedImageOffset.y, -40.0f);
    EXPECT_FLOAT_EQ(cursor->attachedImageScale.x, 0.8f);
}

} // namespace
