// The target object and its mesh batch: one draw call for the meshes of its texture, the others queued, and the
// rewrite of only what changed (place in the list, matrix, colour), including items switching in and out.
#include "SceneFrameFixture.h"

#include "scene/models/cObjectModel.h"
#include "scene/objects/cGameTargetObject.h"

#include <cstring>
#include <functional>

namespace scenetest {
namespace {

constexpr uint8_t kSentinel = 0xA5;

class MeshBatchTest : public SceneFrameTest {
protected:
    // A target object over "tex_a" with three tiles of that texture and a tile of "tex_flip" in the middle.
    cGameTargetObject* BuildTarget() {
        cGameObject* root = Build(R"(
            <target_object name="t" texture="tex_a" local="2 0 0 0 2 0 0 0 1 100 50 0">
                <geometry name="a" model="frame_scene.tile" local="40 0 0 0 40 0 0 0 1 60 160 0"/>
                <geometry name="b" model="frame_scene.tile" local="50 0 0 0 30 0 0 0 1 180 160 0"/>
                <geometry name="flip" model="frame_scene.tile_flip" local="40 0 0 0 40 0 0 0 1 60 60 0"/>
                <geometry name="c" model="frame_scene.tile" local="30 0 0 0 30 0 0 0 1 300 100 0"/>
            </target_object>)");
        return root ? static_cast<cGameTargetObject*>(root->node.FindChild("t")) : nullptr;
    }

    // Every batched vertex overwritten with a mark, so the next rebuild shows which meshes it wrote.
    void Mark(cGameTargetObject* target) {
        std::memset(target->batch.vertexData.data(), kSentinel,
                    size_t(target->batch.vertexCount) * size_t(target->batch.vertexBuffer.GetStride()));
    }
    // For each batched mesh of four vertices in list order, whether the last rebuild wrote it.
    std::vector<bool> Rewritten(cGameTargetObject* target) {
        std::vector<bool> out;
        const size_t bytes = 4 * size_t(target->batch.vertexBuffer.GetStride());
        for (uint32_t first = 0; first < target->batch.vertexCount; first += 4) {
            const uint8_t* p = target->batch.vertexData.data() + first * size_t(target->batch.vertexBuffer.GetStride());
            bool written = false;
            for (size_t k = 0; k < bytes; ++k)
                written = written || p[k] != kSentinel;
            out.push_back(written);
        }
        return out;
    }
    // Renders a frame and counts the draw calls.
    int DrawCalls() {
        scene->Update(0.0f);
        graphics_->BeginFrame();
        const auto calls = Record([&] { scene->Render(); });
        graphics_->EndFrame();
        return Count(calls, "DrawIndexedPrimitive");
    }
};

TEST_F(MeshBatchTest, GoldenBatchInOneDrawCall) {
    cGameTargetObject* target = BuildTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->batch.vertexBuffer.GetFvf(), 322);
    EXPECT_EQ(target->batch.vertexBuffer.GetCapacity(), cMeshBatch::kCapacity);
    // The batch and the tile of the other texture.
    EXPECT_EQ(DrawCalls(), 2);
    EXPECT_EQ(target->batch.vertexCount, 12u);
    EXPECT_EQ(target->batch.indexCount, 18u);
    ExpectSceneGolden("scene_target_object", RenderFrame());
}

TEST_F(MeshBatchTest, RewritesOnlyWhatChanged) {
    cGameTargetObject* target = BuildTarget();
    ASSERT_NE(target, nullptr);
    cGameObject* a = target->node.FindChild("a");
    cGameObject* b = target->node.FindChild("b");
    cGameObject* c = target->node.FindChild("c");
    DrawCalls();
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<bool> rewritten;
    } steps[] = {
        {"nothing", [] {}, {false, false, false}},
        {"b moved",
         [&] {
             cMatrix m = b->transform.localMatrix;
             m.m[3][0] += 10;
             b->transform.SetLocalMatrix(m);
         },
         {false, true, false}},
        {"c recoloured",
         [&] {
             c->transform.SetLocalColour({0.5f, 1, 1, 1});
         },
         {false, false, true}},
        // Hidden, "a" leaves the list: the meshes behind it move forward and are written at their new places.
        {"a hidden", [&] { a->properties.active = false; }, {true, true}},
        {"a shown", [&] { a->properties.active = true; }, {true, true, true}},
        // Switching to another texture takes "b" out of the batch; staying out rewrites nothing; coming back
        // rewrites it and what follows.
        {"b unbatched", [&] { b->GetModel()->SetModelName("frame_scene.tile_flip"); }, {false, true}},
        {"b stays out", [] {}, {false, false}},
        {"b batched", [&] { b->GetModel()->SetModelName("frame_scene.tile"); }, {false, true, true}},
    };
    for (const Step& step : steps) {
        Mark(target);
        step.change();
        DrawCalls();
        EXPECT_EQ(Rewritten(target), step.rewritten) << step.what;
        // The index buffer holds what the batch draws.
        EXPECT_EQ(target->batch.indexBuffer.GetCount(), target->batch.indexCount) << step.what;
    }
}

TEST_F(MeshBatchTest, MeshesPastTheCapacityAreDrawnOnTheirOwn) {
    cGameTargetObject* target = BuildTarget();
    ASSERT_NE(target, nullptr);
    // Room for two tiles.
    target->batch.vertexData.resize(8 * size_t(target->batch.vertexBuffer.GetStride()));
    EXPECT_EQ(DrawCalls(), 3);
    EXPECT_EQ(target->batch.vertexCount, 8u);
    EXPECT_TRUE(Logged("Mesh batch full"));
}

TEST_F(MeshBatchTest, FullyTransparentOrHiddenMeshesAreLeftOut) {
    cGameTargetObject* target = BuildTarget();
    ASSERT_NE(target, nullptr);
    for (const char* name : {"a", "b", "flip"})
        target->node.FindChild(name)->transform.SetLocalColour({1, 1, 1, 0.0f});
    target->node.FindChild("c")->properties.active = false;
    EXPECT_EQ(DrawCalls(), 0);
    EXPECT_EQ(target->batch.indexCount, 0u);
}

} // namespace
} // namespace scenetest
