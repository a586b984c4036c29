// The options menu: the controls set from the settings by Show, the low-quality switch with its device reset and
// cursor, the exclusive cursor boxes, the volume steps and their clamps, the whole-percent round trip, the
// locked full-screen box of small desktops, and the three events.
#include "MenuFixture.h"

#include "framework/cInputManager.h"
#include "framework/cMemberDelegate.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "platform/d3d9/DeviceSeams.h"
#include "scene/menus/cOptionsMenu.h"
#include "scene/models/cCollisionShape.h"

using namespace menutest;

namespace {

// Each control the menu looks up is a named child of window_options. Each slider holds plus and
// minus children for the volume steps.
const char* const kOptionsScene = R"(
<resource name="options" type="scene_resource">
  <object name="window_options">
    <checkbox name="fullscreen"/>
    <checkbox name="low_quality"/>
    <checkbox name="hardware_cursor"/>
    <checkbox name="system_cursor"/>
    <slider name="sound"><object name="plus"/><object name="minus"/></slider>
    <slider name="music"><object name="plus"/><object name="minus"/></slider>
    <object name="help"/><object name="to_main_menu"/><object name="close"/>
  </object>
</resource>)";

// Fixture that creates a graphics device sized by the two virtual desktop methods, so a subclass
// can test a small desktop. It then builds the menu under the default camera and attaches it with
// one update.
class OptionsMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The device is created before the scene and the menu, so it already exists with this
        // desktop size when the menu is built.
        graphics = CreateDevice(DesktopWidth(), DesktopHeight());
        UseScenes(kOptionsScene);
        settings = cSettings::Instance();
        menu = new cOptionsMenu("options", scene->GetDefaultCamera());
        scene->Update(0.0f);
    }
    // SmallDesktopOptionsTest overrides both methods to give an 800 x 600 desktop.
    virtual int DesktopWidth() const { return 1920; }
    virtual int DesktopHeight() const { return 1080; }

    cGameObject* Control(const std::string& name) {
        // Paths are relative to the menu's node and start at window_options, as laid out in
        // kOptionsScene.
        cGameObject* control = menu->node.FindByPath("window_options/" + name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // checked is read back as text, so tests compare it with the strings "true" and "false".
    std::string Checked(const std::string& name) { return Control(name)->properties.GetProperty("checked"); }
    void Click(const std::string& name) { Control(name)->FireEvent("on_click"); }
    void SetSettings(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [key, value] : values)
            settings->SetTextValue(key, value);
    }
    std::string Setting(const char* key) { return settings->GetText(key); }
    // Records the device's calls while action runs and counts the ones named Reset. Tests use this
    // to see whether a change reset the device.
    int Resets(const std::function<void()>& action) {
        plat::StartRecording(g_device);
        action();
        int resets = 0;
        for (const plat::RecordedCall& call : plat::StopRecording(g_device))
            resets += call.name == "Reset" ? 1 : 0;
        return resets;
    }

    cDirectXGraphics* graphics = nullptr;
    cSettings* settings = nullptr;
    cOptionsMenu* menu = nullptr;
};

TEST_F(OptionsMenuTest, ShowSetsTheControlsFromTheSettings) {
    struct Case {
        const char *width, *height, *window, *hardware, *system;
        const char *fullscreen, *lowQuality;
    } const cases[] = {
        {"800", "600", "true", "true", "false", "false", "true"},
        {"800", "768", "false", "false", "true", "true", "false"},
        {"1024", "768", "1", "false", "false", "false", "false"},
    };
    // low_quality is expected ticked only for 800 x 600, so 800 x 768 leaves it off. fullscreen is
    // the inverse of video.window, where "1" counts as true.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + "x" + c.height);
        SetSettings({{"video.width", c.width},
                     {"video.height", c.height},
                     {"video.window", c.window},
                     {"hardware_cursor", c.hardware},
                     {"system_cursor", c.system}});
        // Show must not reset the device, whatever the settings hold.
        const int resets = Resets([&] { menu->Show(); });
        EXPECT_EQ(resets, 0);
        EXPECT_EQ(Checked("fullscreen"), c.fullscreen);
        EXPECT_EQ(Checked("low_quality"), c.lowQuality);
        EXPECT_EQ(Checked("hardware_cursor"), IsTrueString(c.hardware) ? "true" : "false");
        EXPECT_EQ(Checked("system_cursor"), IsTrueString(c.system) ? "true" : "false");
        // Showing writes nothing but the volumes.
        EXPECT_EQ(Setting("video.width"), c.width);
        // The expected value is the normalised true or false form, so a stored "1" reads back as
        // "true".
        EXPECT_EQ(Setting("video.window"), IsTrueString(c.window) ? "true" : "false");
        // Show is expected to place the menu at z -1000 in world space, read from the translation
        // row of the matrix.
        EXPECT_EQ(menu->transform.worldMatrix.m[3][2], -1000.0f);
        // Show also makes the menu the top modal form.
        EXPECT_EQ(scene->GetModalTop(), menu);
    }
}

TEST_F(OptionsMenuTest, LowQualitySwitchesSizeDeviceAndCursorOnlyOnAChange) {
    SetSettings({{"video.width", "1024"}, {"video.height", "768"}, {"hardware_cursor", "false"}});
    menu->Show();
    struct Step {
        const char* checked;
        const char *width, *height, *hardware;
        int resets;
    } const steps[] = {
        {"true", "800", "600", "true", 1},
        {"false", "1024", "768", "false", 1},
    };
    // Ticking switches to 800 x 600 and turns the hardware cursor on. Unticking restores 1024 x
    // 768 and turns it off. Each switch resets the device once, and the current mode's width
    // follows it.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.checked);
        const int resets = Resets([&] { Control("low_quality")->properties.SetProperty("checked", s.checked); });
        EXPECT_EQ(resets, s.resets);
        EXPECT_EQ(Setting("video.width"), s.width);
        EXPECT_EQ(Setting("video.height"), s.height);
        EXPECT_EQ(Setting("hardware_cursor"), s.hardware);
        EXPECT_EQ(graphics->GetCurrentMode().width, atoi(s.width));
    }
    // A click that agrees with the size set by hand changes nothing.
    SetSettings({{"video.width", "800"}, {"video.height", "600"}, {"hardware_cursor", "false"}});
    Control("low_quality")->properties.SetProperty("checked", "true");
    // The click handler compares the box with the stored size. With 800 x 600 already stored it
    // resets nothing and leaves the cursor setting alone.
    EXPECT_EQ(Resets([&] { Click("low_quality"); }), 0);
    EXPECT_EQ(Setting("hardware_cursor"), "false");
}

TEST_F(OptionsMenuTest, FullScreenBoxWritesTheWindowKeyAndResets) {
    SetSettings({{"video.window", "true"}});
    menu->Show();
    // video.window true means windowed, so the full-screen box starts unticked.
    EXPECT_EQ(Checked("fullscreen"), "false");
    // Ticking writes video.window false and costs exactly one reset into a full-screen mode.
    EXPECT_EQ(Resets([&] { Control("fullscreen")->properties.SetProperty("checked", "true"); }), 1);
    EXPECT_EQ(Setting("video.window"), "false");
    EXPECT_FALSE(graphics->GetCurrentMode().windowed);
    EXPECT_EQ(Resets([&] { Click("fullscreen"); }), 0); // agrees already
    // Unticking goes back to windowed with one more reset.
    EXPECT_EQ(Resets([&] { Control("fullscreen")->properties.SetProperty("checked", "false"); }), 1);
    EXPECT_EQ(Setting("video.window"), "true");
}

TEST_F(OptionsMenuTest, CursorBoxesAreExclusive) {
    struct Case {
        const char* box;
        const char* value;
        const char *hardware, *system;
    } const cases[] = {
        {"hardware_cursor", "true", "true", "false"}, {"hardware_cursor", "false", "false", "false"},
        {"system_cursor", "true", "false", "true"},   {"hardware_cursor", "true", "true", "false"},
        {"system_cursor", "false", "true", "false"}, // agrees with the setting already: nothing written
    };
    // The settings start with the system cursor on. In every case the two cursor settings are
    // never both true afterwards.
    SetSettings({{"hardware_cursor", "false"}, {"system_cursor", "true"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + "=" + c.value);
        // The box's state is set before the click, so the click handler acts on the new tick.
        Control(c.box)->properties.SetProperty("checked", c.value);
        Click(c.box);
        EXPECT_EQ(Setting("hardware_cursor"), c.hardware);
        EXPECT_EQ(Setting("system_cursor"), c.system);
        // The boxes on screen show the settings: ticking one unticks the other.
        EXPECT_EQ(Checked("hardware_cursor"), c.hardware);
        EXPECT_EQ(Checked("system_cursor"), c.system);
    }
}

TEST_F(OptionsMenuTest, VolumesStepClampAndRoundTripAsWholePercents) {
    // A stored 0.375 shows as cur 37, because the fraction is cut to a whole percent. Show then
    // writes it back as 0.370000.
    SetSettings({{"sound_volume", "0.375"}, {"music_volume", "0.5"}});
    menu->Show();
    EXPECT_EQ(Control("sound")->properties.GetProperty("cur"), "37");
    EXPECT_EQ(Setting("sound_volume"), "0.370000");
    EXPECT_EQ(Control("music")->properties.GetProperty("cur"), "50");
    EXPECT_EQ(Setting("music_volume"), "0.500000");

    // The buttons step by 10 and clamp. 80 with five plus presses stops at 100, 5 with one minus
    // stops at 0, and 37 with one plus gives 47. Each volume is stored as cur / 100 with six
    // decimals.
    struct Case {
        const char* slider;
        const char* start;
        const char* button;
        int presses;
        const char *cur, *volume;
    } const cases[] = {
        {"sound", "80", "plus", 5, "100", "1.000000"},
        {"music", "5", "minus", 1, "0", "0.000000"},
        {"music", "37", "plus", 1, "47", "0.470000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slider) + "/" + c.button);
        cGameObject* slider = Control(c.slider);
        slider->properties.SetProperty("cur", c.start);
        for (int i = 0; i < c.presses; ++i)
            slider->node.FindChild(c.button)->FireEvent("on_click");
        EXPECT_EQ(slider->properties.GetProperty("cur"), c.cur);
        // The volume key is the slider's name followed by "_volume".
        EXPECT_EQ(Setting(std::string(c.slider) == "sound" ? "sound_volume" : "music_volume"), c.volume);
    }
}

TEST_F(OptionsMenuTest, EventsAndClose) {
    Counter help, back, closed;
    // The menu raises three events, and each is tied to its own counter.
    menu->SetEventHandler("help", MakeDelegate(&help, &Counter::Hit));
    menu->SetEventHandler("back_to_mmenu", MakeDelegate(&back, &Counter::Hit));
    menu->SetEventHandler("close", MakeDelegate(&closed, &Counter::Hit));
    menu->Show();
    scene->Update(0.1f);
    Click("help");
    Click("to_main_menu");
    EXPECT_EQ(help.count, 1);
    EXPECT_EQ(back.count, 1);
    // help and to_main_menu raise their events but leave the menu open and working.
    EXPECT_EQ(menu->GetState(), cGameForm::kWorking);
    Click("close");
    EXPECT_EQ(closed.count, 1);
    // close raises its event, starts the disappear state and removes the menu from the modal top.
    EXPECT_EQ(menu->GetState(), cGameForm::kDisappear);
    EXPECT_EQ(scene->GetModalTop(), nullptr);
}

// A square of 30 units around the origin, as a check box's pick shape.
class SquareShape : public cCollisionShape {
public:
    // The box is flat at z 0, so a ray along z hits it when |x| and |y| are at most 15.
    cBoundingBox GetBounds() const override {
        cBoundingBox box;
        box.min = {-15, -15, 0};
        box.max = {15, 15, 0};
        return box;
    }
    bool IntersectsSegment(const cRay& ray) const override { return GetBounds().IntersectsSegment(ray); }
    // The point is the origin moved along the direction by the box's distance. It is computed
    // whether or not the ray hits.
    bool IntersectRay(const cRay& ray, cVector3& point) const override {
        float distance = 0;
        const bool hit = GetBounds().IntersectRay(ray, distance);
        point = ray.origin + ray.direction * distance;
        return hit;
    }
};

// A desktop of 800 x 600: full screen is locked on, and a press on its box explains why.
class SmallDesktopOptionsTest : public OptionsMenuTest {
protected:
    // 800 x 600 is the desktop size that locks full screen on.
    int DesktopWidth() const override { return 800; }
    int DesktopHeight() const override { return 600; }
};

TEST_F(SmallDesktopOptionsTest, FullScreenIsLockedAndAPressOnItExplains) {
    SetSettings({{"video.window", "true"}});
    // The message boxes are made first, so the explanation has a box to open.
    MakeMessageBoxes();
    menu->Show();
    cGameObject* fullscreen = Control("fullscreen");
    // The box is disabled but shown ticked, because full screen cannot be turned off here.
    EXPECT_FALSE(fullscreen->IsEnabled());
    EXPECT_EQ(Checked("fullscreen"), "true");
    SquareShape square;
    // Gives the disabled box a pick shape. The shape is local, so it is removed again before the
    // test ends.
    fullscreen->transform.collision.ResetToCustomShape(&square);
    // const_cast lets the test write the mouse record directly to fake button states.
    cButtonStates& mouse = const_cast<cButtonStates&>(cInputManager::Instance()->GetRecord(cInputManager::kMouse));
    struct Case {
        const char* name;
        float x;
        uint8_t previous;
        bool opens;
    } const cases[] = {
        {"held, not fresh", 0, 0x80, false}, {"fresh press beside", 40, 0, false}, {"fresh press", 0, 0, true}};
    // A previous value equal to current counts as a held button and does nothing. A fresh press at
    // x 40 misses the square, and a fresh press at x 0 opens the OK box.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ray starts at z -100 and runs 1000 along +z, so it crosses the square's plane at z
        // 0.
        scene->pickRay = {{c.x, 0, -100}, {0, 0, 1000}};
        mouse.previous[0] = c.previous;
        mouse.current[0] = 0x80;
        // OnInput returns false in every case, including the one that opens the box.
        EXPECT_FALSE(menu->OnInput());
        EXPECT_EQ(g_messageBoxOk->IsActive(), c.opens);
    }
    // Clears the faked buttons and the custom shape, so later tests see no press and no pointer to
    // the local square remains.
    mouse.current[0] = mouse.previous[0] = 0;
    fullscreen->transform.collision.ResetToCustomShape(nullptr);
}

} // namespace
