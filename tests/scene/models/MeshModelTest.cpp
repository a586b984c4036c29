// The mesh model: deferred loads and the replay of requests made meanwhile, the blend and filter properties, the
// "geometry" and "clear_z" object types.
#include "ModelFixture.h"

#include "graphics/mesh/cMeshAnimator.h"
#include "scene/objects/cGameClearZ.h"
#include "scene/objects/cGameGeometry.h"

namespace scenetest {
namespace {

using MeshModelTest = ModelTest;

// With loadModelsNow false, requests wait for the load. The later clip wins if the mesh has it,
// and an unknown clip leaves the earlier one playing.
TEST_F(MeshModelTest, DeferredLoadPlaysTheLatestClipTheMeshHas) {
    struct Case {
        const char* first;
        const char* second;
        const char* expected;
    };
    // The second case expects "grow", because "nope" is not among the mesh's clips when the
    // requests are replayed.
    for (const Case& c : {Case{"grow", "cycle", "cycle"}, Case{"grow", "nope", "grow"}}) {
        scene->loadModelsNow = false;
        cGameGeometry object("g", &scene->root);
        object.meshModel.SetModelName("hit_scene.morph");
        object.meshModel.PlayAnimation(c.first);
        object.meshModel.PlayAnimation(c.second);
        // Until the pending model is applied, the instance holds no mesh.
        EXPECT_TRUE(object.meshModel.IsLoadPending());
        EXPECT_EQ(object.meshModel.GetMeshInstance()->GetMesh(), nullptr);

        // ApplyPendingModel loads the mesh and replays the queued requests.
        object.ApplyPendingModel();
        EXPECT_FALSE(object.meshModel.IsLoadPending());
        EXPECT_EQ(object.meshModel.GetCurrentName(), c.expected) << c.second;
        EXPECT_TRUE(object.meshModel.IsPlaying());
        // The bounds follow the loaded mesh.
        EXPECT_EQ(object.transform.localBox.max.y, object.meshModel.GetMeshInstance()->GetMesh()->box.max.y);
    }
}

TEST_F(MeshModelTest, StopAndPositionAreReplayedButResumeTimeAndDirectionAreLost) {
    scene->loadModelsNow = false;
    cGameGeometry object("g", &scene->root);
    cMeshModel& model = object.meshModel;
    model.SetModelName("test_scene.morph");
    // The queued requests are: grow lasting 4, no loop, play, stop, position 0.5, resume, time 3.5
    // and backward.
    model.SetParameter("grow", 4.0f);
    model.SetAnimationLoop("grow", false);
    model.PlayAnimation("grow");
    model.StopAnimation();
    model.SetPosition(0.5f);
    model.ResumeAnimation();
    model.SetTime(3.5f);
    model.SetForward(false);

    // The first draw loads at the latest.
    model.Draw();
    // After the draw the clip is stopped, so the resume was lost. Time is 2, which is position 0.5
    // of length 4, so the 3.5 was lost. The loop flag is kept, and the direction is forward again.
    ASSERT_FALSE(model.IsLoadPending());
    EXPECT_TRUE(model.IsCurrent("grow"));
    EXPECT_FALSE(model.IsPlaying());
    EXPECT_FLOAT_EQ(model.GetLength(), 4.0f);
    EXPECT_FLOAT_EQ(model.GetTime(), 2.0f);
    EXPECT_FALSE(model.IsLooped());
    EXPECT_TRUE(model.IsForward());
}

TEST_F(MeshModelTest, ImmediateLoadActsAtOnce) {
    cGameGeometry object("g", &scene->root);
    // Without deferral, setting the model property loads the mesh at once, so nothing is pending.
    object.properties.map.SetText("model", "test_scene.morph");
    cMeshModel& model = object.meshModel;
    EXPECT_FALSE(model.IsLoadPending());
    model.PlayAnimation("grow");
    EXPECT_TRUE(model.IsPlayingNamed("grow"));
    // Update advances the clip's time by the elapsed 0.5.
    model.Update(0.5f);
    EXPECT_FLOAT_EQ(model.GetTime(), 0.5f);
    model.StopAnimation();
    EXPECT_FALSE(model.IsPlaying());
    EXPECT_TRUE(model.IsCurrent("grow"));

    // A name that resolves to nothing leaves no mesh, the empty box and inert requests.
    model.SetModelName("test_scene.missing");
    EXPECT_EQ(model.GetMeshInstance()->GetMesh(), nullptr);
    EXPECT_GT(object.transform.localBox.min.x, object.transform.localBox.max.x);
    model.PlayAnimation("grow");
    EXPECT_FALSE(model.IsPlaying());
    EXPECT_EQ(model.GetCurrentName(), "");
}

TEST_F(MeshModelTest, FilterNamesAreExact) {
    cGameGeometry object("g", &scene->root);
    object.properties.map.SetText("model", "test_scene.quad");
    const std::vector<cMeshPart>& parts = object.meshModel.GetMeshInstance()->GetParts();
    ASSERT_FALSE(parts.empty());
    struct Case {
        const char* text;
        int filter;
    };
    // Only exact lowercase words map to a filter: "linear" and "true" give 1 and "anisotropic"
    // gives 2. "Linear", "1" and "" give 0. The first part's first sampler holds the same value.
    for (const Case& c :
         {Case{"linear", 1}, Case{"Linear", 0}, Case{"true", 1}, Case{"anisotropic", 2}, Case{"1", 0}, Case{"", 0}}) {
        object.properties.map.SetText("filter", c.text);
        EXPECT_EQ(object.meshModel.filter, c.filter) << c.text;
        EXPECT_EQ(parts[0].GetMaterial()->GetLayers()[0].GetSampler()->filter, c.filter) << c.text;
    }
}

TEST_F(MeshModelTest, BlendModeFollowsAlphaBlendAndIntensive) {
    cGameGeometry object("g", &scene->root);
    object.properties.map.SetText("model", "test_scene.quad");
    cPropertyMap& map = object.properties.map;
    auto partMode = [&] { return object.meshModel.GetMeshInstance()->GetParts()[0].GetMaterial()->GetBlendMode(); };

    // The default is blending on, with inverse source alpha as the destination factor.
    EXPECT_TRUE(partMode()->enable);
    EXPECT_EQ(partMode()->destBlend, D3DBLEND_INVSRCALPHA);
    // intensive switches to source alpha added onto the target, with ONE as the destination.
    map.SetText("intensive", "true");
    EXPECT_TRUE(partMode()->enable);
    EXPECT_EQ(partMode()->srcBlend, D3DBLEND_SRCALPHA);
    EXPECT_EQ(partMode()->destBlend, D3DBLEND_ONE);
    // alpha_blend false turns blending off. The part's blend mode is the same object as the
    // model's blendMode.
    map.SetText("alpha_blend", "false");
    EXPECT_FALSE(partMode()->enable);
    EXPECT_EQ(partMode(), object.meshModel.blendMode);
}

TEST_F(MeshModelTest, CompiledGeometryLoadsItsMeshAndItsCollision) {
    // Build compiles the markup into objects under a returned root.
    cGameObject* root = Build("<geometry name=\"g\" model=\"test_scene.quad\" filter=\"linear\"/>");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->node.children.size(), 1u);
    cGameObject* object = root->node.children[0];
    EXPECT_STREQ(object->GetTypeName(), "geometry");
    ASSERT_NE(object->GetModel(), nullptr);
    ASSERT_NE(object->GetModel()->GetMeshInstance()->GetMesh(), nullptr);
    // The "linear" attribute reaches the model as filter 1.
    EXPECT_EQ(static_cast<cMeshModel*>(object->GetModel())->filter, 1);
    // The model's mesh is the pick shape.
    EXPECT_TRUE(object->transform.collision.IntersectRay({{0, 0, -5}, {0, 0, 10}}));
    EXPECT_FALSE(object->transform.collision.IntersectRay({{3, 0, -5}, {0, 0, 10}}));
}

// Draw order of three geometry objects and a depth clear, read from the device's calls.
TEST_F(MeshModelTest, ClearZClearsDepthBetweenTheLayers) {
    // Drawing follows the sort values, not document order: low 5, mid 9, the clear at 10, then
    // high 15. That gives two draws, the depth clear and one draw.
    cGameObject* root = Build("<geometry name=\"low\" model=\"test_scene.quad\" sort=\"5\"/>"
                              "<geometry name=\"high\" model=\"test_scene.quad\" sort=\"15\"/>"
                              "<clear_z name=\"z\" sort=\"10\"/>"
                              "<geometry name=\"mid\" model=\"test_scene.quad\" sort=\"9\"/>");
    ASSERT_NE(root, nullptr);
    scene->Update(0.0f);
    graphics_->BeginFrame();
    // The device's calls are recorded during the render, between the frame's begin and end.
    const auto calls = Record([&] { scene->Render(); });
    graphics_->EndFrame();
    std::vector<std::string> order;
    // A Clear whose flags, its second argument, include the z-buffer but not the target counts as
    // clear_z. Any other Clear counts as a plain clear, and none is expected.
    for (const auto& call : calls)
        if (call.name == "DrawIndexedPrimitive")
            order.push_back("draw");
        else if (call.name == "Clear")
            order.push_back(call.args.size() > 1 && (int(call.args[1]) & D3DCLEAR_ZBUFFER) &&
                                    !(int(call.args[1]) & D3DCLEAR_TARGET)
                                ? "clear_z"
                                : "clear");
    EXPECT_EQ(order, (std::vector<std::string>{"draw", "draw", "clear_z", "draw"}));
    // In document order the clear_z object is the third child, and its box is empty, with min
    // above max.
    EXPECT_STREQ(root->node.children[2]->GetTypeName(), "clear_z");
    EXPECT_GT(root->node.children[2]->transform.localBox.min.x, root->node.children[2]->transform.localBox.max.x);
}

} // namespace
} // namespace scenetest
