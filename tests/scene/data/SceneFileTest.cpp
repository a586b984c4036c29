// A scene built the way the game builds one: a declared scene resource compiled on first reference, its root node
// created under the default camera.
#include "SceneObjectFixture.h"
#include "cTempFolder.h"

#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"
#include "scene/data/cSceneResource.h"
#include "scene/objects/cGameCamera.h"

#include <filesystem>

using namespace scenetest;

namespace {

using ::testing::ElementsAre;

// Copies objects.resource into a "data" folder inside a temporary folder and adds that folder as a
// resource source, so scenes declared there compile on first reference.
class SceneFileTest : public SceneGraphTest {
protected:
    void SetUp() override {
        SceneGraphTest::SetUp();
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::copy_file(std::string(KARVEL_TEST_DIR) + "/data/objects.resource",
                                   root_ / "data" / "objects.resource");
        cResourceManager::Instance()->AddSource("data");
    }
    void TearDown() override {
        // The handle is released before the singletons are destroyed, so the resource it refers to
        // still exists when it lets go.
        handle_.Release();
        cSingleton::DestroyAll();
        SceneGraphTest::TearDown();
    }

    cResourceHandle handle_;
    // Sources are named from the current folder.
    cTempFolder folder_{"karvel_objects_", true};
    const std::filesystem::path root_ = folder_.Path();
};

TEST_F(SceneFileTest, DeclaredSceneBuildsUnderTheDefaultCamera) {
    AssignSceneByName(handle_, "menu_scene");
    auto* resource = handle_.GetAs<cSceneResource>();
    ASSERT_NE(resource, nullptr);
    // Shaders are turned off before creation, so IsCreated(false) decides which nodes are built.
    // The "effects" node is expected to be left out.
    g_shadersEnabled = false;
    cGameObject* menu = scene->CreateFromNode(resource->GetRoot(), scene->defaultCamera);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->name, "menu_scene");
    EXPECT_EQ(menu->node.parent, scene->defaultCamera);

    cGameObject* panel = menu->node.FindByPath("panel");
    ASSERT_NE(panel, nullptr);
    std::vector<cGameObject*> entries;
    // Collects the panel's children whose "kind" property is "entry"; the declared panel has three
    // of them.
    panel->node.FindChildrenByProperty(entries, "kind", "entry");
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_NE(panel->node.FindChild("plain"), nullptr);
    EXPECT_EQ(panel->node.FindChild("effects"), nullptr);
    auto* camera = static_cast<cGameCamera*>(menu->node.FindChild("menu_camera"));
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fov, 0.8f);

    // One scene update computes world matrices. Row 3 of the matrix holds the translation, so
    // [3][1] is item3's world y.
    scene->Update(0.0f);
    EXPECT_FLOAT_EQ(menu->node.FindByPath("panel/item3")->transform.worldMatrix.m[3][1], 424.0f);
    EXPECT_FALSE(menu->node.FindByPath("panel/item3")->properties.visibleInTree);
}

} // namespace
