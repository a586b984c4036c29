// A control panel scene of every control type on the demo data's shell meshes, drawn through the scene graph with
// one button pressed and one focus-group child focused, compared with a golden frame.
#include "ControlFixture.h"
#include "GoldenFrame.h"
#include "GraphicsFixture.h"

#include "graphics/resource/cResourceGScene.h"
#include "graphics/resource/cResourceTexture.h"
#include "graphics/text/cGraphicsTextBase.h"
#include "graphics/text/cResourceFont.h"
#include "platform/d3d9/DeviceSeams.h"
#include "scene/controls/cGameButton.h"
#include "scene/controls/cGameFocusGroup.h"

using namespace scenetest;

namespace {

// Root of the demo data. Its "data" and "localization" folders become resource sources in SetUp.
const std::string kDemo = KARVEL_DEMO_DIR;

// A half-size device over the game's 1024 x 768 screen, the demo folders as sources, the main font and the
// screen camera on the scene's default camera.
class PanelScene : public gfxtest::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        graphics = Create(Windowed(512, 384));
        // Resource types are registered before the sources are added, so the demo's textures,
        // fonts and meshes can be resolved.
        RegisterTextureResources();
        RegisterFontResources();
        RegisterGSceneResources();
        cResourceManager* manager = cResourceManager::Instance();
        manager->AddSource(kDemo + "/data");
        manager->AddSource(kDemo + "/localization");
        // The text controls in kPanel ask for font_id 0, the id given to "font_main" here.
        ASSERT_EQ(cGraphicsTextBase::Instance()->AddFont(0, "font_main"), 0);
        scene = cSceneManager::Instance();
        // The scene manager is created after the device, and its default camera gets the screen
        // camera so that kPanel's screen units map onto the back buffer.
        ApplyScreenCamera(scene->defaultCamera->camera, graphics);
    }

    cDirectXGraphics* graphics = nullptr;
    cSceneManager* scene = nullptr;
};

class ControlPanelTest : public ControlTestOn<PanelScene> {};

// Screen units, y up. The focus group's children cut their looks from the clip library.
const char* const kPanel = R"(
<button name="ok" model="ui.btn_ok" local="1 0 0 0 1 0 0 0 1 180 640 0"/>
<button name="cancel" model="ui.btn_cancel" local="1 0 0 0 1 0 0 0 1 360 640 0"/>
<button name="delete" model="ui.btn_delete" enable="0" local="1 0 0 0 1 0 0 0 1 540 640 0"/>
<anim_button name="help" model="ui.btn_help" local="1 0 0 0 1 0 0 0 1 720 640 0"/>
<flash name="star" model="ui.btn_plus" visible_time="1" local="1 0 0 0 1 0 0 0 1 880 640 0"/>
<checkbox name="music" model="ui.checkbox" checked="true" local="1 0 0 0 1 0 0 0 1 160 540 0"/>
<checkbox name="sound" model="ui.checkbox" local="1 0 0 0 1 0 0 0 1 240 540 0"/>
<object name="slots" local="1 0 0 0 1 0 0 0 1 0 0 0">
	<radio name="slot1" model="ui.user_slot" checked="true" local="1 0 0 0 1 0 0 0 1 420 540 0"/>
	<radio name="slot2" model="ui.user_slot" local="1 0 0 0 1 0 0 0 1 700 540 0"/>
</object>
<slider name="volume" local="1 0 0 0 1 0 0 0 1 300 440 0">
	<geometry name="track" model="ui.slider_track" object="tracker"/>
	<geometry name="thumb" model="ui.slider_thumb" object="button" local="1 0 0 0 1 0 0 0 1 -140 0 -1"/>
</slider>
<geometry name="field" model="ui.edit_field" local="1 0 0 0 1 0 0 0 1 720 440 0"/>
<editbox name="name" model="ui.edit_field" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 720 440 -1"/>
<button_text name="options" model="ui.btn_ok" font_id="0" alignment="cc" text="Options" local="1 0 0 0 1 0 0 0 1 180 330 0"/>
<object name="levels" local="1 0 0 0 1 0 0 0 1 0 0 0">
	<menu_item name="easy" model="ui.btn_ok" font_id="0" alignment="cc" text="Easy" local="1 0 0 0 1 0 0 0 1 400 330 -1">
		<geometry name="selection" model="ui.panel_dark" local="0.5 0 0 0 0.6 0 0 0 1 0 0 1"/>
	</menu_item>
	<menu_item name="hard" model="ui.btn_ok" font_id="0" alignment="cc" text="Hard" checked="true" local="1 0 0 0 1 0 0 0 1 560 330 -1">
		<geometry name="selection" model="ui.panel_dark" local="0.5 0 0 0 0.6 0 0 0 1 0 0 1"/>
	</menu_item>
</object>
<clip_rect name="clip" model="ui.panel_dark" local="1 0 0 0 1 0 0 0 1 820 330 0">
	<geometry name="wide" model="ui.btn_start" local="1 0 0 0 1 0 0 0 1 90 0 -1"/>
</clip_rect>
<focus_group name="choice" focus="no" local="1 0 0 0 1 0 0 0 1 0 0 0">
	<button name="yes" model="ui.btn_yes" motion="anim.std" local="1 0 0 0 1 0 0 0 1 380 180 0">
		<add_motion name="normal" first="80" last="90" length="0.1"/>
		<add_motion name="focused" first="20" last="25" length="0.25"/>
	</button>
	<button name="no" model="ui.btn_no" motion="anim.std" local="1 0 0 0 1 0 0 0 1 640 180 0">
		<add_motion name="normal" first="80" last="90" length="0.1"/>
		<add_motion name="focused" first="20" last="25" length="0.25"/>
	</button>
</focus_group>
)";

TEST_F(ControlPanelTest, GoldenFrame) {
    // kPanel is wrapped in the same "resource" element shape that SceneGraphTest::Compile builds.
    // The compiled data stays in scope until the end of the test.
    auto data = CompileText(std::string("<resource name=\"panel\" type=\"scene_resource\">") + kPanel + "</resource>");
    ASSERT_TRUE(data);
    cGameObject* panel = scene->CreateFromNode(data->GetRoot(), &scene->root);
    ASSERT_NE(panel, nullptr);
    cGameObject* ok = panel->node.FindChild("ok");
    ASSERT_NE(ok, nullptr);
    // The thumb is a geometry child with object="button"; the test needs a model on it before
    // going on.
    ASSERT_NE(panel->node.FindByPath("volume/thumb")->GetModel(), nullptr);
    // The slider value and the edit box text are set through properties before drawing.
    panel->node.FindChild("volume")->properties.map.SetText("cur", "60");
    panel->node.FindChild("name")->properties.map.SetText("text", "Ada");
    // The static_cast relies on kPanel declaring "choice" as a focus_group.
    auto* group = static_cast<cGameFocusGroup*>(panel->node.FindChild("choice"));
    ASSERT_NE(group->GetFocused(), nullptr);
    // The group's focus attribute, "no", matches the name of the child expected to be focused
    // right after building.
    EXPECT_EQ(group->GetFocused()->name, "no");

    // The pointer presses "ok"; time runs on until the focus look has grown and the edit box shows its cursor;
    // the flash is asked to show.
    Frame(180, 640, true);
    EXPECT_TRUE(static_cast<cGameButton*>(ok)->pushed);
    panel->node.FindChild("star")->properties.map.SetText("show_model", "1");
    // A single update of 0.3 s is longer than the 0.25 s "focused" motion of the focus-group
    // buttons.
    scene->Update(0.3f);

    graphics->BeginFrame();
    // Drawn over an opaque clear colour; the back buffer is read before EndFrame presents it.
    graphics->ClearTarget(0xFF202830u);
    scene->Render();
    plat::Image frame;
    ASSERT_TRUE(plat::ReadBackBuffer(g_device, frame));
    graphics->EndFrame();
    // The panel is deleted before the comparison; the image has already been read into frame.
    delete panel;
    testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", "control_panel", frame);
}

} // namespace
