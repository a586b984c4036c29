// The post-effect chain model with its pass registry, the "posteffect" object over a scene, and the motion blur's
// velocity and capture.
#include "SceneFrameFixture.h"

#include "graphics/posteffect/cBlurPostEffect.h"
#include "graphics/posteffect/cOffsetPostEffect.h"
#include "graphics/posteffect/cPlainPostEffect.h"
#include "scene/objects/cGameMotionBlur.h"
#include "scene/objects/cGamePostEffect.h"

namespace scenetest {
namespace {

class PostEffectObjectTest : public SceneFrameTest {
protected:
    void SetUp() override {
        SceneFrameTest::SetUp();
        for (const char* name : {"default", "gaussblur", "downsample4", "textureblender", "pe_motionblur"})
            AddEffect(name);
        // The scene manager was made before shaders were switched on, so it left these two out.
        scene->factory.Register("posteffect", cObjectFactory::Create<cGamePostEffect>);
        scene->factory.Register("motionblur", cObjectFactory::Create<cGameMotionBlur>);
    }

    // The fixture's quads with a post-effect object drawn after them.
    cGamePostEffect* BuildBlurred(const std::string& effect, const std::string& colour) {
        cGameObject* root = Build(R"(
            <geometry name="a" model="frame_scene.tile_flip" local="200 0 0 0 200 0 0 0 1 420 384 0"/>
            <geometry name="b" model="frame_scene.tile" local="120 0 0 0 120 0 0 0 1 680 300 0"/>
            <posteffect name="pe" sort="100" effect=")" +
                                  effect + "\" color=\"" + colour + "\"/>");
        return root ? static_cast<cGamePostEffect*>(root->node.FindChild("pe")) : nullptr;
    }
};

TEST_F(PostEffectObjectTest, ChainFromTheEffectList) {
    cGamePostEffect object("pe", &scene->root);
    cPostEffectModel& model = object.postEffectModel;
    struct Case {
        const char* text;
        std::vector<std::string> passes;
    } cases[] = {
        {"pe_hblur, pe_vblur", {"h", "v"}},
        {"pe_hblur,,pe_vblur", {"h"}},
        {"pe_unknown,pe_vblur", {"v"}},
        {" pe_downfilter4 ,pe_motionblur", {"down", "motion"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        object.properties.map.SetText("effect", c.text);
        std::vector<std::string> kinds;
        for (const auto& pass : model.passes) {
            if (auto* blur = dynamic_cast<cBlurPostEffect*>(pass.get()))
                kinds.push_back(blur->IsHorizontal() ? "h" : "v");
            else if (dynamic_cast<cOffsetPostEffect*>(pass.get()))
                kinds.push_back("down");
            else if (dynamic_cast<cPlainPostEffect*>(pass.get()))
                kinds.push_back("motion");
        }
        EXPECT_EQ(kinds, c.passes) << c.text;
        EXPECT_EQ(model.passTargets.size(), c.passes.size()) << c.text;
    }
    // The blur passes write a quarter of the viewport, the motion blur all of it.
    object.properties.map.SetText("effect", "pe_hblur,pe_motionblur");
    EXPECT_EQ(model.passTargets[0]->GetImageWidth(), kWidth / 4);
    EXPECT_EQ(model.passTargets[1]->GetImageWidth(), kWidth);
}

TEST_F(PostEffectObjectTest, GoldenBlurByAlphaAndNoOrphanedTarget) {
    cGamePostEffect* blurred = BuildBlurred("pe_hblur, pe_vblur", "1 1 1 1");
    ASSERT_NE(blurred, nullptr);
    scene->Update(0.0f);
    graphics_->BeginFrame();
    scene->Render();
    // The capture pushed by the collection is taken back by the object's draw.
    EXPECT_EQ(graphics_->GetRenderTargetDepth(), 0);
    graphics_->EndFrame();
    ExpectSceneGolden("scene_posteffect_blur", RenderFrame());
    delete blurred->GetParent();

    // Alpha 0 shows the unprocessed picture, and so does a chain of no known pass (nothing is captured).
    const plat::Image plain = (Build("<geometry name=\"a\" model=\"frame_scene.tile_flip\" "
                                     "local=\"200 0 0 0 200 0 0 0 1 420 384 0\"/>"
                                     "<geometry name=\"b\" model=\"frame_scene.tile\" "
                                     "local=\"120 0 0 0 120 0 0 0 1 680 300 0\"/>"),
                               RenderFrame());
    for (const auto& [effect, colour] : {std::pair{"pe_hblur, pe_vblur", "0 1 1 1"}, std::pair{"nope", "1 1 1 1"}}) {
        while (scene->root.node.children.size() > 1)
            delete scene->root.node.children.back();
        cGamePostEffect* object = BuildBlurred(effect, colour);
        ASSERT_NE(object, nullptr);
        scene->Update(0.0f);
        graphics_->BeginFrame();
        scene->Render();
        EXPECT_EQ(graphics_->GetRenderTargetDepth(), 0) << effect;
        EXPECT_EQ(Frame().pixels, plain.pixels) << effect << " " << colour;
        graphics_->EndFrame();
    }
}

TEST_F(PostEffectObjectTest, MotionBlurCapturesOnlyWhileItMoves) {
    auto* blur = new cGameMotionBlur("mb", &scene->root);
    EXPECT_EQ(blur->postEffectModel.passes.size(), 1u);
    EXPECT_TRUE(blur->velocityParameter.IsValid());
    for (int frame = 0; frame < 3; ++frame) {
        scene->Update(0.04f);
        EXPECT_FALSE(blur->postEffectModel.enabled);
        graphics_->BeginFrame();
        scene->Render();
        EXPECT_EQ(graphics_->GetRenderTargetStackSize(), 0u);
        graphics_->EndFrame();
    }
    EXPECT_EQ(blur->velocity.x, 0.0f);

    // Once its animation has played, every sample measures the movement since the previous one.
    blur->moving = true;
    cMatrix placement;
    placement.InitTranslation({-4.0f, 0.0f, 0.0f});
    blur->transform.SetLocalMatrix(placement);
    // The world matrix follows at the end of the first update, so the second one measures the step.
    scene->Update(0.04f);
    scene->Update(0.04f);
    // Moved 4 units to -x over the 0.03 s interval plus the 0.01 s it was overdue.
    EXPECT_NEAR(blur->velocity.x, 100.0f, 1e-3);
    EXPECT_NEAR(blur->smoothedVelocity.x, 50.0f, 1e-3);
    // The capture follows the velocity from the next update on.
    EXPECT_FALSE(blur->postEffectModel.enabled);
    scene->Update(0.0f);
    EXPECT_TRUE(blur->postEffectModel.enabled);
    graphics_->BeginFrame();
    scene->Render();
    EXPECT_EQ(graphics_->GetRenderTargetStackSize(), 1u);
    EXPECT_EQ(graphics_->GetRenderTargetDepth(), 0);
    graphics_->EndFrame();
}

} // namespace
} // namespace scenetest
