// Shader effects on the device: parameters bound at creation, the technique by the number of lights, texture
// offsets, the pass loop, failed creation, includes by bare name and the "fx" resource's life.
#include "ShaderTestUtil.h"

#include "graphics/cLight.h"
#include "graphics/directx/cDirectXTexture.h"
#include "graphics/resource/cResourceFx.h"
#include "graphics/shader/cDirectXShaderEffect.h"
#include "resource_man/cResourceHandle.h"
#include "resource_man/cResourceManager.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using shadertest::EffectCalls;

// Techniques for one, two and no light, and a first technique of its own that is current after loading.
const char* kSomeLights = R"(parameter float4 g_cColor = 1 1 1 1
technique Main
    pass p0 vs=object ps=texture_color
technique RenderLight1
    pass p0 vs=object_lit1 ps=texture_color
technique RenderLight2
    pass p0 vs=object_lit2 ps=texture_color
)";

// Vertex colours only: no colour parameter.
const char* kNoLightOnly = R"(technique Main
    pass p0 vs=vertex_color ps=texture_color
technique RenderNoLight
    pass p0 vs=vertex_color ps=texture_color
)";

// The pass-loop and lifetime tests use this technique with two passes.
const char* kTwoPasses = R"(technique Twice
    pass p0 vs=object ps=texture_color
    pass p1 vs=object ps=texture_color
)";

class ShaderEffectTest : public shadertest::ShaderTest {
protected:
    void SetUp() override {
        ShaderTest::SetUp();
        graphics_ = Start();
    }
    void TearDown() override {
        // The fixture's reference to the effect is dropped before the base fixture's teardown
        // runs.
        handle_.Release();
        ShaderTest::TearDown();
    }

    // The effect of an "fx" resource of the scratch folder, referenced by the fixture.
    cDirectXShaderEffect* Load(const std::string& name, const std::string& text) {
        // The file has to exist when the scratch folder is mounted; AssignEffect then looks the
        // effect up by its bare name.
        WriteFile(name + ".fx", text);
        MountScratch();
        handle_.AssignEffect(name);
        return GetShaderEffect(handle_);
    }

    cDirectXGraphics* graphics_ = nullptr;
    cResourceHandle handle_;
};

TEST_F(ShaderEffectTest, ParametersAreBoundAtCreationAndMissingOnesSetNothing) {
    WriteFile("lit.fx", kSomeLights);
    WriteFile("vertexcolour.fx", kNoLightOnly);
    MountScratch();
    handle_.AssignEffect("lit");
    cDirectXShaderEffect* effect = GetShaderEffect(handle_);
    ASSERT_TRUE(effect && effect->IsValid());
    // GetParameter returns a null handle for a name that the effect does not declare.
    EXPECT_NE(effect->GetParameter("g_cColor").handle, nullptr);
    EXPECT_EQ(effect->GetParameter("g_mView").handle, nullptr);

    cMatrix world;
    // InitTranslation puts x = 1 at element 12, the first entry of the fourth row, which the
    // g_mWorld check below reads.
    world.InitTranslation({1.0f, 2.0f, 3.0f});
    graphics_->SetWorldTransform(world);
    // The recorder sees only the calls made on the effect from here on, so the world transform set
    // above is reported through Begin alone.
    EffectCalls calls(effect->GetEffect());
    // The colour is set before Begin and must reach the effect as exactly one SetFloatArray.
    effect->SetColour(cColor{0.25f, 0.5f, 0.75f, 1.0f});
    ASSERT_TRUE(effect->Begin());
    effect->End();

    ASSERT_EQ(calls.Find("SetFloatArray", "g_cColor").size(), 1u);
    EXPECT_EQ(calls.Find("SetFloatArray", "g_cColor")[0].values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    // The programs read the world and world-view-projection matrices; view, projection and view-projection are
    // not in the effect, so nothing is set for them.
    ASSERT_EQ(calls.Find("SetMatrix", "g_mWorld").size(), 1u);
    EXPECT_EQ(calls.Find("SetMatrix", "g_mWorld")[0].values[12], 1.0f);
    ASSERT_EQ(calls.Find("SetMatrix", "g_mWorldViewProj").size(), 1u);
    // The world-view-projection matrix must equal the global one, taken as 16 floats in row order.
    EXPECT_EQ(calls.Find("SetMatrix", "g_mWorldViewProj")[0].values,
              std::vector<float>(&g_worldViewProjectionMatrix.m[0][0], &g_worldViewProjectionMatrix.m[0][0] + 16));
    for (const char* absent : {"g_mView", "g_mProj", "g_mViewProj"})
        EXPECT_TRUE(calls.Find("SetMatrix", absent).empty()) << absent;

    // An effect without a colour parameter takes the colour without any call.
    cResourceHandle other;
    other.AssignEffect("vertexcolour");
    cDirectXShaderEffect* uncoloured = GetShaderEffect(other);
    ASSERT_TRUE(uncoloured && uncoloured->IsValid());
    // The recorder must see no call at all, not even a failed one.
    EffectCalls none(uncoloured->GetEffect());
    uncoloured->SetColour(cColor{1, 0, 0, 1});
    EXPECT_TRUE(none.Names().empty());
}

struct TechniqueCase {
    const char* text;
    bool lighting;
    int lights;
    const char* technique; // chosen technique
    unsigned lightEntries; // entries written to each light array, 0 for none
};

class TechniqueTest : public ShaderEffectTest, public ::testing::WithParamInterface<TechniqueCase> {};

// From the cases: with lighting on and n enabled lights, RenderLightn is chosen, capped at the
// highest that exists (4 lights give RenderLight2 and two light entries); with no light and no
// RenderNoLight, or with lighting off, Main stays current; an effect with only RenderNoLight takes
// it even with lights on.
TEST_P(TechniqueTest, ChosenByTheNumberOfEnabledLights) {
    const TechniqueCase& c = GetParam();
    cDirectXShaderEffect* effect = Load("effect", c.text);
    ASSERT_TRUE(effect && effect->IsValid());
    graphics_->EnableLighting(c.lighting);
    std::vector<std::unique_ptr<cLight>> lights;
    // Light i stands at x = i, y = 10 i, so the y of the last written entry shows how many lights
    // were written; the vector keeps the lights alive until Begin has read them.
    for (int i = 0; i < c.lights; ++i) {
        lights.push_back(std::make_unique<cLight>());
        cMatrix at;
        at.InitTranslation({float(i), float(10 * i), -5.0f});
        lights.back()->SetFromMatrix(at);
        lights.back()->SetDiffuse(cColor{0.1f * float(i + 1), 0.5f, 1.0f, 1.0f});
        lights.back()->Enable();
    }

    EffectCalls calls(effect->GetEffect());
    ASSERT_TRUE(effect->Begin());
    effect->End();
    const std::vector<plat::EffectCall> set = calls.Find("SetTechnique");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].target, c.technique);
    EXPECT_EQ(effect->GetCurrentTechnique(), effect->GetEffect()->GetTechniqueByName(c.technique));

    const std::vector<plat::EffectCall> positions = calls.Find("SetVectorArray", "g_vLightPos");
    const std::vector<plat::EffectCall> colours = calls.Find("SetVectorArray", "g_vLightColor");
    if (c.lightEntries == 0) {
        EXPECT_TRUE(positions.empty());
        EXPECT_TRUE(colours.empty());
    } else {
        ASSERT_EQ(positions.size(), 1u);
        ASSERT_EQ(colours.size(), 1u);
        // Each array holds 4 floats per light and must equal the first lightEntries rows of the
        // global arrays.
        EXPECT_EQ(positions[0].values,
                  std::vector<float>(&g_lightPositions[0][0], &g_lightPositions[0][0] + 4 * c.lightEntries));
        EXPECT_EQ(colours[0].values,
                  std::vector<float>(&g_lightColours[0][0], &g_lightColours[0][0] + 4 * c.lightEntries));
        // With 2 entries this reads element 5, the second light's y, which must be 10.
        EXPECT_EQ(positions[0].values[4 * (c.lightEntries - 1) + 1], 10.0f * float(c.lightEntries - 1));
    }

    // Drawing again with the same lights sets no technique: it is already current.
    calls.Clear();
    ASSERT_TRUE(effect->Begin());
    effect->End();
    EXPECT_TRUE(calls.Find("SetTechnique").empty());
}

INSTANTIATE_TEST_SUITE_P(Lights, TechniqueTest,
                         ::testing::Values(TechniqueCase{kSomeLights, true, 3, "RenderLight2", 2},
                                           TechniqueCase{kSomeLights, true, 1, "RenderLight1", 1},
                                           TechniqueCase{kSomeLights, true, 0, "Main", 0},
                                           TechniqueCase{kSomeLights, false, 2, "Main", 0},
                                           TechniqueCase{kNoLightOnly, true, 2, "RenderNoLight", 0},
                                           TechniqueCase{kSomeLights, true, 4, "RenderLight2", 2}));

// Each draw runs with as many enabled lights as the loop has added so far, from 0 to 4, so each
// further light must move the effect to the next technique.
TEST_F(ShaderEffectTest, DemoDefaultEffectTakesOneTechniquePerLightCount) {
    MountDemoEffects();
    handle_.AssignEffect("default");
    cDirectXShaderEffect* effect = GetShaderEffect(handle_);
    ASSERT_TRUE(effect && effect->IsValid());
    graphics_->EnableLighting(true);
    std::vector<std::unique_ptr<cLight>> lights;
    for (const char* expected : {"RenderNoLight", "RenderLight1", "RenderLight2", "RenderLight3", "RenderLight4"}) {
        ASSERT_TRUE(effect->Begin());
        effect->End();
        EXPECT_EQ(effect->GetCurrentTechnique(), effect->GetEffect()->GetTechniqueByName(expected)) << expected;
        lights.push_back(std::make_unique<cLight>());
        lights.back()->Enable();
    }
}

// Only stage 1 holds a texture: stage 0 is empty after BeginFrame and stage 2 is set to null, so
// only g_TextureOffset1 may be written.
TEST_F(ShaderEffectTest, TextureOffsetsRepeatTheTranslationInTheThirdRowForStagesWithTextures) {
    cDirectXShaderEffect* effect = Load("lit", kSomeLights);
    ASSERT_TRUE(effect && effect->IsValid());
    graphics_->BeginFrame(); // no stage holds a texture now
    cDirectXTexture texture;
    ASSERT_TRUE(texture.Create(4, 4, cDirectXTexture::kFormatA8R8G8B8, D3DPOOL_MANAGED, false));
    cMatrix matrix;
    matrix.InitScaleTranslation({0.25f, 0.5f, 0.0f}, {2.0f, 3.0f, 1.0f});
    graphics_->SetTextureTransform(1, matrix);
    effect->SetTexture(1, &texture);
    effect->SetTexture(2, nullptr);

    EffectCalls calls(effect->GetEffect());
    ASSERT_TRUE(effect->Begin());
    effect->End();
    graphics_->EndFrame();
    EXPECT_TRUE(calls.Find("SetMatrix", "g_TextureOffset0").empty());
    EXPECT_TRUE(calls.Find("SetMatrix", "g_TextureOffset2").empty());
    const std::vector<plat::EffectCall> offset = calls.Find("SetMatrix", "g_TextureOffset1");
    ASSERT_EQ(offset.size(), 1u);
    // The scale 2, 3, 1 sits on the diagonal and the translation 0.25, 0.5 in the fourth row; the
    // same translation is copied into the first two entries of the third row.
    const std::vector<float> expected = {2, 0, 0, 0, 0, 3, 0, 0, 0.25f, 0.5f, 1, 0, 0.25f, 0.5f, 0, 1};
    EXPECT_EQ(offset[0].values, expected);
}

// Each Begin applies the next pass; once the passes run out, Begin returns false, ends the effect
// and resets both counters to 0.
TEST_F(ShaderEffectTest, EachBeginAppliesTheNextPassAndAFailedPassEndsTheEffect) {
    cDirectXShaderEffect* effect = Load("twice", kTwoPasses);
    ASSERT_TRUE(effect && effect->IsValid());
    EffectCalls calls(effect->GetEffect());

    ASSERT_TRUE(effect->Begin());
    EXPECT_EQ(effect->GetPassCount(), 2u);
    EXPECT_EQ(effect->GetNextPass(), 1u);
    ASSERT_TRUE(effect->Begin());
    EXPECT_EQ(effect->GetNextPass(), 2u);
    EXPECT_FALSE(effect->Begin()); // there is no third pass
    EXPECT_EQ(effect->GetPassCount(), 0u);
    EXPECT_EQ(effect->GetNextPass(), 0u);
    EXPECT_EQ(calls.Flow(),
              (std::vector<std::string>{"SetTechnique Twice", "Begin Twice", "Pass Twice", "Pass Twice", "End Twice"}));
    // The second Pass call carries the pass index 1.
    EXPECT_EQ(calls.Find("Pass")[1].values, std::vector<float>{1.0f});

    // Idle again: the next Begin binds the frame parameters and starts over at pass 0.
    calls.Clear();
    // The technique is already current, so no SetTechnique is recorded on the second run.
    ASSERT_TRUE(effect->Begin());
    EXPECT_EQ(effect->End(), 1);
    EXPECT_EQ(effect->GetPassCount(), 0u);
    EXPECT_EQ(calls.Flow(), (std::vector<std::string>{"Begin Twice", "Pass Twice", "End Twice"}));
}

TEST_F(ShaderEffectTest, CompilerTextIsLoggedAsDataAndTheEffectBindsNothing) {
    // The program name holds format directives; the log must carry them literally.
    cDirectXShaderEffect* effect = Load("broken", "technique T\n    pass p0 vs=obj%sect%n ps=texture_color\n");
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->IsValid());
    EXPECT_TRUE(Logged("effect(2): error: unknown program 'obj%sect%n'")) << "the text must not be a format";
    EXPECT_EQ(effect->GetParameter("g_cColor").handle, nullptr);
    effect->SetColour(cColor{1, 1, 1, 1});
    // An effect that failed to compile cannot begin, and setting its colour makes no call that
    // could fail.
    EXPECT_FALSE(effect->Begin());
    EXPECT_EQ(effect->End(), 1);
}

TEST_F(ShaderEffectTest, IncludesResolveByBareNameToAnotherEffectsSourceBytes) {
    WriteFile("lib/common.fx", "parameter float4 g_cColor = 0.25 0.5 0.75 1\n");
    // The include path has directories with both kinds of separator and another extension; only
    // its bare name "common" is used to find lib/common.fx.
    WriteFile("uses.fx",
              "#include \"..\\shaders\\sub/common.fxh\"\ntechnique T\n    pass p0 vs=object ps=texture_color\n");
    WriteFile("missing.fx", "#include \"nowhere.fx\"\ntechnique T\n    pass p0 vs=object ps=texture_color\n");
    MountScratch();

    handle_.AssignEffect("uses");
    cDirectXShaderEffect* effect = GetShaderEffect(handle_);
    ASSERT_TRUE(effect && effect->IsValid());
    float colour[4] = {};
    ASSERT_EQ(effect->GetEffect()->GetFloatArray(effect->GetParameter("g_cColor").handle, colour, 4), D3D_OK);
    EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    // The included file is read, not loaded.
    EXPECT_EQ(FindInTable(cResourceManager::GetEffectTable(), "common")->GetRefCount(), 0);

    cResourceHandle missing;
    missing.AssignEffect("missing");
    // The handle still holds the resource even though the include is missing; only the effect is
    // invalid, and the log names the missing file.
    ASSERT_TRUE(missing);
    EXPECT_FALSE(GetShaderEffect(missing)->IsValid());
    EXPECT_TRUE(Logged("nowhere.fx"));
}

TEST_F(ShaderEffectTest, EffectLivesFromFirstReferenceToLastReleaseAndHearsOfALostDevice) {
    WriteFile("one.fx", kTwoPasses);
    MountScratch();
    cResource* resource = FindInTable(cResourceManager::GetEffectTable(), "one");
    ASSERT_NE(resource, nullptr);
    auto* fx = dynamic_cast<cResourceFx*>(resource);
    ASSERT_NE(fx, nullptr);
    // Mounting lists the resource without creating its effect; the effect exists only while a
    // handle references it.
    EXPECT_EQ(fx->GetEffect(), nullptr);

    handle_.AssignEffect("one");
    ASSERT_NE(fx->GetEffect(), nullptr);
    EXPECT_TRUE(cDirectXDeviceObject::IsRegistered(fx->GetEffect()));
    {
        EffectCalls calls(fx->GetEffect()->GetEffect());
        ASSERT_TRUE(graphics_->ResetDevice(graphics_->GetCurrentMode()));
        // A device reset must make exactly one call on the effect: OnLostDevice.
        EXPECT_EQ(calls.Names(), std::vector<std::string>{"OnLostDevice"});
    }

    cResourceHandle second;
    AssignEffectByName(second, "one");
    EXPECT_EQ(second.Get(), resource);
    // The second handle still references the resource, so emptying the first keeps the effect
    // alive.
    handle_.AssignEffect(""); // an empty name empties the handle
    EXPECT_FALSE(handle_);
    EXPECT_NE(fx->GetEffect(), nullptr);
    // Assigning a name that matches no effect empties the handle; as it held the last reference,
    // the effect is destroyed.
    second.AssignEffect("no such effect");
    EXPECT_FALSE(second);
    EXPECT_EQ(fx->GetEffect(), nullptr);
}

} // namespace
