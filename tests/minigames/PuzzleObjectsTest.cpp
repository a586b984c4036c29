// The lantern light, the diary fragment, the doll house and its rooms, and the morphing object in their demo
// location scenes; the solved and found states across a saved and reloaded profile.
#include "PuzzleSceneFixture.h"

#include "framework/cMemoryStream.h"
#include "platform/Random.h"
#include "scene/objects/cGameGeometry.h"
#include "sources/framework/LocationLookups.h"
#include "sources/framework/cObjectFader.h"
#include "sources/framework/cSublocationList.h"
#include "sources/minigames/MinigameUtils.h"
#include "sources/minigames/cClockScene.h"
#include "sources/minigames/cCodeLock.h"
#include "sources/minigames/cDiaryFragment.h"
#include "sources/minigames/cFigureHouse.h"
#include "sources/minigames/cFlashlight.h"
#include "sources/minigames/cKeyLock.h"
#include "sources/minigames/cMorphingObject.h"
#include "sources/minigames/cRoom.h"
#include "sources/panels/cGamePanel.h"
#include "sources/panels/cInventoryPanel.h"

using namespace puzzletest;

namespace {

void Hold(cGameProfile& profile, const std::string& item, int32_t count) {
    profile.AddItemCount(item, count);
}

int32_t Count(cGameProfile& profile, const std::string& item) {
    for (const cGameProfile::Item& held : profile.items)
        if (held.name == item)
            return held.count;
    return 0;
}

using LanternTest = PuzzleSceneTest;

TEST_F(LanternTest, TheLightFollowsTheRayEveryFrameAndTheClickGoesBelow) {
    Load("location_2_2_1");
    auto* light = dynamic_cast<cFlashlight*>(Find("lantern_light"));
    ASSERT_NE(light, nullptr);
    cGameObject* box = AddObject(location, "box", 250, 150, 350, 250, 30);
    location->scriptableObjects.Add(box);
    location->logic->RegisterSceneObject(box);
    HoverAt(300, 200);
    EXPECT_NEAR(light->transform.localMatrix.m[3][0], 300.0f, 1.0f);
    EXPECT_NEAR(light->transform.localMatrix.m[3][1], 200.0f, 1.0f);
    EXPECT_FLOAT_EQ(light->transform.localMatrix.m[3][2], 10.0f);
    // Moved away under a still mouse, it is back at the mouse in the next frame.
    cMatrix away = light->transform.localMatrix;
    away.m[3][0] = 0.0f;
    away.m[3][1] = 0.0f;
    light->transform.SetLocalMatrix(away);
    HoverAt(300, 200);
    EXPECT_NEAR(light->transform.localMatrix.m[3][0], 300.0f, 1.0f);
    EXPECT_NEAR(light->transform.localMatrix.m[3][1], 200.0f, 1.0f);
    ClickAt(300, 200);
    EXPECT_EQ(location->logic->lastClickedName, "box");
    EXPECT_NE(location->logic->hoveredObject, light);
}

TEST_F(LanternTest, TheDiaryFragmentShowsThePlainCursor) {
    Load("closeup_1_1_desk");
    auto* fragment = dynamic_cast<cDiaryFragment*>(Find("fragment_1"));
    ASSERT_NE(fragment, nullptr);
    const auto [x, y] = At(fragment);
    HoverAt(x, y);
    ASSERT_EQ(location->logic->hoveredObject, fragment);
    std::string cursor = "lens";
    location->logic->hoveredObject->GetCursor(cursor);
    EXPECT_EQ(cursor, "cursor");
}

class FigureHouseTest : public PuzzleSceneTest {
protected:
    void SetUp() override {
        PuzzleSceneTest::SetUp();
        Load("figurehouse");
        house = dynamic_cast<cFigureHouse*>(Find("house_logic"));
        ASSERT_NE(house, nullptr);
        Reset();
    }
    // What the scenario does when a replayed scene has ended.
    void Reset() {
        Var("figurehouse.playing_scene") = "nothing";
        Var("global.doll_status") = "clear";
    }
    // Frames of 0.1 s until a request, at most the seconds given; the seconds it took.
    float RunUntilRequest(float limit) {
        float t = 0.0f;
        while (t < limit && Var("figurehouse.playing_scene") == "nothing") {
            Frame(0.1f, false);
            t += 0.1f;
        }
        return t;
    }

    cFigureHouse* house = nullptr;
};

TEST_F(FigureHouseTest, OpenRoomsAreAskedForInTurnAfterASecondIdle) {
    Find("lock6")->properties.active = false;
    Find("lock2")->properties.active = false;
    struct Step {
        const char* scene;
    } steps[] = {{"room6_scene1"}, {"room2_scene1"}, {"room6_scene1"}};
    for (const Step& step : steps) {
        const float took = RunUntilRequest(3.0f);
        EXPECT_GE(took, 0.95f);
        EXPECT_LE(took, 1.45f);
        EXPECT_EQ(Var("figurehouse.playing_scene"), step.scene);
        EXPECT_EQ(Var("global.doll_status"), "replay");
        // While the request stands the timer stays full.
        Run(0.5f, 0.1f);
        EXPECT_FLOAT_EQ(house->idleTimer, 1.0f);
        Reset();
    }
}

TEST_F(FigureHouseTest, FiguresAScenePlayingAndClicksKeepItWaiting) {
    Find("lock1")->properties.active = false;
    // A carried figure, a running scene or any status but "clear": no request, the timer full.
    struct Case {
        const char* figure;
        const char* status;
    } cases[] = {{"(3)slimeman", "clear"}, {"(4)woman_doll", "clear"}, {"", "scene"}, {"", "replay"}};
    for (const Case& c : cases) {
        if (*c.figure)
            Hold(*profile, c.figure, 1);
        Var("global.doll_status") = c.status;
        Run(2.0f, 0.1f);
        EXPECT_EQ(Var("figurehouse.playing_scene"), "nothing") << c.figure << c.status;
        EXPECT_FLOAT_EQ(house->idleTimer, 1.0f);
        EXPECT_EQ(house->IsAnyFigureHeld(), *c.figure != 0);
        if (*c.figure)
            Hold(*profile, c.figure, -1);
        Reset();
    }
    // A click in the location restarts the full second.
    Run(0.2f, 0.1f);
    Run(0.7f, 0.1f);
    ClickAt(20, 20);
    Run(0.7f, 0.1f);
    EXPECT_EQ(Var("figurehouse.playing_scene"), "nothing");
    EXPECT_GT(RunUntilRequest(1.0f), 0.1f);
    EXPECT_EQ(Var("figurehouse.playing_scene"), "room1_scene1");
}

class RoomTest : public PuzzleSceneTest {
protected:
    void SetUp() override {
        PuzzleSceneTest::SetUp();
        Load("figurehouse");
        for (int i = 1; i <= 5; ++i) {
            rooms[i] = dynamic_cast<cRoom*>(Find("rooms/room" + std::to_string(i)));
            ASSERT_NE(rooms[i], nullptr) << i;
        }
    }
    void TearDown() override {
        delete panel;
        PuzzleSceneTest::TearDown();
    }
    // The names of the room's shown children.
    static std::string Shown(cRoom* room) {
        std::string names;
        for (cGameObject* child : room->node.children)
            if (child->IsActive())
                names += (names.empty() ? "" : ",") + child->name;
        return names;
    }
    void Carry(const std::string& item) {
        if (!panel)
            panel = new cGamePanel(scene->GetDefaultCamera());
        panel->inventoryPanel->selectedItem = item;
    }

    cRoom* rooms[6] = {};
    cGamePanel* panel = nullptr;
};

TEST_F(RoomTest, TheStateVariableChoosesTheLookAndCarriedItemsTurnTheRoom) {
    // Never set: "chain", stored.
    EXPECT_EQ(Var("global.room1"), "chain");
    EXPECT_EQ(Shown(rooms[1]), "chain");
    // The first item carried turns it "evil": the new look at once, the old one after its "hide".
    Hold(*profile, "(3)slimeman", 1);
    Frame(0.05f);
    EXPECT_EQ(Var("global.room1"), "evil");
    EXPECT_EQ(Shown(rooms[1]), "chain,evil");
    EXPECT_TRUE(IsPlayingOnEither(rooms[1]->node.FindChild("chain"), "hide"));
    Run(0.6f);
    EXPECT_EQ(Shown(rooms[1]), "evil");
    // It stays "evil" once the item is gone.
    Hold(*profile, "(3)slimeman", -1);
    Run(0.2f);
    EXPECT_EQ(Var("global.room1"), "evil");
    // The second alone gives "good"; both give "evil".
    Hold(*profile, "(2)boy", 1);
    Run(0.6f);
    EXPECT_EQ(Var("global.room1"), "good");
    EXPECT_EQ(Shown(rooms[1]), "good");
    Hold(*profile, "(3)slimeman", 1);
    Run(0.6f);
    EXPECT_EQ(Var("global.room1"), "evil");
    EXPECT_EQ(Shown(rooms[1]), "evil");
    // A change while the old look still hides: that look goes at once, one look is left.
    Hold(*profile, "(3)slimeman", -1);
    Hold(*profile, "(2)boy", -1);
    Var("global.room1") = "dark_good";
    Frame(0.05f);
    Var("global.room1") = "dark_evil";
    Frame(0.05f);
    Run(0.6f);
    EXPECT_EQ(Shown(rooms[1]), "dark_evil");
}

TEST_F(RoomTest, AnEmptyCursorClickNeedsEveryRoomClosedAndNothingPlaying) {
    const char* states[] = {"", "chain", "dark_good", "dark_evil", "chain", "chain"};
    for (int i = 1; i <= 5; ++i)
        Var("global.room" + std::to_string(i)) = states[i];
    Run(0.6f);
    // A "chain" room takes no click.
    ClickOn(rooms[1]);
    EXPECT_EQ(rooms[1]->animation, "");
    ClickOn(rooms[2]);
    Frame(0.05f);
    EXPECT_EQ(rooms[2]->animation, "begin");
    EXPECT_TRUE(IsPlayingOnEither(rooms[2]->node.FindChild("dark_good"), "begin"));
    // While a room plays, no other click starts.
    ClickOn(rooms[3]);
    EXPECT_EQ(rooms[3]->animation, "");
    // The sequence: begin, play, loop, then nothing.
    std::vector<std::string> seen{rooms[2]->animation};
    for (int i = 0; i < 60 && !rooms[2]->animation.empty(); ++i) {
        Frame(0.05f);
        if (rooms[2]->animation != seen.back())
            seen.push_back(rooms[2]->animation);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "play", "loop", ""}));
    // One room open: no click starts.
    Var("global.room4") = "good";
    Run(0.6f);
    ClickOn(rooms[3]);
    EXPECT_EQ(rooms[3]->animation, "");
    // A script's "start" runs the same sequence.
    rooms[4]->properties.SetProperty("animation", "start");
    Frame(0.05f);
    EXPECT_EQ(rooms[4]->animation, "begin");
}

TEST_F(RoomTest, UsingAnItemStartsTheSceneAndUsesItUp) {
    Var("global.room2") = "good";
    Hold(*profile, "(2)boy", 2);
    Carry("(2)boy");
    ClickOn(rooms[1]);
    Frame(0.05f);
    EXPECT_EQ(Count(*profile, "(2)boy"), 1);
    EXPECT_EQ(rooms[1]->animation, "begin");
    // A room whose two items are the same uses two.
    rooms[3]->items = {"(9)twin", "(9)twin"};
    Hold(*profile, "(9)twin", 3);
    Carry("(9)twin");
    ClickOn(rooms[3]);
    EXPECT_EQ(Count(*profile, "(9)twin"), 1);
    // An item the room does not take does nothing.
    Carry("(4)woman_doll");
    Hold(*profile, "(4)woman_doll", 1);
    ClickOn(rooms[2]);
    EXPECT_EQ(Count(*profile, "(4)woman_doll"), 1);
    EXPECT_EQ(rooms[2]->animation, "");
}

class MorphTest : public PuzzleSceneTest {
protected:
    void SetUp() override {
        PuzzleSceneTest::SetUp();
        plat::SeedRand(7);
        Load("location_1_1");
        morph = dynamic_cast<cMorphingObject*>(Find("background/morph_1"));
        ASSERT_NE(morph, nullptr);
        ASSERT_EQ(morph->node.children.size(), 3u);
    }
    float Alpha(size_t child) const { return morph->node.children[child]->transform.localColour.a; }

    cMorphingObject* morph = nullptr;
};

TEST_F(MorphTest, ThreeChildrenCycleWithOneSecondCrossFades) {
    EXPECT_GE(morph->timer, -1.75f);
    EXPECT_LE(morph->timer, 1.75f);
    EXPECT_EQ(Alpha(0), 1.0f);
    EXPECT_EQ(Alpha(1), 0.0f);
    morph->timer = 0.0f;
    std::vector<int> order{morph->currentChild};
    std::vector<float> changes;
    float t = 0.0f;
    for (int i = 0; i < 300; ++i) {
        Frame(0.05f);
        t += 0.05f;
        if (morph->currentChild != order.back()) {
            order.push_back(morph->currentChild);
            changes.push_back(t);
        }
        // Half way through the first fade both children show half.
        if (changes.size() == 1 && std::fabs(t - changes[0] - 0.5f) < 0.01f) {
            EXPECT_NEAR(Alpha(0), 0.5f, 0.06f);
            EXPECT_NEAR(Alpha(1), 0.5f, 0.06f);
        }
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[0], 3.55f, 0.06f);
    EXPECT_NEAR(changes[1] - changes[0], 4.5f, 0.11f);
    EXPECT_NEAR(changes[2] - changes[1], 4.5f, 0.11f);
}

TEST_F(MorphTest, AFindCountsOnceFadesAndShowsTheCounterWindow) {
    EXPECT_EQ(Var("global.morphing_found"), "0");
    const auto [x, y] = At(morph);
    HoverAt(x, y);
    std::string cursor;
    ASSERT_EQ(location->logic->hoveredObject, morph);
    morph->GetCursor(cursor);
    EXPECT_EQ(cursor, "light");
    // Two presses in consecutive frames: the first takes it.
    MouseAt(x, y);
    Frame(0.02f, true);
    Frame(0.02f, false);
    Frame(0.02f, true);
    Frame(0.02f, false);
    EXPECT_EQ(profile->morphingFound, 1);
    EXPECT_EQ(Var("global.morphing_found"), "1");
    EXPECT_FALSE(IsClickEnabled(morph));
    EXPECT_TRUE(location->fader->HasFade(morph));
    cGameForm* window = cSublocationList::Find("morph_window");
    ASSERT_NE(window, nullptr);
    // A second morphing object of one child: it ends a change invisible; its find reuses the window.
    auto* other = dynamic_cast<cMorphingObject*>(scene->factory.CreateByName("morphing_object", "morph_x", location));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Var("global.morphing_found"), "0");
    cGameObject* only = AddObject(other, "only", 600, 600, 700, 700, 10);
    other->OnLoaded();
    other->properties.SetProperty("click_enable", "true");
    other->timer = 3.49f;
    Frame(0.05f);
    Run(1.2f);
    EXPECT_EQ(only->transform.localColour.a, 0.0f);
    ClickAt(650, 650);
    EXPECT_EQ(profile->morphingFound, 2);
    EXPECT_EQ(Var("global.morphing_found"), "2");
    EXPECT_EQ(cSublocationList::Find("morph_window"), window);
    size_t windows = 0;
    for (cGameObject* child : location->node.children)
        windows += child->name == "morph_window";
    EXPECT_EQ(windows, 1u);
}

TEST_F(MorphTest, AMorphingObjectWithoutChildrenIsNeverHit) {
    auto* empty = dynamic_cast<cMorphingObject*>(scene->factory.CreateByName("morphing_object", "morph_e", location));
    ASSERT_NE(empty, nullptr);
    empty->OnLoaded();
    empty->properties.SetProperty("click_enable", "true");
    empty->timer = 10.0f;
    Run(0.5f);
    EXPECT_FALSE(empty->HitTestMouse());
    empty->OnMouseOver();
    EXPECT_EQ(profile->morphingFound, 0);
}

// Solved locks and found objects across a saved and reloaded profile.
class SavedPuzzlesTest : public PuzzleSceneTest {
protected:
    // The profile written and read into a new one, which becomes current; the location built anew from its scene
    // and its saved object states.
    void Reload(const std::string& name) {
        profile->SaveLocationObjects(name, "", location);
        cMemoryStream stream;
        profile->WriteBody(stream);
        stream.Seek(0, cStream::kSeekBegin);
        auto restored = std::make_unique<cGameProfile>();
        ASSERT_TRUE(restored->ReadBody(stream));
        currentGameProfile = restored.get();
        profile = std::move(restored);
        Build(name);
        if (cLocationRecord* record = profile->FindRecord(name))
            profile->RestoreLocationObjects(*record, "", location);
        scene->Update(0.0f);
        Frame(0.05f);
    }
};

TEST_F(SavedPuzzlesTest, SolvedLocksStaySolvedAndIgnoreTheMouse) {
    Load("location_4_2");
    auto* clock = dynamic_cast<cClockScene*>(Find("clock"));
    ASSERT_NE(clock, nullptr);
    clock->rotators[0].SetAngle(3.545f);
    clock->rotators[1].SetAngle(1.327f);
    HoverAt(At(clock).first, At(clock).second - 120.0f);
    ASSERT_EQ(Var("location_4_2.code_valid"), "true");
    Reload("location_4_2");
    clock = dynamic_cast<cClockScene*>(Find("clock"));
    EXPECT_EQ(Var("location_4_2.code_valid"), "true");
    const auto [cx, cy] = At(clock);
    MouseAt(cx, cy + 60.0f);
    Frame(0.02f, false);
    Frame(0.02f, true);
    MouseAt(cx + 60.0f, cy);
    Frame(0.02f, true);
    Frame(0.02f, false);
    // The hand stays where the saved clock shows it: the mouse did not turn it.
    EXPECT_NEAR(clock->rotators[0].currentAngle, 3.545f, 1e-3f);
    EXPECT_EQ(TakeDialog(), "");

    Var("location_3_01.code") = "3";
    Var("location_3_2.code_valid") = "true";
    Load("location_3_2");
    auto* dial = dynamic_cast<cCodeLock*>(Find("cabinet_lock"));
    ASSERT_NE(dial, nullptr);
    Reload("location_3_2");
    dial = dynamic_cast<cCodeLock*>(Find("cabinet_lock"));
    const auto [dx, dy] = At(dial->dial.object);
    MouseAt(dx, dy + 50.0f);
    Frame(0.02f, false);
    Frame(0.02f, true);
    MouseAt(dx + 50.0f, dy);
    Frame(0.02f, true);
    Frame(0.02f, false);
    EXPECT_FLOAT_EQ(dial->dial.currentAngle, 0.0f);

    Var("closeup_1_1_desk.code_valid") = "true";
    Load("closeup_1_1_desk");
    Reload("closeup_1_1_desk");
    auto* keys = dynamic_cast<cKeyLock*>(Find("drawer_lock"));
    ASSERT_NE(keys, nullptr);
    ClickOn(keys->redKey);
    EXPECT_EQ(cKeyLock::GetClipNumber(keys->upperPicture, "pic_"), 1);
}

TEST_F(SavedPuzzlesTest, AFoundMorphStaysGoneAndRoomsShowTheirSavedLook) {
    Load("location_1_1");
    cGameObject* morph = Find("background/morph_1");
    ClickOn(morph);
    Run(1.0f);
    ASSERT_EQ(profile->morphingFound, 1);
    Reload("location_1_1");
    morph = Find("background/morph_1");
    EXPECT_EQ(profile->morphingFound, 1);
    EXPECT_FALSE(IsClickEnabled(morph));
    const auto [x, y] = At(morph);
    ClickAt(x, y);
    EXPECT_EQ(profile->morphingFound, 1);

    Load("figurehouse");
    Var("global.room1") = "good";
    Var("global.room2") = "dark_evil";
    Reload("figurehouse");
    for (const char* path : {"rooms/room1/good", "rooms/room2/dark_evil", "rooms/room3/chain"})
        EXPECT_TRUE(Find(path)->IsActive()) << path;
    EXPECT_FALSE(Find("rooms/room1/chain")->IsActive());
}

} // namespace
