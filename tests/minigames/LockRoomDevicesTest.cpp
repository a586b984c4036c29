// The lock room's code machine (batteries, digit wheels, the code 4-2-3) and tile puzzle (quarter turns, random
// start, solved when all stand upright).
#include "MinigameFixture.h"

#include "sources/minigames/cCodeMachine.h"
#include "sources/minigames/cTilePuzzle.h"

#include <cmath>

namespace {

using minigametest::GiveClips;
using minigametest::MinigameTest;
using minigametest::PlayingClip;
using scenetest::FlatBox;

class LockRoomDevicesTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        room = new cGameObject("room", &scene->root);
        GiveClips(room, {{"show_seed", 1.0f, false}});
    }

    // A child at (x, y) with a 40 x 40 hit area.
    cGameObject* Place(const std::string& name, cGameObject* parent, float x, float y) {
        cGameObject* object = new cGameObject(name, parent);
        cMatrix m;
        m.InitTranslation({x, y, 0});
        object->transform.SetLocalMatrix(m);
        HitArea(object, FlatBox(-20, -20, 20, 20));
        return object;
    }

    // The machine: slots along y 100, wheel i with "up" at (x, 300), "down" at (x, 200), x = 100 i.
    void BuildMachine() {
        cGameObject* machineObject = new cGameObject("code_machine", room);
        for (int i = 1; i <= 3; ++i) {
            GiveClips(Place("slot_0" + std::to_string(i), machineObject, 100.0f * i, 100), {{"set_battery", 1, 0}});
            cGameObject* wheel = new cGameObject("code_" + std::to_string(i), machineObject);
            GiveClips(wheel, {{"set_battery", 1.0f, false}});
            Place("up", wheel, 100.0f * i, 300);
            Place("down", wheel, 100.0f * i, 200);
            new cGameObject("text", wheel);
        }
        scene->RefreshObject(room);
        machine.Init(machineObject);
        machine.showComment = [this](const std::string& name) { comments.push_back(name); };
    }

    // A click with the machine's input after it, as the room calls it.
    void MachineClick(float x, float y, bool handled = false) {
        MouseFrame(x, y, true);
        machine.HandleInput(handled);
        MouseFrame(x, y, false);
        machine.HandleInput(handled);
    }
    void TurnTo(int wheel, int value) {
        while (machine.wheels[wheel].value != value)
            MachineClick(100.0f * (wheel + 1), 300);
    }
    void Battery(int slot) {
        MouseFrame(100.0f * slot, 100, true);
        EXPECT_TRUE(machine.SetBattery()) << slot;
        MouseFrame(100.0f * slot, 100, false);
    }

    cGameObject* room = nullptr;
    cCodeMachine machine;
    std::vector<std::string> comments;
};

TEST_F(LockRoomDevicesTest, BatteriesGoIntoEmptySlotsUnderTheMouse) {
    BuildMachine();
    TakeSounds();
    // Nothing under the mouse: the battery is not used, but its sound plays.
    MouseFrame(600, 600, true);
    EXPECT_FALSE(machine.SetBattery());
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"mg_bataries"});
    MouseFrame(200, 100, true);
    EXPECT_TRUE(machine.SetBattery());
    EXPECT_TRUE(machine.slots[1].batteryInserted);
    EXPECT_TRUE(machine.wheels[1].enabled);
    EXPECT_FALSE(machine.wheels[0].enabled);
    EXPECT_EQ(PlayingClip(machine.slots[1].slot), "set_battery");
    EXPECT_EQ(PlayingClip(machine.wheels[1].wheel), "set_battery");
    // The slot is taken now.
    EXPECT_FALSE(machine.SetBattery());
}

TEST_F(LockRoomDevicesTest, WheelsTurnOnlyWithTheirBatteryAndWrapBothWays) {
    BuildMachine();
    MachineClick(100, 300);
    MachineClick(100, 200);
    EXPECT_EQ(machine.wheels[0].value, 0);
    Battery(1);
    TakeSounds();
    MachineClick(100, 200);
    EXPECT_EQ(machine.wheels[0].value, 9);
    EXPECT_EQ(machine.wheels[0].text->properties.GetProperty("text"), "9");
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"button_click"});
    MachineClick(100, 300);
    EXPECT_EQ(machine.wheels[0].value, 0);
    EXPECT_EQ(machine.wheels[0].text->properties.GetProperty("text"), "0");
    // Another wheel's buttons leave it alone.
    MachineClick(200, 300);
    EXPECT_EQ(machine.wheels[0].value, 0);
    EXPECT_EQ(machine.wheels[1].value, 0);
}

TEST_F(LockRoomDevicesTest, TheCodeFourTwoThreeOpensTheMachineOnce) {
    BuildMachine();
    for (int slot = 1; slot <= 3; ++slot)
        Battery(slot);
    TurnTo(0, 4);
    TurnTo(1, 2);
    EXPECT_FALSE(machine.solved);
    TakeSounds();
    TurnTo(2, 3);
    EXPECT_TRUE(machine.solved);
    EXPECT_EQ(PlayingClip(room), "show_seed");
    EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"button_click", "button_click", "button_click", "mg_zerno"}));
    // Solved: the wheels no longer react.
    MachineClick(100, 300);
    EXPECT_EQ(machine.wheels[0].value, 4);
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(LockRoomDevicesTest, AnEmptySlotClickedWithNothingAppliedComments) {
    BuildMachine();
    MachineClick(100, 100);
    EXPECT_EQ(comments, std::vector<std::string>{"mini_slot"});
    // A click that applied an item says nothing.
    MachineClick(100, 100, true);
    EXPECT_EQ(comments.size(), 1u);
    // A filled slot says nothing.
    Battery(1);
    MachineClick(100, 100);
    EXPECT_EQ(comments.size(), 1u);
}

class TilePuzzleTest : public LockRoomDevicesTest {
protected:
    // Four tiles in a row at x 100..400, y 500, the third and a fifth at the same place.
    void BuildTiles() {
        puzzleObject = new cGameObject("puzzle", room);
        for (int i = 0; i < 4; ++i)
            Place("tile_" + std::to_string(i), puzzleObject, 100.0f * (i + 1), 500)
                ->properties.SetProperty("puzzle", "true");
        Place("frame", puzzleObject, 100, 500);
        scene->RefreshObject(room);
        puzzle.Init(puzzleObject);
    }
    void Click(float x, float y, int button) {
        PointAt(x, y);
        input.Button(button, true);
        GameFrame();
        scene->RefreshObject(room);
        puzzle.HandleInput();
        input.Button(button, false);
        GameFrame();
        puzzle.HandleInput();
    }

    cGameObject* puzzleObject = nullptr;
    cTilePuzzle puzzle;
};

TEST_F(TilePuzzleTest, NoTileStartsUpright) {
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        plat::SeedRand(seed);
        BuildTiles();
        ASSERT_EQ(puzzle.tiles.size(), 4u);
        for (const cTilePuzzle::cTile& tile : puzzle.tiles) {
            EXPECT_GE(tile.turns, 1);
            EXPECT_LE(tile.turns, 3);
        }
        delete puzzleObject;
    }
}

TEST_F(TilePuzzleTest, ClicksTurnTilesAboutTheirOwnPlaceUntilAllStandUpright) {
    BuildTiles();
    cTilePuzzle::cTile& first = puzzle.tiles[0];
    first.turns = 0;
    puzzle.RotateTile(0, first);
    TakeSounds();
    Click(100, 500, 0);
    EXPECT_EQ(first.turns, 1);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"mg_rotate"});
    const cMatrix& m = first.tile->transform.localMatrix;
    EXPECT_NEAR(m.m[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(m.m[0][1], 1.0f, 1e-6f);
    EXPECT_EQ(m.GetTranslation().x, 100.0f);
    EXPECT_EQ(m.GetTranslation().y, 500.0f);
    // Right click turns back; below zero wraps to 3.
    Click(100, 500, 1);
    Click(100, 500, 1);
    EXPECT_EQ(first.turns, 3);
    // Turn all upright; the puzzle is solved in the frame of the last turn.
    for (cTilePuzzle::cTile& tile : puzzle.tiles) {
        const float x = tile.tile->transform.localMatrix.GetTranslation().x;
        while (tile.turns != 0) {
            EXPECT_FALSE(puzzle.solved);
            Click(x, 500, 0);
        }
    }
    EXPECT_TRUE(puzzle.solved);
    Click(200, 500, 0);
    EXPECT_EQ(puzzle.tiles[1].turns, 0);
}

TEST_F(TilePuzzleTest, OverlappingTilesAllTurn) {
    BuildTiles();
    // Move the second tile onto the first.
    cMatrix m = puzzle.tiles[1].tile->transform.localMatrix;
    m.m[3][0] = 100;
    puzzle.tiles[1].tile->transform.SetLocalMatrix(m);
    const int32_t before[2] = {puzzle.tiles[0].turns, puzzle.tiles[1].turns};
    Click(100, 500, 0);
    EXPECT_EQ(puzzle.tiles[0].turns, (before[0] + 1) % 4);
    EXPECT_EQ(puzzle.tiles[1].turns, (before[1] + 1) % 4);
    EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"mg_rotate", "mg_rotate"}));
}

} // namespace
