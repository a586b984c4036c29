// The knob control: angle wrapping, step mode, drag mode and the dispatch rule over several knobs.
#include "MinigameFixture.h"

#include "sources/minigames/cDragRotator.h"

#include <cmath>

namespace {

using minigametest::MinigameTest;
using scenetest::FlatBox;

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

TEST(RoundHalfAwayFromZeroTest, RoundsHalvesOutwards) {
    const struct {
        float in, out;
    } cases[] = {{0.0f, 0.0f},   {0.49f, 0.0f},   {0.5f, 1.0f}, {1.5f, 2.0f},
                 {-0.5f, -1.0f}, {-1.49f, -1.0f}, {2.9f, 3.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfAwayFromZero(c.in), c.out) << c.in;
}

class DragRotatorTest : public MinigameTest {
protected:
    // A knob of 100 x 100 units centred on (500, 400), its looks recorded.
    void SetUp() override {
        MinigameTest::SetUp();
        knob = new cGameObject("knob", &scene->root);
        cMatrix place;
        place.InitTranslation({500, 400, 0});
        knob->transform.SetLocalMatrix(place);
        HitArea(knob, FlatBox(-50, -50, 50, 50));
        looks = RecordLooks(knob);
        scene->RefreshObject(knob);
        rotator.object = knob;
        rotator.rotationSound.AssignSound("l3_02_krutilka");
        Listen(knob, {"on_aquired", "on_released"});
    }
    void TearDown() override {
        rotator.rotationSound.Release();
        MinigameTest::TearDown();
    }
    // One frame of the knob's owner: input, then the knob's advance.
    void KnobFrame(float x, float y, bool down, float dt = 0.0f) {
        MouseFrame(x, y, down, dt);
        rotator.HandleInput();
        rotator.Advance(dt);
    }
    void Click(float x, float y) {
        KnobFrame(x, y, true);
        KnobFrame(x, y, false);
    }

    cGameObject* knob = nullptr;
    scenetest::FakeModel* looks = nullptr;
    cDragRotator rotator;
};

TEST_F(DragRotatorTest, ApplyAngleWrapsAndShowsTheFraction) {
    const struct {
        float in, out;
    } cases[] = {{-0.3f, kTwoPi - 0.3f}, {kTwoPi, 0.0f}, {0.0f, 0.0f}, {kPi, kPi}, {3 * kTwoPi + 1.0f, 1.0f}};
    for (const auto& c : cases) {
        const float wrapped = rotator.ApplyAngle(c.in);
        EXPECT_NEAR(wrapped, c.out, 2e-6f) << c.in;
        EXPECT_GE(wrapped, 0.0f);
        EXPECT_LT(wrapped, kTwoPi);
        EXPECT_NEAR(looks->position, wrapped / kTwoPi, 1e-6f) << c.in;
        // The clip is left paused at that point.
        EXPECT_FALSE(looks->playing);
    }
    // Only the caller stores it.
    EXPECT_EQ(rotator.currentAngle, 0.0f);
    EXPECT_EQ(rotator.targetAngle, 0.0f);
}

TEST_F(DragRotatorTest, StepModeTurnsAQuarterPerClickAndWrapsAfterAFullTurn) {
    rotator.stepMode = true;
    rotator.stepAngle = 1.5707964f;
    rotator.speed = 2.0734513f;
    TakeSounds();
    for (int click = 1; click <= 5; ++click) {
        Click(500, 400);
        const float expected = click == 4 ? kTwoPi : (click % 4) * 1.5707964f;
        EXPECT_NEAR(rotator.targetAngle, expected, 1e-5f) << click;
        EXPECT_TRUE(rotator.IsBusy());
        EXPECT_EQ(TakeSounds(), std::vector<std::string>{"l3_02_krutilka"}) << click;
        // A click while moving is silent and changes nothing.
        const float target = rotator.targetAngle;
        Click(500, 400);
        EXPECT_EQ(rotator.targetAngle, target);
        EXPECT_TRUE(TakeSounds().empty());
        TakeCalls();
        int frames = 0;
        while (rotator.IsBusy() && frames++ < 200)
            KnobFrame(0, 0, false, 1.0f / 60);
        EXPECT_EQ(TakeCalls(), std::vector<std::string>{"on_released:knob"}) << click;
        EXPECT_NEAR(rotator.currentAngle, click % 4 == 0 ? 0.0f : expected, 1e-5f) << click;
        // A quarter turn takes about 0.48 s.
        EXPECT_NEAR(frames / 60.0f, 0.48f, 0.05f);
    }
    // A click beside the knob does nothing.
    Click(700, 400);
    EXPECT_FALSE(rotator.IsBusy());
}

TEST_F(DragRotatorTest, DragFollowsTheMouseClockwiseAndCommitsOnReleaseAnywhere) {
    // Grabbed at the top of the knob; a press outside never grabs.
    KnobFrame(700, 400, true);
    EXPECT_FALSE(rotator.dragging);
    KnobFrame(700, 400, false);
    KnobFrame(500, 440, true);
    EXPECT_TRUE(rotator.dragging);
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"on_aquired:knob"});
    // A quarter turn clockwise in y-up coordinates: from above the centre to its right.
    KnobFrame(540, 400, true, 1.0f / 60);
    EXPECT_NEAR(rotator.currentAngle, kPi / 2, 1e-4f);
    EXPECT_TRUE(IsSoundListed("l3_02_krutilka"));
    // Anticlockwise from the start wraps below zero.
    KnobFrame(460, 400, true, 1.0f / 60);
    EXPECT_NEAR(rotator.currentAngle, kTwoPi - kPi / 2, 1e-4f);
    // Held still over 0.1 s the sound stops; moving again starts it once more.
    for (int i = 0; i < 10; ++i)
        KnobFrame(460, 400, true, 1.0f / 60);
    EXPECT_FALSE(IsSoundListed("l3_02_krutilka"));
    KnobFrame(500, 360, true, 1.0f / 60);
    EXPECT_TRUE(IsSoundListed("l3_02_krutilka"));
    EXPECT_NEAR(rotator.currentAngle, kPi, 1e-4f);
    // Released far outside the knob: the angle is committed and the sound stops.
    KnobFrame(900, 100, false);
    EXPECT_FALSE(rotator.dragging);
    EXPECT_NEAR(rotator.targetAngle, kPi, 1e-4f);
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"on_released:knob"});
    GameFrame();
    EXPECT_FALSE(IsSoundListed("l3_02_krutilka"));
    // The next drag starts from the committed angle.
    KnobFrame(500, 440, true);
    KnobFrame(540, 400, true);
    EXPECT_NEAR(rotator.currentAngle, kPi * 1.5f, 1e-4f);
    rotator.Release();
    EXPECT_FALSE(rotator.dragging);
    EXPECT_NEAR(rotator.targetAngle, kPi * 1.5f, 1e-4f);
}

TEST_F(DragRotatorTest, OnlyOneOfSeveralKnobsReacts) {
    // Two overlapping step knobs: the click goes to the first; while it runs the second is not asked.
    cGameObject* other = new cGameObject("other", &scene->root);
    cMatrix place;
    place.InitTranslation({500, 400, 0});
    other->transform.SetLocalMatrix(place);
    HitArea(other, FlatBox(-80, -80, 80, 80));
    RecordLooks(other);
    scene->RefreshObject(other);
    std::vector<cDragRotator> knobs(2);
    for (int i = 0; i < 2; ++i) {
        knobs[i].object = i == 0 ? knob : other;
        knobs[i].stepMode = true;
        knobs[i].stepAngle = 1.5707964f;
        knobs[i].speed = 2.0734513f;
    }
    auto frame = [&](float x, float y, bool down) {
        MouseFrame(x, y, down, 1.0f / 60);
        DispatchRotatorInput(knobs);
        for (cDragRotator& k : knobs)
            k.Advance(1.0f / 60);
    };
    frame(500, 400, true);
    frame(500, 400, false);
    EXPECT_TRUE(knobs[0].IsBusy());
    EXPECT_FALSE(knobs[1].IsBusy());
    // The second knob alone under the mouse, but the first still turns.
    frame(570, 470, true);
    frame(570, 470, false);
    EXPECT_FALSE(knobs[1].IsBusy());
    for (int i = 0; i < 60; ++i)
        frame(0, 0, false);
    frame(570, 470, true);
    EXPECT_TRUE(knobs[1].IsBusy());
    EXPECT_NEAR(knobs[0].targetAngle, 1.5707964f, 1e-6f);
}

} // namespace
