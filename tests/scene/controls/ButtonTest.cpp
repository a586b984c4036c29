// Push buttons ("button", "anim_button", "button_text") and menu items: the press-and-release rules, looks, sounds,
// events and menu selection.
#include "ControlFixture.h"

#include "scene/controls/cGameButton.h"
#include "scene/controls/cGameButtonText.h"
#include "scene/controls/cGameMenuItem.h"

using namespace scenetest;

namespace {

using ::testing::ElementsAre;

// A frame of the rule tables: where the pointer is and whether the left button is held.
struct Step {
    // True puts the pointer at (50, 25), inside the box (0,0)-(100,50) that RunSteps gives the
    // object; false puts it at (300, 25), outside it.
    bool over;
    bool down;
};

class ButtonTest : public ControlTest {
protected:
    // Runs the steps on a fresh object of the type over the box (0,0)-(100,50) and gives its click, press and
    // release events; clicks also say whether the click took the frame's input.
    std::vector<std::string> RunSteps(const std::string& type, const std::vector<Step>& steps) {
        // Created by type name through the factory, so the same steps run on "button" and on
        // "anim_button"; a null object fails the expectation, and the case then gives no events
        // instead of being dereferenced.
        cGameObject* object = scene->factory.CreateByName(type.c_str(), "b", &scene->root);
        EXPECT_NE(object, nullptr) << type;
        if (!object)
            return {};
        HitArea(object, FlatBox(0, 0, 100, 50));
        Listen(object, {"on_click", "on_mouse_down", "on_mouse_up"});
        // Empties the recorded calls so the result holds only what the steps cause, not what
        // creating and listening left behind.
        TakeCalls();
        std::vector<std::string> seen;
        for (const Step& step : steps) {
            Frame(step.over ? 50.0f : 300.0f, 25.0f, step.down);
            for (const std::string& call : TakeCalls())
                seen.push_back(call == "on_click:b" && scene->inputConsumed ? "on_click:b (consumed)" : call);
        }
        // Deleted before the next run, so the next fresh object is the only one over the box.
        delete object;
        return seen;
    }
};

// Each case runs on both types. The two tables differ only in "slide off and release in the same
// frame": there a button still clicks on the release frame, while an anim_button only sends down
// and up.
TEST_F(ButtonTest, PressAndReleaseRule) {
    const std::vector<std::string> click = {"on_mouse_down:b", "on_click:b (consumed)", "on_mouse_up:b"};
    const std::vector<std::string> noClick = {"on_mouse_down:b", "on_mouse_up:b"};
    // One row per case: the steps, then the events expected from a "button" and from an
    // "anim_button".
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> button, animButton;
    } cases[] = {
        {"press and release over it", {{true, false}, {true, true}, {true, false}}, click, click},
        {"release without a press on it",
         {{false, true}, {true, true}, {true, false}},
         {"on_mouse_up:b"},
         {"on_mouse_up:b"}},
        {"slide off and release in the same frame", {{true, false}, {true, true}, {false, false}}, click, noClick},
        {"slide off, release later", {{true, false}, {true, true}, {false, true}, {false, false}}, noClick, noClick},
        {"leave and come back",
         {{true, false}, {true, true}, {false, true}, {true, true}, {true, false}},
         click,
         click},
        {"enter and press in one frame", {{false, false}, {true, true}, {true, false}}, click, click},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunSteps("button", c.steps), c.button) << c.what;
        EXPECT_EQ(RunSteps("anim_button", c.steps), c.animButton) << c.what;
    }
}

TEST_F(ButtonTest, SelectSoundOnEnteringClickSoundOnThePressOnly) {
    auto* button = new cGameButton("b", &scene->root);
    HitArea(button, FlatBox(0, 0, 100, 50));
    Listen(button, {"on_mouse_over", "on_mouse_out"});
    // Entering plays the select sound; the press that follows plays the click sound.
    Frame(50, 25, false);
    EXPECT_THAT(TakeSounds(), ElementsAre("button_select"));
    Frame(50, 25, true);
    EXPECT_THAT(TakeSounds(), ElementsAre("button_click"));
    // Releasing and then leaving play nothing, but leaving fires on_mouse_out.
    Frame(50, 25, false);
    Frame(300, 25, false);
    EXPECT_THAT(TakeSounds(), ElementsAre());
    EXPECT_THAT(TakeCalls(), ElementsAre("on_mouse_over:b", "on_mouse_out:b"));

    // An empty name silences a sound; another name replaces it.
    button->properties.map.SetText("select_snd", "");
    button->properties.map.SetText("click_snd", "typing");
    // With select_snd empty, entering is silent, so the press's "typing" is the only sound heard.
    Frame(50, 25, false);
    Frame(50, 25, true);
    EXPECT_THAT(TakeSounds(), ElementsAre("typing"));

    // A press while still pushed (the release went by while the button was disabled) plays nothing.
    button->properties.SetEnabled(false);
    // The release arrives while the button is disabled, so pushed is still true when the button is
    // enabled again.
    Frame(50, 25, false);
    button->properties.SetEnabled(true);
    Frame(50, 25, true);
    EXPECT_TRUE(button->pushed);
    EXPECT_THAT(TakeSounds(), ElementsAre());
}

TEST_F(ButtonTest, AnimButtonPlaysTheSelectSoundButFiresNoHoverEvents) {
    cGameObject* button = scene->factory.CreateByName("anim_button", "a", &scene->root);
    HitArea(button, FlatBox(0, 0, 100, 50));
    Listen(button, {"on_mouse_over", "on_mouse_out"});
    // The select sound is named on the object itself. The test expects it on entering, with no
    // on_mouse_over or on_mouse_out reaching the listener.
    button->properties.map.SetText("select_snd", "button_select");
    Frame(50, 25, false);
    Frame(300, 25, false);
    EXPECT_THAT(TakeSounds(), ElementsAre("button_select"));
    EXPECT_THAT(TakeCalls(), ElementsAre());
}

TEST_F(ButtonTest, LooksAreTextureQuarters) {
    auto* button = new cGameButton("b", &scene->root);
    HitArea(button, FlatBox(0, 0, 100, 50));
    FakeModel* look = RecordLooks(button);
    using Offset = std::pair<float, float>;
    // States map to offsets: over is (0.5, 0), pushed (0, 0.5), normal (0, 0) and disabled (0.5,
    // 0.5).
    Frame(50, 25, false);
    EXPECT_EQ(look->offset, Offset(0.5f, 0.0f)) << "mouse over";
    Frame(50, 25, true);
    EXPECT_EQ(look->offset, Offset(0.0f, 0.5f)) << "pushed";
    // Moving off while held drops to the normal quarter. Coming back still held shows only the
    // over quarter, because pushing needs a fresh press.
    Frame(300, 25, true);
    EXPECT_EQ(look->offset, Offset(0.0f, 0.0f)) << "left while pushed";
    Frame(50, 25, true);
    EXPECT_EQ(look->offset, Offset(0.5f, 0.0f)) << "back, not pushed again until the next press";
    // The look changes at once on disabling, without waiting for a frame.
    button->properties.SetEnabled(false);
    EXPECT_EQ(look->offset, Offset(0.5f, 0.5f)) << "disabled";

    // A disabled button gets no input.
    Listen(button, {"on_mouse_up", "on_click"});
    // A frame over the disabled button with the mouse button up brings no on_mouse_up or on_click,
    // and the look stays on the disabled quarter.
    Frame(50, 25, false);
    EXPECT_THAT(TakeCalls(), ElementsAre());
    EXPECT_EQ(look->offset, Offset(0.5f, 0.5f));
}

TEST_F(ButtonTest, AnimButtonPlaysTheAnimationOfItsState) {
    cGameObject* button = scene->factory.CreateByName("anim_button", "a", &scene->root);
    HitArea(button, FlatBox(0, 0, 100, 50));
    FakeModel* look = RecordLooks(button);
    struct Case {
        float x;
        bool down;
        const char* animation;
    } cases[] = {{50, false, "mouse_over"}, {50, true, "pushed"}, {50, false, "mouse_over"}, {300, false, "normal"}};
    for (const Case& c : cases) {
        Frame(c.x, 25, c.down);
        EXPECT_EQ(look->current, c.animation);
    }
    button->properties.SetEnabled(false);
    // Disabling switches the animation straight away, with no frame between.
    EXPECT_EQ(look->current, "disabled");
}

TEST_F(ButtonTest, TextButtonFontAndColourFollowThePointer) {
    auto* button = new cGameButtonText("t", &scene->root);
    button->transform.localBox = FlatBox(0, 0, 100, 50);
    Listen(button, {"on_click", "on_mouse_down"});
    cPropertyMap& map = button->properties.map;
    // color_s applies while the pointer is over the button and color_n while it is away. Both are
    // ARGB hex text, so "ff102030" reads back as 0xFF102030.
    map.SetText("color_s", "ff102030");
    map.SetText("color_n", "80ffffff");
    auto colour = [&] { return button->transform.localColour.ToArgb(); };

    Frame(50, 25, false);
    EXPECT_EQ(colour(), 0xFF102030u);
    Frame(300, 25, false);
    EXPECT_EQ(colour(), 0x80FFFFFFu);

    // color_s 0 keeps the colour under the mouse.
    map.SetText("color_s", "0");
    // The pointer is back over the button, yet the colour stays color_n's 0x80FFFFFF.
    Frame(50, 25, false);
    EXPECT_EQ(colour(), 0x80FFFFFFu);

    // Press plays the click sound; a release over it clicks, even when the press began elsewhere.
    TakeSounds();
    Frame(50, 25, true);
    EXPECT_THAT(TakeSounds(), ElementsAre("button_click"));
    // The release at 644 gives the first on_click. The press at 645 starts outside, and 646 moves
    // back over while still held, so no on_mouse_down follows. The release at 647 gives the second
    // on_click.
    Frame(50, 25, false);
    Frame(300, 25, true);
    Frame(50, 25, true);
    Frame(50, 25, false);
    EXPECT_THAT(TakeCalls(), ElementsAre("on_mouse_down:t", "on_click:t", "on_click:t"));
    // Unlike the plain button's click in RunSteps, the text button's click leaves inputConsumed
    // false.
    EXPECT_FALSE(scene->inputConsumed);
}

TEST_F(ButtonTest, TextButtonTextIsUtf8) {
    auto* button = new cGameButtonText("t", &scene->root);
    // The UTF-8 pair C3 A9 decodes to the single UTF-16 unit U+00E9 in the text model.
    button->properties.map.SetText("text", "Caf\xC3\xA9");
    EXPECT_EQ(button->textModel.text, u"Caf\u00E9");
}

} // namespace

namespace {

class MenuItemTest : public ControlTest {
protected:
    // Three items side by side, each with a hidden "selection" child, loaded.
    void MakeMenu() {
        // A common parent makes the three items siblings, which is what selection works across.
        cGameObject* menu = new cGameObject("menu", &scene->root);
        for (int i = 0; i < 3; ++i) {
            items[i] = new cGameMenuItem("m" + std::to_string(i), menu);
            // The boxes span x 0–80, 100–180 and 200–280 with gaps between them, so x 40 hits m0,
            // x 140 hits m1 and x 500 hits none.
            items[i]->transform.localBox = FlatBox(i * 100.0f, 0, i * 100.0f + 80, 20);
            new cGameObject("selection", items[i]);
            // Called after the "selection" child is added; the test expects every selection hidden
            // right after.
            items[i]->OnLoaded();
            Listen(items[i], {"on_click"});
        }
    }
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (cGameMenuItem* item : items)
            shown.push_back(item->node.FindChild("selection")->properties.active);
        return shown;
    }

    cGameMenuItem* items[3] = {};
};

TEST_F(MenuItemTest, SelectingOneHidesTheSiblingsSelection) {
    MakeMenu();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    // Setting "checked" by property selects m2 and shows only its selection.
    items[2]->properties.map.SetText("checked", "true");
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    EXPECT_THAT(TakeCalls(), ElementsAre()) << "selecting by property fires nothing";

    // A release over an item selects it and clicks, even when the press began elsewhere.
    Frame(500, 10, true);
    // The press begins at x 500, off every item, then the pointer moves onto m0 while held. The
    // release there at 695 selects m0 and unchecks m2.
    Frame(40, 10, true);
    Frame(40, 10, false);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(items[0]->checked);
    EXPECT_FALSE(items[2]->checked);
    EXPECT_THAT(TakeCalls(), ElementsAre("on_click:m0"));

    // A release off every item changes nothing.
    Frame(140, 10, true);
    Frame(500, 10, false);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_THAT(TakeCalls(), ElementsAre());
}

TEST_F(MenuItemTest, ItemWithoutSelectionChildStillSelects) {
    auto* item = new cGameMenuItem("m", &scene->root);
    item->OnLoaded();
    // Without a "selection" child, "menu_select" still sets checked, and the "checked" property
    // reads back "true".
    item->properties.map.SetText("menu_select", "true");
    EXPECT_TRUE(item->checked);
    std::string text;
    item->properties.map.GetText("checked", text);
    EXPECT_EQ(text, "true");
}

} // namespace
