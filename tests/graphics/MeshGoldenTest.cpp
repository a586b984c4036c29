// Meshes drawn by the software device, compared exactly with golden frames: a lit textured mesh through the
// default effect and without effects, an untextured part after a textured mesh, a morph half way, and a skinned
// pose on the CPU and through "g_Bones".
#include "MeshFixture.h"

#include "graphics/cLight.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "graphics/mesh/cMeshAnimator.h"
#include "graphics/mesh/cSkinAnimator.h"
#include "resource_man/cResourceHandle.h"

namespace gscenetest {
namespace {

class MeshGoldenTest : public MeshTest {
protected:
    plat::Image DrawFrame(cDeviceMeshInstance& mesh, const cColor& colour = cColor{1, 1, 1, 1}) {
        BeginFrame();
        mesh.Draw(colour);
        graphics_->EndFrame();
        return Frame();
    }

    static void SetShader(cDeviceMeshInstance& mesh, const char* effect) {
        cResourceHandle handle;
        handle.AssignEffect(effect);
        ASSERT_TRUE(handle);
        mesh.SetShader(handle);
        ASSERT_TRUE(mesh.GetShaderEffect());
    }

    // A skinned pose: the upper bone turned 45 degrees.
    static void Bend(cDeviceMeshInstance& mesh) {
        cAnimationRequest request;
        request.clipName = "bend";
        ASSERT_TRUE(mesh.GetAnimator()->Play(0, request));
        mesh.GetAnimator()->Update(0.5f);
    }

    static uint32_t Background() { return 0xFF303030u; }
};

TEST_F(MeshGoldenTest, LitTexturedMeshThroughTheDefaultEffect) {
    AddEffect("default");
    cDeviceMeshInstance quad("test_scene.quad");
    SetShader(quad, "default");
    cLight light;
    cMatrix place;
    place.InitTranslation({-2.0f, 2.0f, -2.0f});
    light.SetFromMatrix(place);
    light.SetType(0);
    light.SetDiffuse(cColor{1.0f, 1.0f, 0.9f, 1.0f});
    light.Enable();
    graphics_->EnableLighting(true);
    const plat::Image frame = DrawFrame(quad);
    // The light is nearer the upper left corner, and the second layer's alpha fades the right side.
    EXPECT_EQ(Background(), frame.At(2, 2));
    EXPECT_NE(Background(), frame.At(kFrameSize / 2, kFrameSize / 2));
    ExpectGolden("lit_textured", frame);
}

TEST_F(MeshGoldenTest, TexturedMeshWithoutEffectsTakesTheColourAsTextureFactor) {
    cDeviceMeshInstance quad("test_scene.quad");
    const plat::Image frame = DrawFrame(quad, cColor{1.0f, 0.5f, 1.0f, 1.0f});
    ExpectGolden("fixed_textured", frame);
}

// A part without a texture, drawn right after a textured mesh of two layers, shows its colour alone, with and
// without the default effect: no stage keeps the texture the mesh before bound.
TEST_F(MeshGoldenTest, AnUntexturedPartAfterATexturedMeshDrawsInItsColourAlone) {
    GSceneContent bare = BuildTestScene();
    bare.sections.textureNames[0] = bare.Name("");
    bare.sections.textureNames[1] = bare.Name("");
    AddScene("bare", bare);
    AddEffect("default");
    for (const bool effect : {false, true}) {
        cDeviceMeshInstance textured("test_scene.quad");
        cDeviceMeshInstance plain("bare.quad");
        ASSERT_TRUE(plain.GetParts()[0].GetMaterial()->GetLayers().empty());
        if (effect) {
            SetShader(textured, "default");
            SetShader(plain, "default");
        }
        BeginFrame();
        textured.Draw(cColor{1, 1, 1, 1});
        plain.Draw(cColor{1, 0, 1, 1});
        graphics_->EndFrame();
        const plat::Image frame = Frame();
        for (const int x : {kFrameSize / 4, kFrameSize / 2, kFrameSize * 3 / 4})
            EXPECT_EQ(0xFFFF00FFu, frame.At(x, kFrameSize / 2)) << (effect ? "effect, x " : "fixed, x ") << x;
    }
}

TEST_F(MeshGoldenTest, MorphHalfWay) {
    cDeviceMeshInstance morph("test_scene.morph");
    cAnimationRequest request;
    request.clipName = "grow";
    ASSERT_TRUE(morph.GetAnimator()->Play(0, request));
    morph.GetAnimator()->Update(1.0f);
    const plat::Image frame = DrawFrame(morph);
    // Three quarters of the full size: the corners of the camera's view stay clear.
    EXPECT_EQ(Background(), frame.At(kFrameSize / 8, kFrameSize / 8));
    ExpectGolden("morph_half", frame);
}

TEST_F(MeshGoldenTest, SkinnedPoseOnTheCpuAndThroughTheBonePalette) {
    cDeviceMeshInstance cpu("test_scene.skin");
    Bend(cpu);
    const plat::Image cpuFrame = DrawFrame(cpu);
    EXPECT_TRUE(static_cast<cSkinAnimator*>(cpu.GetAnimator())->IsCpuSkinning());
    ExpectGolden("skin_pose", cpuFrame);

    AddEffect("skin");
    cDeviceMeshInstance effect("test_scene.skin");
    SetShader(effect, "skin");
    Bend(effect);
    const plat::Image effectFrame = DrawFrame(effect);
    // The effect draws the scene's own vertices, moved by "g_Bones".
    EXPECT_FALSE(static_cast<cSkinAnimator*>(effect.GetAnimator())->IsCpuSkinning());
    EXPECT_EQ(effect.GetSceneData()->GetVertexBuffer(1), effect.GetVertexBuffer());
    // Both paths give the same pose, pixel for pixel.
    ExpectGolden("skin_pose", effectFrame);
}

} // namespace
} // namespace gscenetest
