// The lock room on the demo data: holding and applying items, the room's reactions, its devices and the scripted
// way to the win.
#include "MinigameGameFixture.h"

#include "sources/framework/cDialogManager.h"
#include "sources/minigames/cLockRoomMinigame.h"

namespace {

using minigametest::MinigameGameTest;

class LockRoomTest : public MinigameGameTest {
protected:
    cLockRoomMinigame* room = nullptr;
    void SetUp() override {
        MinigameGameTest::SetUp();
        room = Open<cLockRoomMinigame>("minigame_l6_lock");
        ASSERT_NE(room, nullptr);
    }
    // Picks the item up and applies it where it belongs (or where asked).
    void Use(const std::string& item, const std::string& target = "") {
        ClickObject(item);
        ASSERT_EQ(room->heldItem, Find(item)) << item;
        ClickObject(target.empty() ? item + "_apply" : target);
        EXPECT_EQ(room->heldItem, nullptr) << item;
    }
};

TEST_F(LockRoomTest, AnItemAppliedWhereItDoesNotBelongComesBack) {
    cGameObject* gear = Find("gear_1");
    ClickObject(gear);
    EXPECT_EQ(room->heldItem, gear);
    EXPECT_FALSE(gear->IsActive());
    // A right click on the wrong spot: not used, back in the room.
    ClickObject("weight_apply", 1);
    EXPECT_EQ(room->heldItem, nullptr);
    EXPECT_TRUE(gear->IsActive());
    EXPECT_TRUE(room->usedItems.empty());
    EXPECT_EQ(room->gearsPlaced, 0);
    // A right click on its own spot applies it.
    ClickObject(gear);
    ClickObject("gear_1_apply", 1);
    EXPECT_EQ(room->gearsPlaced, 1);
    EXPECT_EQ(room->usedItems.count("gear_1"), 1u);
    EXPECT_FALSE(gear->IsActive());
}

TEST_F(LockRoomTest, DevicesIgnoreClicksWhileAnItemIsHeld) {
    Use("battery_part_1", "code_machine/slot_01");
    EXPECT_TRUE(room->codeMachine.wheels[0].enabled);
    ClickObject("coin");
    ASSERT_NE(room->heldItem, nullptr);
    // The click on the wheel applies (and returns) the coin; the wheel does not turn in the frame of the pick-up
    // nor while the coin is held, but it does in the frame the coin is applied.
    ClickObject("code_machine/code_1/up");
    EXPECT_EQ(room->heldItem, nullptr);
    EXPECT_EQ(room->codeMachine.wheels[0].value, 1);
    const int32_t turns = room->tilePuzzle.tiles[0].turns;
    ClickObject("puzzle/tile_1");
    EXPECT_EQ(room->tilePuzzle.tiles[0].turns, (turns + 1) % 4);
}

TEST_F(LockRoomTest, IsWonByItsScriptedSequence) {
    ExpectGolden("lock_start");
    for (const char* gear : {"gear_1", "gear_2", "gear_3"})
        Use(gear);
    EXPECT_EQ(room->gearsPlaced, 3);
    EXPECT_TRUE(room->animation.IsPlaying("light"));
    Use("weight");
    Use("coin");
    Use("lighter");
    EXPECT_TRUE(room->fireLit);
    EXPECT_TRUE(RunUntil([&] { return room->firstWaterStarted; }, 2.0f));
    for (int i = 1; i <= 3; ++i)
        Use("battery_part_" + std::to_string(i), "code_machine/slot_0" + std::to_string(i));
    const int code[3] = {4, 2, 3};
    for (int i = 0; i < 3; ++i)
        for (int n = 0; n < code[i]; ++n)
            ClickObject("code_machine/code_" + std::to_string(i + 1) + "/up");
    EXPECT_TRUE(room->codeMachine.solved);
    EXPECT_TRUE(RunUntil([&] { return Find("seed")->transform.worldColour.a > 0.99f; }, 2.0f));
    for (int i = 0; i < 4; ++i)
        while (room->tilePuzzle.tiles[i].turns != 0)
            ClickObject("puzzle/tile_" + std::to_string(i + 1));
    EXPECT_TRUE(room->tilePuzzle.solved);
    Frame();
    EXPECT_TRUE(room->waterShown);
    EXPECT_TRUE(room->secondWaterStarted);
    Use("hose");
    Use("seed");
    Use("picture_1");
    Use("picture_2");
    EXPECT_FALSE(room->won);
    Use("picture_3");
    Frame();
    EXPECT_TRUE(room->won);
    EXPECT_EQ(room->result, "win");
    // The flower eats the seed as the room's end.
    EXPECT_TRUE(RunUntil([&] { return room->animation.IsPlaying("flower_eat"); }, 1.0f));
    ExpectEndGolden("lock_end");
    EXPECT_TRUE(RunUntil([&] { return Closed(); }, 4.0f));
}

TEST_F(LockRoomTest, ClickedObjectsReactByOneTable) {
    // A dialogue manager that is not shown keeps the last dialogue asked for.
    cDialogManager* manager = new cDialogManager(nullptr);
    Frame();
    const struct {
        const char* clickable;
        const char* used;
        const char* clip;
        const char* sound;
        const char* dialog;
    } rows[] = {
        {"lock", "", "click_lock", "mg_lock", ""},
        {"cat_dialog", "weight", "click_cat", "mg_cat", "mini_cat"},
        {"project_dialog", "", "click_projector", "mg_proector", "mini_projector"},
        {"rug_dialog", "", "", "", "mini_rug"},
        {"code_machine", "", "", "", "mini_code"},
        {"seed_apply", "", "", "mg_pot", "mini_flowerpot"},
        {"picture_4_apply", "", "", "", "mini_puzzle"},
        {"object_04", "coin", "click_gear", "mg_candy", "mini_automat"},
        {"lighter_apply", "lighter", "click_fireplace", "mg_fire", "mini_woods"},
        {"baloon_dialog", "lighter", "click_baloon", "mg_ballon", "mini_baloon"},
        {"can_dialog", "lighter", "click_watering_can", "mg_leika", "mini_wateringcan"},
        {"weight_left", "", "", "mg_fish", "mini_weight"},
        {"fish", "", "", "mg_fish", "mini_fish"},
        {"puzzle_dialog", "", "", "", "mini_tube"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.clickable);
        // Without what the row asks for, nothing happens.
        room->usedItems.clear();
        manager->pendingDialog.clear();
        if (*row.used || std::string(row.clickable) == "puzzle_dialog") {
            ClickObject(row.clickable);
            EXPECT_EQ(manager->pendingDialog, "");
        }
        if (*row.used)
            room->usedItems.insert(row.used);
        if (std::string(row.clickable) == "puzzle_dialog")
            room->tilePuzzle.solved = true;
        ClickObject(row.clickable);
        EXPECT_EQ(manager->pendingDialog, row.dialog);
        if (*row.clip) {
            EXPECT_TRUE(room->animation.IsPlaying(row.clip));
        }
        if (*row.sound) {
            EXPECT_TRUE(SoundListed(row.sound));
        }
        Run(1.0f);
    }
    // Conditions that end a reaction: three gears silence the projector and the machine; the hose, the tube.
    room->gearsPlaced = 3;
    room->hoseAttached = true;
    for (const char* clickable : {"project_dialog", "code_machine", "puzzle_dialog"}) {
        manager->pendingDialog.clear();
        ClickObject(clickable);
        EXPECT_EQ(manager->pendingDialog, "") << clickable;
    }
}

TEST_F(LockRoomTest, FourPicturesDoNotWin) {
    for (const char* picture : {"picture_1", "picture_2", "picture_3", "picture_4"})
        Use(picture);
    EXPECT_EQ(room->picturesPlaced, 4);
    room->hoseAttached = room->seedPlanted = room->waterShown = true;
    Run(0.5f);
    EXPECT_FALSE(room->won);
    EXPECT_EQ(room->result, "");
}

} // namespace
