// The object fader: reversals keep their share of time, repeats change nothing, zero and default durations,
// several fades in one update, cancelling, and objects deleted while fading.
#include "sources/framework/cObjectFader.h"

#include "scene/core/cGameObject.h"
#include "scene/forms/cGameForm.h"

#include <gtest/gtest.h>

namespace {

class ObjectFaderTest : public ::testing::Test {
protected:
    cGameObject root{"root", nullptr};
    cObjectFader fader{&root};
    cGameObject* Child(const char* name) { return new cGameObject(name, &root); }
    static float Alpha(const cGameObject* object) { return object->transform.localColour.a; }
};

// Fading in over 1.0 s and then stepping 0.25 s gives alpha 0.25. Reversing then keeps the share
// of time still left, 0.75, and scales it to the new 2.0 s duration, so timeLeft becomes 1.5. The
// single entry is reused, so there is still only one fade.
TEST_F(ObjectFaderTest, ReversalKeepsTheShareOfTimeLeft) {
    cGameObject* object = Child("a");
    fader.Fade(object, true, 1.0f);
    EXPECT_TRUE(object->properties.active);
    EXPECT_FLOAT_EQ(Alpha(object), 0.0f);
    fader.Update(0.25f);
    EXPECT_FLOAT_EQ(Alpha(object), 0.25f);
    fader.ClearWaits();
    fader.Fade(object, false, 2.0f);
    ASSERT_EQ(fader.fades.size(), 1u);
    EXPECT_FLOAT_EQ(fader.fades[0].timeLeft, 1.5f);
    EXPECT_FLOAT_EQ(Alpha(object), 0.75f);
    // The reversed entry is marked as awaited again, even though ClearWaits ran just before the
    // reversal.
    EXPECT_TRUE(fader.fades[0].awaited);
    fader.Update(1.5f);
    EXPECT_TRUE(fader.fades.empty());
    // Once a fade-out finishes, the object is deactivated and its entry is dropped.
    EXPECT_FALSE(object->properties.active);
    EXPECT_FLOAT_EQ(Alpha(object), 0.0f);
}

// A repeated fade-out is ignored, including its new 4.0 s duration. The running entry keeps its
// 1.0 s duration and the 0.5 s it has left.
TEST_F(ObjectFaderTest, SameDirectionChangesNothing) {
    cGameObject* object = Child("a");
    fader.Fade(object, false, 1.0f);
    fader.Update(0.5f);
    fader.Fade(object, false, 4.0f);
    ASSERT_EQ(fader.fades.size(), 1u);
    EXPECT_FLOAT_EQ(fader.fades[0].timeLeft, 0.5f);
    EXPECT_FLOAT_EQ(fader.fades[0].duration, 1.0f);
}

TEST_F(ObjectFaderTest, Durations) {
    // Each case is a requested duration and the length the fade actually gets. A negative request
    // takes the 0.5 s default, zero stays zero, and 2.0 is kept as given.
    const struct { float duration, lasts; } cases[] = {{-1.0f, 0.5f}, {0.0f, 0.0f}, {2.0f, 2.0f}};
    for (const auto& c : cases) {
        cGameObject* object = Child("a");
        fader.Fade(object, true, c.duration);
        EXPECT_FLOAT_EQ(fader.fades.back().duration, c.lasts);
        // A zero fade is done at the next step, without dividing by its length.
        fader.Update(c.lasts == 0.0f ? 0.0f : c.lasts - 0.01f);
        // Stopping 0.01 s short of the length, only the zero-length case has already finished.
        EXPECT_EQ(fader.fades.empty(), c.lasts == 0.0f) << c.duration;
        fader.Update(0.02f);
        EXPECT_TRUE(fader.fades.empty());
        EXPECT_FLOAT_EQ(Alpha(object), 1.0f);
        delete object;
    }
}

// A zero fade-in reversed by a zero fade-out sets alpha to 0 at once. The next update, even with
// dt 0, finishes the fade and deactivates the object.
TEST_F(ObjectFaderTest, ReversingAZeroFadeFinishesAtTheNextStep) {
    cGameObject* object = Child("a");
    fader.Fade(object, true, 0.0f);
    fader.Fade(object, false, 0.0f);
    EXPECT_FLOAT_EQ(Alpha(object), 0.0f);
    fader.Update(0.0f);
    EXPECT_TRUE(fader.fades.empty());
    EXPECT_FALSE(object->properties.active);
}

// The 0.1 s fade of a ends during the 0.5 s step and is removed. The entry after it, b, still gets
// the whole step in the same call.
TEST_F(ObjectFaderTest, FinishedEntryLetsTheNextStepInTheSameCall) {
    cGameObject* a = Child("a");
    cGameObject* b = Child("b");
    fader.Fade(a, true, 0.1f);
    fader.Fade(b, true, 1.0f);
    fader.Update(0.5f);
    ASSERT_EQ(fader.fades.size(), 1u);
    EXPECT_EQ(fader.fades[0].object, b);
    EXPECT_FLOAT_EQ(Alpha(b), 0.5f);
}

// Cancelling copies the world colour's r, g and b into the local colour. Alpha becomes 0 or 1 by
// the direction, and the active flag follows the direction too.
TEST_F(ObjectFaderTest, CancelFadeTakesTheWorldColour) {
    cGameObject* object = Child("a");
    fader.Fade(object, true, 1.0f);
    object->transform.worldColour = cColor{0.5f, 0.25f, 1.0f, 0.3f};
    fader.CancelFade(object, false);
    EXPECT_TRUE(fader.fades.empty());
    EXPECT_FALSE(object->properties.active);
    const cColor& c = object->transform.localColour;
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.25f);
    EXPECT_FLOAT_EQ(c.b, 1.0f);
    EXPECT_FLOAT_EQ(c.a, 0.0f);
    fader.CancelFade(object, true);
    EXPECT_TRUE(object->properties.active);
    EXPECT_FLOAT_EQ(object->transform.localColour.a, 1.0f);
}

// Deleting a fading object drops its entry, and deleting the awaited form clears awaitedForm. The
// later Update and FinishAll then run with nothing left to fade and leave no awaited animations.
TEST_F(ObjectFaderTest, DeletedObjectsAndFormsAreForgotten) {
    cGameObject* object = Child("a");
    auto* form = new cGameForm("form", &root);
    fader.Fade(object, true, 1.0f);
    fader.awaitedForm = form;
    fader.awaitedAnimations.push_back("open");
    delete object;
    delete form;
    EXPECT_TRUE(fader.fades.empty());
    EXPECT_EQ(fader.awaitedForm, nullptr);
    fader.Update(1.0f);
    fader.FinishAll();
    EXPECT_TRUE(fader.awaitedAnimations.empty());
}

} // namespace
