// The extended and screen cameras: binding the child "camera", the two ways of drawing, what a direct draw leaves
// behind, and a bound camera deleted under the screen camera.
#include "SceneFrameFixture.h"

#include "graphics/directx/cDirectXGraphics.h"
#include "scene/objects/cGameCameraEx.h"
#include "scene/objects/cGameCameraScreen.h"

#include <cmath>
#include <cstring>

namespace scenetest {
namespace {

// A screen camera over a square of 300 x 300 units at (700, 450), looking from 3 units in front of its own space
// at a quad with four coloured cells and a checker behind it larger than the view; a dim quad fills the screen
// behind.
std::string ScreenScene(bool useRt, const char* cameraType = "camera_ex") {
    return std::string(R"(<geometry name="bg" model="frame_scene.tile" local="500 0 0 0 380 0 0 0 1 512 384 0"
                                     color="1 0.3 0.3 0.3"/>
                          <camera_screen name="screen" model="frame_scene.tile" sort="1" use_rt=")") +
           (useRt ? "1" : "0") + R"(" local="150 0 0 0 150 0 0 0 1 700 450 0">
                              <)" +
           cameraType + R"( name="camera" local="1 0 0 0 1 0 0 0 1 0 0 -3"/>
                              <geometry name="near" model="frame_scene.tile_flip"
                                        local="1 0 0 0 1 0 0 0 1 -0.5 0 0" sort="1"/>
                              <geometry name="far" model="frame_scene.tile" local="8 0 0 0 8 0 0 0 1 1 1 2"/>
                          </camera_screen>)";
}

class CameraScreenTest : public SceneFrameTest {
protected:
    cGameCameraScreen* BuildScreen(bool useRt, const char* cameraType = "camera_ex") {
        cGameObject* root = Build(ScreenScene(useRt, cameraType));
        return root ? static_cast<cGameCameraScreen*>(root->node.FindChild("screen")) : nullptr;
    }
};

TEST_F(CameraScreenTest, BindsOnlyAnExtendedCameraNamedCamera) {
    cGameCameraScreen* screen = BuildScreen(true);
    ASSERT_NE(screen, nullptr);
    auto* camera = static_cast<cGameCameraEx*>(screen->node.FindChild("camera"));
    EXPECT_EQ(screen->boundCamera, camera);
    EXPECT_FALSE(camera->pickRay);
    EXPECT_TRUE(camera->useWorldMatrix);
    // The camera moved in front of its siblings.
    EXPECT_EQ(screen->node.children.front(), camera);

    cGameCameraScreen* plain = BuildScreen(true, "camera");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->boundCamera, nullptr);
    EXPECT_TRUE(static_cast<cGameCamera*>(plain->node.FindChild("camera"))->pickRay);
}

TEST_F(CameraScreenTest, GoldenBothModes) {
    for (bool useRt : {true, false}) {
        cGameCameraScreen* screen = BuildScreen(useRt);
        ASSERT_NE(screen, nullptr);
        RenderFrame();
        ExpectSceneGolden(useRt ? "scene_camera_screen_rt" : "scene_camera_screen_direct", RenderFrame());
        delete screen->GetParent();
    }
}

TEST_F(CameraScreenTest, DirectDrawLeavesTheBoundCameraAsItWas) {
    cGameCameraScreen* screen = BuildScreen(false);
    ASSERT_NE(screen, nullptr);
    cGameCameraEx* camera = screen->boundCamera;
    ASSERT_NE(camera, nullptr);
    RenderFrame();
    const cCameraState before = camera->camera.state;
    // Partly off screen: the scissor rectangle is clamped while the projection keeps the whole box.
    cMatrix placement;
    placement.InitScaleTranslation({1000, 450, 0}, {150, 150, 150});
    screen->transform.SetLocalMatrix(placement);
    scene->Update(0.0f);
    std::vector<RECT> scissors;
    graphics_->BeginFrame();
    const auto calls = Record([&] { scene->Render(); });
    graphics_->EndFrame();
    for (const auto& call : calls)
        if (call.name == "SetScissorRect" && call.args.size() == 4)
            scissors.push_back({LONG(call.args[0]), LONG(call.args[1]), LONG(call.args[2]), LONG(call.args[3])});
    ASSERT_FALSE(scissors.empty());
    // 850 of 1024 logical units (less the camera's half-unit offset) on a 512-pixel viewport, truncated.
    EXPECT_EQ(scissors.back().left, 424);
    EXPECT_EQ(scissors.back().right, kWidth);
    EXPECT_NEAR(camera->projectionAdjust.m[0][0], 1.0f, 1e-6);
    EXPECT_EQ(std::memcmp(&camera->camera.state.view, &before.view, sizeof before.view), 0);
    EXPECT_EQ(std::memcmp(&camera->camera.state.projection, &before.projection, sizeof before.projection), 0);
    EXPECT_FALSE(camera->camera.state.scissorEnabled);
    EXPECT_FALSE(graphics_->IsScissorTestEnabled());
}

TEST_F(CameraScreenTest, DeletedCameraIsDroppedAndTheSubtreeDrawsWithTheCurrentCamera) {
    for (bool useRt : {true, false}) {
        cGameCameraScreen* screen = BuildScreen(useRt);
        ASSERT_NE(screen, nullptr);
        RenderFrame();
        delete screen->node.FindChild("camera");
        RenderFrame();
        EXPECT_EQ(screen->boundCamera, nullptr);
        // Moved elsewhere in the tree, a camera is no longer the screen's either.
        delete screen->GetParent();
    }
    cGameCameraScreen* screen = BuildScreen(true);
    screen->node.FindChild("camera")->node.SetParent(&scene->root, false);
    RenderFrame();
    EXPECT_EQ(screen->boundCamera, nullptr);
}

TEST_F(CameraScreenTest, EmptyBoxKeepsTheProjection) {
    cGameCameraScreen* screen = BuildScreen(true);
    ASSERT_NE(screen, nullptr);
    RenderFrame();
    cGameCameraEx* camera = screen->boundCamera;
    const float aspect = camera->aspect;
    for (bool useRt : {true, false}) {
        screen->useRt = useRt;
        screen->transform.localBox = cBoundingBox();
        screen->transform.localBox.min = {-1, 0, 0};
        screen->transform.localBox.max = {1, 0, 0};
        screen->transform.boundsDirty = true;
        RenderFrame();
        EXPECT_EQ(camera->aspect, aspect);
        EXPECT_TRUE(std::isfinite(camera->camera.state.projection.m[0][0]));
    }
}

} // namespace
} // namespace scenetest
