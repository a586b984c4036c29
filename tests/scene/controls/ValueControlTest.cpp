// Value controls ("checkbox", "radio", "slider") and the blinking "flash": atlas looks, toggle and check rules,
// radio groups, the slider's value mapping, drag and modal grab, and the flash phases.
#include "ControlFixture.h"

#include "scene/controls/cGameCheckbox.h"
#include "scene/controls/cGameFlash.h"
#include "scene/controls/cGameRadio.h"
#include "scene/controls/cGameSlider.h"

#include <cmath>

using namespace scenetest;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Offset = std::pair<float, float>;

class ValueControlTest : public ControlTest {};

TEST_F(ValueControlTest, CheckboxAtlasHasEightCells) {
    auto* box = new cGameCheckbox("c", &scene->root);
    FakeModel* look = RecordLooks(box);
    struct Case {
        bool enabled, pushed, over, checked;
        Offset cell;
    } cases[] = {
        {false, true, true, false, {0.5f, 0.5f}},  {false, true, true, true, {0.75f, 0.5f}},
        {true, true, true, false, {0.5f, 0.0f}},   {true, true, true, true, {0.25f, 0.5f}},
        {true, false, true, false, {0.25f, 0.0f}}, {true, false, true, true, {0.0f, 0.5f}},
        {true, false, false, false, {0.0f, 0.0f}}, {true, false, false, true, {0.75f, 0.0f}},
    };
    for (const Case& c : cases) {
        box->pushed = c.pushed;
        box->mouseOver = c.over;
        box->checked = c.checked;
        box->properties.SetEnabled(c.enabled);
        EXPECT_EQ(look->offset, c.cell) << c.enabled << c.pushed << c.over << c.checked;
    }
}

TEST_F(ValueControlTest, CheckboxTogglesOnAReleaseAfterAPressOverIt) {
    auto* box = new cGameCheckbox("c", &scene->root);
    box->transform.localBox = FlatBox(0, 0, 20, 20);
    FakeModel* look = RecordLooks(box);
    Listen(box, {"on_click"});
    Frame(10, 10, false);
    Frame(10, 10, true);
    EXPECT_EQ(look->offset, Offset(0.5f, 0.0f));
    Frame(10, 10, false);
    EXPECT_TRUE(box->checked);
    EXPECT_EQ(look->offset, Offset(0.0f, 0.5f));
    EXPECT_THAT(TakeCalls(), ElementsAre("on_click:c"));

    // Pressing and releasing outside leaves it as it was, also after coming back with the button held.
    Frame(10, 10, true);
    Frame(50, 10, true);
    Frame(10, 10, true);
    Frame(10, 10, false);
    EXPECT_TRUE(box->checked);
    EXPECT_THAT(TakeCalls(), IsEmpty());

    // The property reads back and fires only on a change.
    std::string text;
    box->properties.map.GetText("checked", text);
    EXPECT_EQ(text, "true");
    box->properties.map.SetText("checked", "true");
    EXPECT_THAT(TakeCalls(), IsEmpty());
    box->properties.map.SetText("checked", "0");
    EXPECT_FALSE(box->checked);
    EXPECT_THAT(TakeCalls(), ElementsAre("on_click:c"));
}

TEST_F(ValueControlTest, RadioGroupKeepsOneChecked) {
    cGameObject* group = new cGameObject("group", &scene->root);
    cGameRadio* radios[3];
    for (int i = 0; i < 3; ++i) {
        radios[i] = new cGameRadio("r" + std::to_string(i), group);
        radios[i]->transform.localBox = FlatBox(i * 30.0f, 0, i * 30.0f + 20, 20);
        Listen(radios[i], {"on_click"});
    }
    cGameObject* plain = new cGameObject("plain", group);
    radios[0]->properties.map.SetText("checked", "true");
    EXPECT_THAT(TakeCalls(), ElementsAre("on_click:r0"));

    // Clicking an unchecked one checks it and unchecks the checked sibling; the other type gains a text.
    Frame(40, 10, false);
    Frame(40, 10, true);
    Frame(40, 10, false);
    EXPECT_THAT(TakeCalls(), ElementsAre("on_click:r0", "on_click:r1"));
    EXPECT_FALSE(radios[0]->checked);
    EXPECT_TRUE(radios[1]->checked);
    std::string text;
    EXPECT_TRUE(plain->properties.map.GetText("radio", text));
    EXPECT_EQ(text, "false");

    // Clicking the checked one does nothing.
    Frame(40, 10, true);
    Frame(40, 10, false);
    EXPECT_THAT(TakeCalls(), IsEmpty());
    EXPECT_TRUE(radios[1]->checked);

    // "radio" is the same property as "checked"; false on the checked one leaves none checked.
    radios[1]->properties.map.SetText("radio", "false");
    EXPECT_THAT(TakeCalls(), ElementsAre("on_click:r1"));
    for (cGameRadio* radio : radios)
        EXPECT_FALSE(radio->checked) << radio->name;
}

class SliderTest : public ControlTest {
protected:
    // A slider at the origin whose tracker spans the box and whose thumb (a 20 x 20 box) stands at the given
    // point, as a scene places it at the minimum.
    cGameSlider* MakeSlider(bool vertical, const cBoundingBox& track, float thumbX, float thumbY) {
        auto* slider = new cGameSlider("s", &scene->root);
        slider->vertical = vertical;
        cGameObject* tracker = new cGameObject("track", slider);
        tracker->properties.map.SetText("object", "tracker");
        tracker->transform.localBox = track;
        thumb = new cGameObject("thumb", slider);
        thumb->properties.map.SetText("object", "button");
        thumb->transform.localBox = FlatBox(-10, -10, 10, 10);
        cMatrix at;
        at.InitTranslation({thumbX, thumbY, 0});
        thumb->transform.SetLocalMatrix(at);
        slider->OnLoaded();
        scene->RefreshObject(slider);
        Listen(slider, {"on_change"});
        return slider;
    }
    cVector3 ThumbAt() const { return thumb->transform.localMatrix.GetTranslation(); }

    cGameObject* thumb = nullptr;
};

TEST_F(SliderTest, ValueIsClampedAndMovesTheThumb) {
    cGameSlider* slider = MakeSlider(false, FlatBox(-100, -5, 100, 5), -90, 0);
    EXPECT_EQ(slider->start.x, -90.0f);
    EXPECT_EQ(slider->range.x, 190.0f);
    slider->properties.map.SetText("cur", "150");
    EXPECT_EQ(slider->cur, 100);
    EXPECT_EQ(ThumbAt().x, 100.0f);
    EXPECT_THAT(TakeCalls(), ElementsAre("on_change:s"));
    std::string text;
    slider->properties.map.GetText("cur", text);
    EXPECT_EQ(text, "100");

    // "max" re-applies the value in the new range and fires.
    slider->properties.map.SetText("max", "50");
    EXPECT_EQ(slider->cur, 50);
    EXPECT_EQ(ThumbAt().x, 100.0f);
    EXPECT_THAT(TakeCalls(), ElementsAre("on_change:s"));

    // An empty range keeps the value at min and the thumb at the start.
    slider->properties.map.SetText("min", "50");
    EXPECT_EQ(slider->cur, 50);
    EXPECT_EQ(ThumbAt().x, -90.0f);
}

TEST_F(SliderTest, ChangeHandlerThatSetsTheValueDoesNotFireAgain) {
    cGameSlider* slider = MakeSlider(false, FlatBox(-100, -5, 100, 5), -90, 0);
    struct Resetter {
        cGameSlider* slider;
        int calls = 0;
        void On(cGameObject*) {
            ++calls;
            slider->properties.map.SetText("cur", "10");
        }
    } resetter{slider};
    slider->SetEventHandler("on_change", MakeDelegate(&resetter, &Resetter::On));
    slider->SetValue(70);
    EXPECT_EQ(resetter.calls, 1);
    EXPECT_EQ(slider->cur, 10);
    EXPECT_EQ(ThumbAt().x, -90.0f + 19.0f);
}

TEST_F(SliderTest, DragFollowsThePointerWhileTheSliderHoldsTheInput) {
    cGameSlider* slider = MakeSlider(false, FlatBox(-100, -5, 100, 5), -90, 0);
    new ProbeObject("other", &scene->root);
    // Input calls and events only.
    auto seen = [&] {
        std::vector<std::string> calls;
        for (const std::string& call : TakeCalls())
            if (call.rfind("in:", 0) == 0 || call.rfind("on_", 0) == 0)
                calls.push_back(call);
        return calls;
    };
    Frame(-90, 0, false);
    EXPECT_EQ(scene->GetModalTop(), slider);
    TakeCalls();
    Frame(-90, 0, true);
    Frame(5, 3, true);
    EXPECT_EQ(slider->cur, 50);
    EXPECT_THAT(seen(), ElementsAre("on_change:s")) << "nothing else gets input during the drag";
    Frame(400, 0, true);
    EXPECT_EQ(slider->cur, 100);
    Frame(400, 0, false);
    EXPECT_EQ(scene->GetModalTop(), nullptr);
    TakeCalls();
    Frame(400, 0, false);
    EXPECT_THAT(seen(), ElementsAre("in:other"));
}

TEST_F(SliderTest, VerticalMappingUsesTheConstantHundred) {
    struct Case {
        int min, max;
        float y;
        int cur;
    } cases[] = {
        {0, 100, 100, 100},
        {0, 100, 5, 50},
        {0, 100, -90, 0},
        // Off 0..100 the mapping gives values beyond max, which the value setter clamps.
        {0, 10, -90, 10},
        {0, 10, 100, 10},
    };
    for (const Case& c : cases) {
        cGameSlider* slider = MakeSlider(true, FlatBox(-5, -100, 5, 100), 0, -90);
        slider->properties.map.SetText("max", std::to_string(c.max).c_str());
        slider->properties.map.SetText("min", std::to_string(c.min).c_str());
        Frame(0, -90, false);
        Frame(0, -90, true);
        Frame(0, c.y, true);
        EXPECT_EQ(slider->cur, c.cur) << c.min << ".." << c.max << " at y " << c.y;
        Frame(500, 500, false);
        Frame(500, 500, false);
        delete slider;
    }
}

TEST_F(SliderTest, WithoutPartsTheValueStillWorks) {
    auto* slider = new cGameSlider("s", &scene->root);
    slider->OnLoaded();
    EXPECT_THAT(log, testing::Contains(testing::HasSubstr("cGameSlider: Tracker object not found, check the model")));
    EXPECT_THAT(log, testing::Contains(testing::HasSubstr("cGameSlider: Button object not found, check the model")));
    Listen(slider, {"on_change"});
    slider->properties.map.SetText("cur", "30");
    EXPECT_EQ(slider->cur, 30);
    EXPECT_THAT(TakeCalls(), ElementsAre("on_change:s"));
    Frame(0, 0, false);
    EXPECT_EQ(scene->GetModalTop(), nullptr);
}

TEST_F(ValueControlTest, FlashPhases) {
    auto* flash = new cGameFlash("f", &scene->root);
    flash->randomMin = 5.0f;
    flash->randomMax = 5.0f;
    auto alpha = [&] { return flash->transform.localColour.a; };
    // The first update starts a hidden phase of exactly random_min when min = max.
    flash->Update(0.25f);
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_EQ(flash->timer, 5.0f);
    for (int i = 0; i < 20; ++i)
        flash->Update(0.25f);
    EXPECT_EQ(alpha(), 0.0f);
    flash->Update(0.25f);
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_FLOAT_EQ(flash->timer, 0.3f);

    // With a range the hidden time falls in it.
    flash->randomMax = 10.0f;
    flash->Update(0.5f);
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_GE(flash->timer, 5.0f);
    EXPECT_LE(flash->timer, 10.0f);

    // Manual: shows only after "show_model" (whatever its value), then hides again.
    flash->properties.map.SetText("manual", "true");
    flash->properties.map.SetText("show_model", "false");
    EXPECT_EQ(alpha(), 1.0f);
    flash->Update(0.5f);
    EXPECT_EQ(alpha(), 0.0f);
    for (int i = 0; i < 30; ++i)
        flash->Update(0.5f);
    EXPECT_EQ(alpha(), 0.0f);
}

} // namespace
