// The clock, the dial lock and the key lock in their demo location scenes, through the location's pick.
#include "PuzzleSceneFixture.h"

#include "framework/cFrameworkUtils.h"
#include "scene/objects/cGameText.h"
#include "sources/minigames/cClockScene.h"
#include "sources/minigames/cCodeLock.h"
#include "sources/minigames/cKeyLock.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

using namespace puzzletest;

namespace {

class ClockTest : public PuzzleSceneTest {
protected:
    void SetUp() override {
        PuzzleSceneTest::SetUp();
        Load("location_4_2");
        clock = dynamic_cast<cClockScene*>(Find("clock"));
        ASSERT_NE(clock, nullptr);
        ASSERT_EQ(clock->rotators.size(), 2u);
        ASSERT_NE(clock->rotators[0].object, nullptr);
        ASSERT_NE(clock->rotators[1].object, nullptr);
    }
    bool Solved() { return Var("location_4_2.code_valid") == "true"; }
    // A point on the clock face away from both hands.
    void HoverFace() {
        const auto [x, y] = At(clock);
        HoverAt(x, y - 120.0f);
    }
    // Where a hand points at angle 0 (radians clockwise from straight up): its parent turns it so that the solved
    // angles show the journal's time.
    float Rest(int hand) const { return ParentAngle(clock->rotators[hand].object); }
    // A drag round the hand's pivot between two of its own angles.
    void DragHand(int hand, float radius, float from, float to, bool release = true) {
        DragRound(clock->rotators[hand].object, radius, Rest(hand) + from, Rest(hand) + to, release);
    }
    // A click on the hand, at a distance along it from its pivot.
    void ClickHand(int hand, float along) {
        const float a = Rest(hand) + clock->rotators[hand].currentAngle;
        ClickOn(clock->rotators[hand].object, along * std::sin(a), along * std::cos(a));
    }

    cClockScene* clock = nullptr;
};

TEST_F(ClockTest, TheTimeIsTestedOnlyWhileHoveredAndStill) {
    struct Case {
        float hour, minute;
        bool solved;
    } cases[] = {{3.5f, 1.4f, true},      {3.4f, 1.4f, false},
                 {3.6f, 1.25f, true},     {3.545f, 1.5f, false},
                 {1.327f, 3.545f, false}, {3.545f + 2 * std::numbers::pi_v<float>, 1.327f, true}};
    for (const Case& c : cases) {
        Var("location_4_2.code_valid").clear();
        clock->rotators[0].SetAngle(c.hour);
        clock->rotators[1].SetAngle(c.minute);
        // Off the clock nothing is tested.
        HoverAt(20.0f, 20.0f);
        EXPECT_FALSE(Solved());
        HoverFace();
        EXPECT_EQ(Solved(), c.solved) << c.hour << " " << c.minute;
    }
    // While a hand is being dragged the time is not tested, even when it shows the solution.
    Var("location_4_2.code_valid").clear();
    clock->rotators[0].SetAngle(std::numbers::pi_v<float>);
    clock->rotators[1].SetAngle(1.327f);
    DragHand(0, 60.0f, std::numbers::pi_v<float>, 3.545f, false);
    EXPECT_TRUE(clock->rotators[0].dragging);
    EXPECT_FALSE(Solved());
    Frame(1.0f / 60.0f, false);
    EXPECT_NEAR(clock->rotators[0].currentAngle, 3.545f, 0.05f);
    EXPECT_TRUE(Solved());
}

TEST_F(ClockTest, AClickOnAHandCommentsAndATurnDoesNot) {
    ClickHand(0, 60.0f);
    EXPECT_EQ(TakeDialog(), "l8_1_clock/time");
    EXPECT_FLOAT_EQ(clock->rotators[0].currentAngle, 0.0f);
    DragHand(0, 60.0f, 0.0f, 1.0f);
    EXPECT_NEAR(clock->rotators[0].currentAngle, 1.0f, 0.05f);
    EXPECT_EQ(TakeDialog(), "");
    // The minute hand turns by its own drag.
    DragHand(1, 100.0f, 0.0f, -1.0f);
    EXPECT_NEAR(clock->rotators[1].currentAngle, 2 * std::numbers::pi_v<float> - 1.0f, 0.05f);
    EXPECT_NEAR(clock->rotators[0].currentAngle, 1.0f, 0.05f);
}

TEST_F(ClockTest, LeavingTheClockReleasesTheHandAndASolvedClockIgnoresTheMouse) {
    DragHand(0, 60.0f, 0.0f, 0.8f, false);
    ASSERT_TRUE(clock->rotators[0].dragging);
    HoverAt(20.0f, 20.0f);
    HoverAt(20.0f, 20.0f);
    EXPECT_FALSE(clock->rotators[0].dragging);
    EXPECT_NEAR(clock->rotators[0].currentAngle, 0.8f, 0.05f);
    EXPECT_EQ(TakeDialog(), "");
    // Solved by the scenario or a restored profile: no drag takes.
    Var("location_4_2.code_valid") = "true";
    DragHand(0, 60.0f, 0.8f, 2.0f);
    EXPECT_NEAR(clock->rotators[0].currentAngle, 0.8f, 0.05f);
    ClickHand(1, 100.0f);
    EXPECT_EQ(TakeDialog(), "");
}

class CodeLockTest : public PuzzleSceneTest {
protected:
    void SetUp() override {
        PuzzleSceneTest::SetUp();
        Load("location_3_2");
        lock = dynamic_cast<cCodeLock*>(Find("cabinet_lock"));
        ASSERT_NE(lock, nullptr);
        ASSERT_NE(lock->dial.object, nullptr);
        ASSERT_EQ(lock->digitSlots.size(), 4u);
        Var("location_3_2.code") = "4213";
    }
    // Turns the dial from where it stands to the digit's angle by a drag through the pick, and lets go.
    void Enter(int digit) {
        const float to = float(digit) * 2 * std::numbers::pi_v<float> / 10.0f;
        float from = lock->dial.currentAngle;
        if (std::fabs(to - from) > std::numbers::pi_v<float>)
            from -= 2 * std::numbers::pi_v<float>;
        DragRound(lock->dial.object, 50.0f, from, to);
    }
    std::string Display() const {
        std::string text;
        for (cGameObject* slot : lock->digitSlots) {
            auto* shown = dynamic_cast<cGameText*>(slot);
            text += shown ? WideToUtf8String(shown->textModel.text) : "?";
        }
        return text;
    }
    bool Solved() { return Var("location_3_2.code_valid") == "true"; }

    cCodeLock* lock = nullptr;
};

TEST_F(CodeLockTest, TheDialsAngleGivesTheNearestTenthOfATurn) {
    struct Case {
        float angle;
        int digit;
    } cases[] = {{0.0f, 0}, {0.31f, 0}, {0.32f, 1}, {2.5133f, 4}, {3.14f, 5}, {6.2f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(cCodeLock::DigitOfAngle(c.angle), c.digit) << c.angle;
}

TEST_F(CodeLockTest, TheStoredCodeOpensAtItsFourthDigitAndAWrongOneClears) {
    Var("location_3_01.code") = "3";
    EXPECT_EQ(Display(), "xxxx");
    // A wrong code: the fourth digit shows "xxxx" again and the next one goes first.
    for (int digit : {4, 2, 1, 5})
        Enter(digit);
    EXPECT_EQ(Display(), "xxxx");
    EXPECT_EQ(lock->entryPosition, 0);
    EXPECT_FALSE(Solved());
    for (int digit : {4, 2, 1}) {
        Enter(digit);
        EXPECT_FALSE(Solved());
    }
    EXPECT_EQ(Display(), "421x");
    Enter(3);
    EXPECT_EQ(Display(), "4213");
    EXPECT_TRUE(Solved());
    // Solved: the dial ignores drags.
    const float angle = lock->dial.currentAngle;
    DragRound(lock->dial.object, 50.0f, angle, angle + 1.5f);
    EXPECT_FLOAT_EQ(lock->dial.currentAngle, angle);
    EXPECT_EQ(Display(), "4213");
}

// The code is set from the picture: each digit is drawn round the dial, and turning the dial's line to where a digit
// is drawn enters that digit.
TEST_F(CodeLockTest, TheDialEntersTheDigitDrawnWhereItPoints) {
    Var("location_3_01.code") = "3";
    const auto [px, py] = At(lock->dial.object);
    std::vector<cGameText*> texts;
    std::function<void(cGameObject*)> collect = [&](cGameObject* object) {
        if (auto* text = dynamic_cast<cGameText*>(object);
            text && text->IsActive() && text->transform.worldColour.a > 0.5f)
            texts.push_back(text);
        for (cGameObject* child : object->node.children)
            collect(child);
    };
    collect(lock);
    for (int digit : {4, 2, 1, 3}) {
        // The one shown digit of that value round the dial (not on the display below it).
        cGameText* mark = nullptr;
        for (cGameText* text : texts) {
            const auto [x, y] = At(text);
            if (WideToUtf8String(text->textModel.text) == std::to_string(digit) && std::hypot(x - px, y - py) > 76.0f &&
                std::hypot(x - px, y - py) < 130.0f) {
                EXPECT_EQ(mark, nullptr) << digit << " is drawn twice round the dial";
                mark = text;
            }
        }
        ASSERT_NE(mark, nullptr) << "no " << digit << " drawn round the dial";
        const auto [mx, my] = At(mark);
        // Clockwise from straight up, in scene units (y up).
        float to = std::atan2(mx - px, my - py);
        float from = lock->dial.currentAngle;
        while (to - from > std::numbers::pi_v<float>)
            to -= 2 * std::numbers::pi_v<float>;
        while (from - to > std::numbers::pi_v<float>)
            to += 2 * std::numbers::pi_v<float>;
        DragRound(lock->dial.object, 50.0f, from, to);
    }
    EXPECT_EQ(Display(), "4213");
    EXPECT_TRUE(Solved());
}

TEST_F(CodeLockTest, ClearEmptiesTheDisplayAndACodeOfAnotherLengthNeverMatches) {
    Var("location_3_01.code") = "3";
    Enter(4);
    Enter(2);
    EXPECT_EQ(Display(), "42xx");
    lock->node.FindByPath("clear")->FireEvent("on_click");
    EXPECT_EQ(Display(), "xxxx");
    Enter(7);
    EXPECT_EQ(Display(), "7xxx");
    lock->OnClearClicked(nullptr);
    for (const char* code : {"421", "42130"}) {
        Var("location_3_2.code") = code;
        for (int digit : {4, 2, 1, 3})
            Enter(digit);
        EXPECT_FALSE(Solved()) << code;
        EXPECT_EQ(Display(), "xxxx");
    }
}

TEST_F(CodeLockTest, TheGateDecidesWhatAClickSaysAndOnlyTheDialIsHit) {
    const auto [x, y] = At(lock->dial.object);
    ClickAt(x, y + 40.0f);
    EXPECT_EQ(TakeDialog(), "l3_02_door/get_code");
    // Before the gate the dial does not turn.
    DragRound(lock->dial.object, 50.0f, 0.0f, 1.2f);
    EXPECT_FLOAT_EQ(lock->dial.currentAngle, 0.0f);
    EXPECT_EQ(Display(), "xxxx");
    TakeDialog();
    Var("location_3_01.code") = "3";
    ClickAt(x, y + 40.0f);
    EXPECT_EQ(TakeDialog(), "l3_02_door/has_code");
    EXPECT_EQ(Display(), "xxxx");
    // The plate around the dial is not the lock's.
    HoverAt(x + 120.0f, y + 120.0f);
    EXPECT_EQ(location->logic->hoveredObject, nullptr);
    HoverAt(x, y + 40.0f);
    EXPECT_EQ(location->logic->hoveredObject, lock);
}

class KeyLockTest : public PuzzleSceneTest {
protected:
    void SetUp() override {
        PuzzleSceneTest::SetUp();
        Load("closeup_1_1_desk");
        lock = dynamic_cast<cKeyLock*>(Find("drawer_lock"));
        ASSERT_NE(lock, nullptr);
        ASSERT_NE(lock->redKey, nullptr);
        ASSERT_NE(lock->blueKey, nullptr);
        ASSERT_NE(lock->upperPicture, nullptr);
        ASSERT_NE(lock->lowerPicture, nullptr);
    }
    // A click on the key, then frames until both keys stand still.
    void Turn(cGameObject* key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            ClickOn(key);
            Run(0.5f);
        }
    }
    int Up() { return cKeyLock::GetClipNumber(lock->upperPicture, "pic_"); }
    int Down() { return cKeyLock::GetClipNumber(lock->lowerPicture, "pic_"); }
    bool Solved() { return Var("closeup_1_1_desk.code_valid") == "true"; }

    cKeyLock* lock = nullptr;
};

TEST_F(KeyLockTest, EachClickStepsTheKeyAndItsPictureAndEightComeRound) {
    EXPECT_EQ(Up(), 1);
    EXPECT_EQ(Down(), 2);
    // The keys start on no "state_" clip: the first click goes to "state_1".
    Turn(lock->redKey);
    EXPECT_EQ(cKeyLock::GetClipNumber(lock->redKey, "state_"), 1);
    EXPECT_EQ(lock->redKey->animation.GetCurrentAnimationName(), "state_1");
    EXPECT_EQ(Up(), 2);
    EXPECT_EQ(Down(), 2);
    Turn(lock->redKey, 5);
    EXPECT_EQ(cKeyLock::GetClipNumber(lock->redKey, "state_"), 6);
    Turn(lock->redKey);
    EXPECT_EQ(cKeyLock::GetClipNumber(lock->redKey, "state_"), 1);
    EXPECT_EQ(Up(), 8);
    Turn(lock->redKey);
    EXPECT_EQ(Up(), 1);
    // A click while a key still turns does not step.
    ClickOn(lock->blueKey);
    ClickOn(lock->blueKey);
    Run(0.5f);
    EXPECT_EQ(Down(), 3);
    EXPECT_FALSE(Solved());
}

TEST_F(KeyLockTest, SevenRedAndFiveBlueClicksSolveInAnyOrder) {
    for (int i = 0; i < 5; ++i) {
        Turn(lock->blueKey);
        Turn(lock->redKey);
        EXPECT_FALSE(Solved());
    }
    Turn(lock->redKey);
    EXPECT_FALSE(Solved());
    Turn(lock->redKey);
    EXPECT_EQ(Up(), 8);
    EXPECT_EQ(Down(), 7);
    EXPECT_TRUE(Solved());
    // Solved: clicks are ignored.
    Turn(lock->redKey);
    EXPECT_EQ(Up(), 8);
}

TEST_F(KeyLockTest, StepClipWrapsAtTheHighestNumber) {
    cGameObject* key = lock->redKey;
    key->animation.Play("state_6");
    cKeyLock::StepClip("state_", key, 6);
    EXPECT_EQ(key->animation.GetCurrentAnimationName(), "state_1");
    key->animation.Play("state_3");
    cKeyLock::StepClip("state_", key, 6);
    EXPECT_EQ(key->animation.GetCurrentAnimationName(), "state_4");
}

} // namespace
