// The slot animator: taking and returning pooled objects, the slide towards the ranks, the entry states and
// which callbacks each update calls.
#include "SceneObjectFixture.h"

#include "framework/cMemberDelegate.h"
#include "sources/panels/cSlotAnimator.h"

#include <gtest/gtest.h>

namespace {

struct Recorder {
    void Reindex(cSlotReindex* change) { reindexes.push_back({change->newSlot, change->oldSlot, change->flag}); }
    void CountChanged(void*) { calls.push_back("count"); }
    void AllArrived(void*) { calls.push_back("arrived"); }
    void Freed(cGameObject* object) {
        freed.push_back(object);
        calls.push_back("freed:" + object->name);
    }
    std::vector<std::array<int, 3>> reindexes;
    std::vector<std::string> calls;
    std::vector<cGameObject*> freed;
};

class SlotAnimatorTest : public scenetest::SceneGraphTest {
protected:
    void SetUp() override {
        SceneGraphTest::SetUp();
        scene->factory.Register("clipped", cObjectFactory::Create<scenetest::ClipObject>);
        // Slots 100 units apart; each slot object at its own depth.
        for (int i = 0; i < 4; ++i) {
            auto* object = new scenetest::ClipObject("slot_" + std::to_string(i), &scene->root);
            object->clip.clips["in"] = {0.5f, false};
            object->clip.clips["out"] = {0.5f, false};
            cMatrix local;
            local.InitTranslation({100.0f * float(i), 10.0f, -5.0f * float(i)});
            object->transform.SetLocalMatrix(local);
            objects.push_back(object);
        }
        animator.SetSlots(objects);
        animator.reindexCallback = MakeDelegate(&recorder, &Recorder::Reindex);
        animator.countChangedCallback = MakeDelegate(&recorder, &Recorder::CountChanged);
        animator.allArrivedCallback = MakeDelegate(&recorder, &Recorder::AllArrived);
        animator.freedCallback = MakeDelegate(&recorder, &Recorder::Freed);
    }

    // n entries with an empty clip, idle after one update; the calls of that update are dropped.
    void FillIdle(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_NE(animator.AddSlot(""), nullptr);
        animator.Update(0.0f);
        for (const cSlotEntry& entry : animator.entries)
            ASSERT_EQ(entry.state, cSlotEntry::kIdle);
        recorder = Recorder();
    }

    static float X(cGameObject* object) { return object->transform.localMatrix.m[3][0]; }

    std::vector<cGameObject*> objects;
    cSlotAnimator animator;
    Recorder recorder;
};

TEST_F(SlotAnimatorTest, TakesFromTheBackOfThePoolIntoTheNextSlot) {
    objects[0]->properties.active = false;
    cGameObject* first = animator.AddSlot("in");
    ASSERT_EQ(first, objects[3]);
    EXPECT_TRUE(first->properties.active);
    EXPECT_FLOAT_EQ(X(first), 0.0f);
    EXPECT_TRUE(first->animation.IsPlaying("in") || first->modelAnimation.IsPlaying("in"));
    cGameObject* second = animator.AddSlot("");
    EXPECT_EQ(second, objects[2]);
    EXPECT_FLOAT_EQ(X(second), 100.0f);
    EXPECT_EQ(animator.entries[1].slot, 1);

    // The appear clip holds the entry in state 1 until it ends; an empty clip passes at the first step.
    animator.Update(0.1f);
    EXPECT_EQ(animator.entries[0].state, cSlotEntry::kAppearing);
    EXPECT_EQ(animator.entries[1].state, cSlotEntry::kIdle);
    ASSERT_NE(animator.AddSlot(""), nullptr);
    ASSERT_EQ(animator.AddSlot(""), objects[0]);
    EXPECT_TRUE(objects[0]->properties.active);
    // An empty pool gives nothing and changes nothing.
    EXPECT_EQ(animator.AddSlot("in"), nullptr);
    EXPECT_EQ(animator.entries.size(), 4u);
}

TEST_F(SlotAnimatorTest, RemovingTheSecondOfFourFreesItAndClosesTheRow) {
    FillIdle(4);
    cGameObject* leaving = animator.entries[1].object;
    cGameObject* third = animator.entries[2].object;
    animator.RemoveSlot(leaving, "");

    // First update: the empty clip is over, the object hidden, nothing called.
    animator.Update(0.1f);
    EXPECT_FALSE(leaving->properties.active);
    ASSERT_EQ(animator.entries.size(), 4u);
    EXPECT_EQ(animator.entries[1].state, cSlotEntry::kDone);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(recorder.reindexes.empty());

    // Second update: freed, back in the pool, the later two re-indexed and sliding, the count change last.
    animator.Update(0.1f);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"freed:" + leaving->name, "count"}));
    EXPECT_EQ(recorder.reindexes, (std::vector<std::array<int, 3>>{{1, 2, 0}, {2, 3, 0}}));
    ASSERT_EQ(animator.entries.size(), 3u);
    EXPECT_EQ(animator.entries[1].object, third);
    EXPECT_EQ(animator.entries[1].slot, 1);
    EXPECT_EQ(animator.freeObjects, std::vector<cGameObject*>{leaving});
    // 25 units of the 100 to the new slot in one step of 0.1 s.
    EXPECT_FLOAT_EQ(X(third), 175.0f);
    EXPECT_FALSE(leaving->properties.active);

    // Nothing is freed twice.
    recorder = Recorder();
    animator.Update(0.1f);
    EXPECT_TRUE(recorder.freed.empty());
    EXPECT_EQ(animator.freeObjects.size(), 1u);
}

TEST_F(SlotAnimatorTest, SlidesOneStepOrLandsAndKeepsItsDepth) {
    FillIdle(2);
    cGameObject* object = animator.entries[1].object;
    const float z = object->transform.localMatrix.m[3][2];
    cMatrix far;
    far.InitTranslation({100.0f, 310.0f, z});
    object->transform.SetLocalMatrix(far);
    animator.Update(0.2f); // a step of 50 units straight down
    EXPECT_FLOAT_EQ(X(object), 100.0f);
    EXPECT_FLOAT_EQ(object->transform.localMatrix.m[3][1], 260.0f);
    EXPECT_FLOAT_EQ(object->transform.localMatrix.m[3][2], z);
    cMatrix near;
    near.InitTranslation({103.0f, 14.0f, z}); // 5 units away
    object->transform.SetLocalMatrix(near);
    animator.Update(0.2f);
    EXPECT_FLOAT_EQ(X(object), 100.0f);
    EXPECT_FLOAT_EQ(object->transform.localMatrix.m[3][1], 10.0f);
    EXPECT_FLOAT_EQ(object->transform.localMatrix.m[3][2], z);
}

TEST_F(SlotAnimatorTest, HeldAndFlyingEntriesMakeNoReindexCalls) {
    FillIdle(4);
    // The first leaves; the second is held and the third flies to the fourth, which stays in place.
    animator.entries[0].state = cSlotEntry::kDisappearing;
    animator.entries[1].state = cSlotEntry::kHeld;
    animator.entries[2].state = cSlotEntry::kFlying;
    animator.entries[2].target = animator.entries[3].object;
    animator.moving = true;
    animator.Update(0.0f); // the first turns done
    animator.Update(0.0f); // the first is freed: the others move up a rank
    EXPECT_EQ(recorder.reindexes, (std::vector<std::array<int, 3>>{{2, 3, 0}}));
    EXPECT_EQ(animator.entries[0].slot, 0);
    EXPECT_EQ(animator.entries[1].slot, 1);
}

TEST_F(SlotAnimatorTest, AFlyingEntryLandsThenIsDoneThenFreed) {
    FillIdle(3);
    cSlotEntry& flyer = animator.entries[2];
    cGameObject* object = flyer.object;
    cGameObject* target = animator.entries[0].object;
    flyer.state = cSlotEntry::kFlying;
    flyer.target = target;
    animator.moving = true;

    // 200 units in one step of 0.8 s: lands exactly, still flying (measured before the move).
    animator.Update(0.8f);
    EXPECT_FLOAT_EQ(X(object), X(target));
    EXPECT_EQ(animator.entries[2].state, cSlotEntry::kFlying);
    EXPECT_TRUE(recorder.calls.empty());

    // Next update: done, and the last flyer gone, so all arrived in the same update.
    animator.Update(0.1f);
    EXPECT_EQ(animator.entries[2].state, cSlotEntry::kDone);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"arrived"});
    EXPECT_FALSE(animator.moving);

    // The update after: freed and removed.
    animator.Update(0.1f);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"arrived", "freed:" + object->name, "count"}));
    EXPECT_EQ(animator.entries.size(), 2u);
}

TEST_F(SlotAnimatorTest, ClearCallsNothingAndSetSlotsDropsEntries) {
    FillIdle(3);
    animator.moving = true;
    animator.Clear();
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(recorder.reindexes.empty());
    EXPECT_FALSE(animator.moving);
    EXPECT_TRUE(animator.entries.empty());
    ASSERT_EQ(animator.freeObjects.size(), 4u);
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(objects[i]->properties.active) << i;

    animator.AddSlot("");
    animator.SetSlots({objects[0], objects[1]});
    EXPECT_TRUE(animator.entries.empty());
    EXPECT_EQ(animator.freeObjects.size(), 2u);
    EXPECT_EQ(animator.slotPositions.size(), 2u);
}

} // namespace
