// The clip rectangle: its subtree is collected with a camera of its own that copies the current camera and clips
// to the rectangle's world box.
#include "ControlFixture.h"

#include "scene/controls/cGameClipRect.h"

using namespace scenetest;

namespace {

class ClipRectTest : public ControlTest {};

TEST_F(ClipRectTest, SubtreeIsCollectedWithTheClipCamera) {
    auto* clip = new cGameClipRect("clip", &scene->root);
    ASSERT_NE(clip->clipCamera, nullptr);
    EXPECT_EQ(clip->clipCamera->name, "clip");
    EXPECT_EQ(clip->clipCamera->GetParent(), clip);
    clip->transform.localBox = FlatBox(10, 20, 110, 70);
    cMatrix at;
    at.InitTranslation({100, 0, 5});
    clip->transform.SetLocalMatrix(at);
    auto* inside = new ModelObject("inside", clip);
    scene->RefreshObject(clip);

    cCamera outer;
    outer.state.depthTest = false;
    cCamera* context = &outer;
    cDrawQueue queue;
    clip->CollectDrawItems(queue, &context);
    EXPECT_EQ(context, &outer) << "the context is restored";
    cCamera* clipCamera = &clip->clipCamera->camera;
    // The rectangle (which draws nothing) and its child; the camera has no model.
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].object, clip);
    EXPECT_EQ(queue[1].object, inside);
    EXPECT_EQ(queue[0].camera, clipCamera);
    EXPECT_EQ(queue[1].camera, clipCamera);
    const cCameraState& state = clipCamera->state;
    EXPECT_FALSE(state.depthTest) << "copied from the context camera";
    EXPECT_TRUE(state.scissorEnabled && state.scissorFromBox);
    auto xyz = [](const cVector3& v) { return std::vector<float>{v.x, v.y, v.z}; };
    EXPECT_EQ(xyz(state.scissorBox.min), (std::vector<float>{110, 20, 0}));
    EXPECT_EQ(xyz(state.scissorBox.max), (std::vector<float>{210, 70, 1}));

    // Deleting the rectangle deletes its camera as a child.
    delete clip;
    EXPECT_TRUE(scene->root.node.FindChild("clip") == nullptr);
}

} // namespace
