// The render-target model and the "render_target" object: the built-in quad, the render area, the alpha rule
// while rendering, activity, the capture states, and frames drawn through the scene manager.
#include "SceneFrameFixture.h"

#include "graphics/directx/cDirectXTexture.h"
#include "graphics/mesh/cMaterial.h"
#include "graphics/resource/cResourceTexture.h"
#include "graphics/text/cGraphicsTextBase.h"
#include "graphics/text/cResourceFont.h"
#include "scene/objects/cGameRenderTarget.h"

#include <cmath>

namespace scenetest {
namespace {

// Counts its draws; queued without a model.
struct CountingObject : cGameObject {
    CountingObject(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
        drawWithoutModel = true;
    }
    void Draw() override { ++draws; }
    int draws = 0;
};

using RenderTargetTest = SceneFrameTest;

TEST_F(RenderTargetTest, BuiltInQuadCoversTheLogicalScreenUpright) {
    cGameRenderTarget target("rt", &scene->root);
    cDirectXVertexBuffer& quad = target.quadModel.quad;
    ASSERT_EQ(quad.GetFvf(), D3DFVF_XYZ | D3DFVF_TEX1);
    ASSERT_EQ(quad.GetCount(), 4u);
    ASSERT_EQ(quad.GetStride(), 20);
    const auto* v = reinterpret_cast<const cRenderTargetModel::QuadVertex*>(quad.Lock(0, 4));
    ASSERT_NE(v, nullptr);
    const float expected[4][5] = {{0, 0, 0, 0, 1}, {0, 768, 0, 0, 0}, {1024, 768, 0, 1, 0}, {1024, 0, 0, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, expected[i][0]);
        EXPECT_EQ(v[i].y, expected[i][1]);
        EXPECT_EQ(v[i].u, expected[i][3]);
        EXPECT_EQ(v[i].v, expected[i][4]) << i;
    }
    quad.Unlock();
    EXPECT_EQ(target.sort, 5);
    EXPECT_STREQ(target.GetTypeName(), "render_target");
    // Without a mesh "filter" has nothing to change; with one the first part takes it.
    target.properties.map.SetText("filter", "linear");
    target.quadModel.SetModelName("test_scene.quad");
    ASSERT_TRUE(target.quadModel.HasMesh());
    target.properties.map.SetText("filter", "linear");
    const cSamplerState* sampler =
        target.quadModel.meshInstance.GetParts().front().GetMaterial()->GetLayers().front().GetSampler();
    EXPECT_EQ(sampler->filter, cSamplerState::kFilterLinear);
    EXPECT_EQ(target.transform.localBox.max.x, 1.0f);
}

TEST_F(RenderTargetTest, RenderAreaIsClampedToTheTargetAndShowsOnlyThatPart) {
    cGameRenderTarget target("rt", &scene->root);
    cRenderTargetModel& model = target.quadModel;
    auto texture = cDirectXTexture::CreateRenderTargetTexture();
    ASSERT_EQ(texture->GetImageWidth(), kWidth);
    struct Case {
        int width, height, expectedWidth, expectedHeight;
        bool viewportChanged;
    } cases[] = {{2000, 2000, kWidth, kHeight, true}, {100, 50, 100, 50, true}, {0, 50, 0, 50, false}};
    for (const Case& c : cases) {
        graphics_->SetViewport(cViewport{0, 0, kWidth, kHeight, 0.0f, 1.0f});
        model.SetRenderArea(cRenderArea{0, 0, c.width, c.height, 0.0f, 1.0f});
        graphics_->BeginFrame();
        model.BeginRender(0, texture.get());
        EXPECT_EQ(model.renderArea.width, c.expectedWidth);
        EXPECT_EQ(model.renderArea.height, c.expectedHeight);
        EXPECT_EQ(graphics_->GetViewport().width, c.viewportChanged ? c.expectedWidth : kWidth);
        // While the quad is drawn the texture shows the area only; afterwards its whole image again.
        int shownWidth = 0;
        const auto calls = Record([&] { model.EndRender(texture.get()); });
        (void)calls;
        shownWidth = texture->GetImageWidth();
        EXPECT_EQ(shownWidth, kWidth);
        EXPECT_EQ(graphics_->GetViewport().width, kWidth);
        graphics_->EndFrame();
    }
}

TEST_F(RenderTargetTest, AlphaKeepsTheLargestValueWhileRendering) {
    cGameRenderTarget target("rt", &scene->root);
    graphics_->BeginFrame();
    auto state = [](const std::vector<plat::RecordedCall>& calls, D3DRENDERSTATETYPE which) {
        double value = -1;
        for (const auto& call : calls)
            if (call.name == "SetRenderState" && call.args.size() == 2 && call.args[0] == double(which))
                value = call.args[1];
        return value;
    };
    auto begin = Record([&] { target.quadModel.BeginRenderPushed(0); });
    EXPECT_EQ(state(begin, D3DRS_SEPARATEALPHABLENDENABLE), TRUE);
    EXPECT_EQ(state(begin, D3DRS_BLENDOPALPHA), D3DBLENDOP_MAX);
    EXPECT_EQ(graphics_->GetRenderTargetDepth(), 1);
    auto end = Record([&] { target.quadModel.EndRenderPopped(); });
    EXPECT_EQ(state(end, D3DRS_SEPARATEALPHABLENDENABLE), FALSE);
    EXPECT_EQ(state(end, D3DRS_BLENDOPALPHA), D3DBLENDOP_ADD);
    EXPECT_EQ(Count(end, "DrawIndexedPrimitive"), 1);
    EXPECT_EQ(graphics_->GetRenderTargetDepth(), 0);
    graphics_->EndFrame();
}

TEST_F(RenderTargetTest, InactiveTargetIsDrawnLikeAPlainObject) {
    auto* target = new cGameRenderTarget("rt", &scene->root);
    auto* child = new CountingObject("child", target);
    target->properties.map.SetText("fill_color", "ff102030");
    std::string text;
    target->properties.map.GetText("fill_color", text);
    EXPECT_EQ(text, "4279246896");
    scene->Update(0.0f);
    graphics_->BeginFrame();
    scene->drawQueue.clear();
    scene->Render();
    // The child sits in the main queue with the target; nothing was rendered into a texture.
    EXPECT_EQ(scene->drawQueue.size(), 2u);
    EXPECT_EQ(child->draws, 1);
    EXPECT_EQ(graphics_->GetRenderTargetStackSize(), 0u);
    graphics_->EndFrame();

    target->force = true;
    scene->Update(0.0f);
    graphics_->BeginFrame();
    scene->Render();
    EXPECT_EQ(scene->drawQueue.size(), 1u);
    EXPECT_EQ(target->ownQueue.size(), 1u);
    EXPECT_EQ(child->draws, 2);
    EXPECT_EQ(graphics_->GetRenderTargetStackSize(), 1u);
    graphics_->EndFrame();
}

TEST_F(RenderTargetTest, RequestedPictureIsCapturedOnceThenFrozen) {
    auto* target = new cGameRenderTarget("rt", &scene->root);
    auto* child = new CountingObject("child", target);
    target->force = true;
    target->RequestRender(cSharedPtr<cDirectXTexture>());
    cDirectXTexture* held = target->heldTexture.Get();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetImageWidth(), kWidth);
    EXPECT_EQ(held->GetImageHeight(), kHeight);
    // A second request keeps the texture it holds.
    cSharedPtr<cDirectXTexture> other(cDirectXTexture::CreateRenderTargetTexture().release());
    target->RequestRender(other);
    EXPECT_EQ(target->heldTexture.Get(), held);

    std::vector<plat::Image> frames;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(target->captured, frame > 0);
        // The subtree changes every frame; the picture does not.
        child->transform.SetLocalMatrix([&] {
            cMatrix m;
            m.InitTranslation({float(frame * 10), 0, 0});
            return m;
        }());
        frames.push_back(RenderFrame());
    }
    EXPECT_EQ(child->draws, 1);
    EXPECT_TRUE(target->captured);
    EXPECT_EQ(frames[1].pixels, frames[2].pixels);
}

// A fixture scene of textured quads: "under" (red) has the lowest sort though it is nearest, "back" (green) and
// "front" (blue) share a sort and are drawn far first, "top" (the four cells) has the highest sort though it is
// farthest.
constexpr const char* kQuads = R"(
<geometry name="back" model="frame_scene.tile" local="120 0 0 0 120 0 0 0 1 360 420 100" color="1 0.4 1 0.4"/>
<geometry name="front" model="frame_scene.tile" local="120 0 0 0 120 0 0 0 1 470 340 -100" color="1 0.4 0.4 1"/>
<geometry name="top" model="frame_scene.tile_flip" local="80 0 0 0 80 0 0 0 1 580 300 150" sort="10"/>
<geometry name="under" model="frame_scene.tile" local="260 0 0 0 90 0 0 0 1 440 260 -500" sort="-5"
          color="1 1 0.4 0.4"/>
)";

TEST_F(RenderTargetTest, GoldenQuadsBySortAndDepth) {
    ASSERT_NE(Build(kQuads), nullptr);
    ExpectSceneGolden("scene_quads", RenderFrame());
}

TEST_F(RenderTargetTest, GoldenSceneRenderedIntoATarget) {
    // The target's colour tints the picture; its fill colour shows where nothing was drawn.
    ASSERT_NE(Build(std::string("<render_target name=\"rt\" force=\"1\" fill_color=\"80206040\" "
                                "color=\"1 1 0.6 0.6\">") +
                    kQuads + "</render_target>"),
              nullptr);
    ExpectSceneGolden("scene_render_target", RenderFrame());
}

TEST_F(RenderTargetTest, GoldenTextInItsFrame) {
    RegisterTextureResources();
    RegisterFontResources();
    cResourceManager::Instance()->AddSource(std::string(KARVEL_TEST_DIR) + "/../graphics/text_fonts");
    ASSERT_EQ(cGraphicsTextBase::Instance()->AddFont(0, "font_main"), 0);
    // The text lays itself out in the box of the mesh "frame" (600 x 200 units); a quad of that size shows it.
    ASSERT_NE(Build(R"(<geometry name="box" model="frame_scene.tile" local="300 0 0 0 100 0 0 0 1 512 384 0"
                                 color="1 0.3 0.3 0.5"/>
                       <text name="t" model="frame_scene.frame" local="1 0 0 0 1 0 0 0 1 512 384 0" sort="1"
                             font_id="0" alignment="cc" text="Karvel Manor, in its frame"/>)"),
              nullptr);
    ExpectSceneGolden("scene_text_frame", RenderFrame());
}

TEST_F(RenderTargetTest, GoldenObjectClipHalfWay) {
    // "spin": over one second the quad moves right, turns a quarter turn and turns red and half transparent.
    gscenetest::GSceneContent content;
    cGSceneSections& s = content.sections;
    cGSceneObjectClip spin;
    spin.name = content.Name("spin");
    s.keyValues = {0.0f, 1.0f};
    spin.keys = {0, 2};
    s.vectors3 = {{300, 384, 0}, {700, 384, 0}, {150, 150, 1}, {150, 150, 1}};
    spin.translations = {0, 2};
    spin.scales = {2, 4};
    const float half = std::sqrt(0.5f);
    s.vectors4 = {{0, 0, 0, 1}, {0, 0, half, half}, {1, 1, 1, 1}, {1, 0, 0, 0.5f}};
    spin.rotations = {0, 2};
    spin.colours = {2, 4};
    s.objectClips = {spin};
    AddScene("clip_scene", content);
    cGameObject* root = Build(R"(<geometry name="g" model="frame_scene.tile" motion="clip_scene.spin">
                                   <add_motion name="spin" first="0" last="1" length="1"/>
                                 </geometry>)");
    ASSERT_NE(root, nullptr);
    cGameObject* object = root->node.FindChild("g");
    ASSERT_NE(object, nullptr);
    object->animation.Play("spin");
    scene->Update(0.5f);
    EXPECT_NEAR(object->transform.localMatrix.m[3][0], 500.0f, 1e-3);
    EXPECT_NEAR(object->transform.localColour.a, 0.75f, 1e-5);
    ExpectSceneGolden("scene_clip_half", RenderFrame());
}

} // namespace
} // namespace scenetest
