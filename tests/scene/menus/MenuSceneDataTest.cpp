// The demo data's menu scenes: every object path the menus look up is there, every mesh they name exists, and a
// close-up takes its frame and close button in through a subscene.
#include "MenuFixture.h"

#include "graphics/mesh/cGSceneData.h"
#include "scene/data/cSceneResource.h"

#include <functional>

using namespace menutest;

namespace {

// The device is created before the demo data is loaded.
class MenuSceneDataTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        CreateDevice(1920, 1080);
        UseDemoData();
    }
};

// Paths are relative to each scene's root, so FindNode is given the scene name, a slash and the
// path.
TEST_F(MenuSceneDataTest, ScenesHoldThePathsTheMenusUse) {
    const std::map<std::string, std::vector<std::string>> paths = {
        {"mainmenu",
         {"main_menu_back/start", "main_menu_back/options", "main_menu_back/quit", "main_menu_back/start_ce",
          "main_menu_back/credits", "main_menu_back/extra_content", "main_menu_back/strategy",
          "text_parent/text_profile_welcome", "text_parent/text_profile_select", "appstore"}},
        {"options",
         {"window_options/fullscreen", "window_options/low_quality", "window_options/hardware_cursor",
          "window_options/system_cursor", "window_options/sound/plus", "window_options/sound/minus",
          "window_options/music/plus", "window_options/music/minus", "window_options/help",
          "window_options/to_main_menu", "window_options/close"}},
        {"profile_menu",
         {"window_users/user_text_0", "window_users/user_text_4", "window_users/create", "window_users/rename",
          "window_users/delete", "window_users/ok"}},
        {"closeup_frame", {"close"}},
    };
    cResourceHandle ui;
    // The "ui" resource holds the meshes the menu scenes name.
    ui.Assign("ui");
    ASSERT_TRUE(ui);
    const cGSceneData* meshes = ui.GetAs<cResourceGScene>()->GetData();
    ASSERT_NE(meshes, nullptr);
    for (const auto& [name, wanted] : paths) {
        SCOPED_TRACE(name);
        cResourceHandle handle;
        handle.AssignScene(name);
        ASSERT_TRUE(handle);
        const auto* resource = handle.GetAs<cSceneResource>();
        ASSERT_NE(resource->GetData(), nullptr);
        for (const std::string& path : wanted)
            EXPECT_NE(resource->FindNode(name + "/" + path), nullptr) << path;
        const cSceneData& data = *resource->GetData();
        for (const cSceneNode& node : data.nodes) {
            // A model index of -1 means the node has no mesh.
            if (node.model == -1)
                continue;
            const std::string model = data.GetString(node.model);
            // rfind at position 0 is a prefix test. Each model must be "ui." followed by a mesh
            // name, and that name, without its first three characters, must be found in the ui
            // meshes.
            ASSERT_EQ(model.rfind("ui.", 0), 0u) << model;
            EXPECT_NE(meshes->FindMesh(model.substr(3)), nullptr) << model;
        }
    }
}

// The closeup scene holds only a subscene named frame that refers to the demo data's
// closeup_frame. Building it under the scene root makes that scene's close button and frame art
// reachable through "frame/".
TEST_F(MenuSceneDataTest, CloseUpFrameComesThroughASubscene) {
    UseScenes(
        R"(<resource name="closeup" type="scene_resource"><subscene name="frame" scene="closeup_frame"/></resource>)");
    cResourceHandle handle;
    handle.AssignScene("closeup");
    ASSERT_TRUE(handle);
    cGameObject* closeup = scene->CreateFromNode(handle.GetAs<cSceneResource>()->GetRoot(), &scene->root);
    ASSERT_NE(closeup, nullptr);
    EXPECT_NE(closeup->node.FindByPath("frame/close"), nullptr);
    EXPECT_NE(closeup->node.FindByPath("frame/frame_art"), nullptr);
}

} // namespace
