// Post-effect passes on the demo data's effects: golden frames of blur, down-filter, copy and blend, the blur
// kernel, the parameters each pass sets, target sizes, the state a pass leaves behind, and passes without effects.
#include "ShaderTestUtil.h"

#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXTexture.h"
#include "graphics/posteffect/cBlendPostEffect.h"
#include "graphics/posteffect/cBlurPostEffect.h"
#include "graphics/posteffect/cOffsetPostEffect.h"
#include "graphics/posteffect/cPlainPostEffect.h"
#include "graphics/shader/cDirectXShaderEffect.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numeric>

namespace {

using shadertest::EffectCalls;
using shadertest::ExpectGolden;
using shadertest::MakeTarget;
using shadertest::MakeTexture;
using shadertest::ReadImage;

// A dark blue field with a white column, a red block and a green diagonal: edges in both directions.
uint32_t Pattern(int x, int y) {
    // The checks run in order, so the white column wins over the diagonal where they cross, as at
    // (7, 7).
    if (x == 7 && y >= 2 && y <= 13)
        return 0xffffffff;
    if (x >= 10 && x <= 13 && y >= 3 && y <= 6)
        return 0xffff0000;
    // x == y + 1 makes the diagonal two pixels wide.
    if (x == y || x == y + 1)
        return 0xff00ff00;
    return 0xff000040;
}

// Horizontal bands of grey levels with half-transparent alpha in the lower half.
uint32_t Bands(int x, int y) {
    // The level rises by 60 every four rows and by 2 per column; at (15, 15) it is 3 * 60 + 30 =
    // 210, which fits in a byte.
    const uint32_t level = static_cast<uint32_t>((y / 4) * 60 + x * 2);
    const uint32_t alpha = y < 8 ? 0xffu : 0x80u;
    return alpha << 24 | level << 16 | level << 8 | level;
}

// A 4x4 block of one colour per target pixel of a 4x4 down-filter.
uint32_t Blocks(int x, int y) {
    // Every pixel in a 4x4 block shares bx and by; at the far block (3, 3) the channels reach 180,
    // 210 and 120.
    const uint32_t bx = static_cast<uint32_t>(x / 4), by = static_cast<uint32_t>(y / 4);
    return 0xff000000u | (bx * 60u) << 16 | (by * 70u) << 8 | ((bx + by) * 20u);
}

class PostEffectTest : public shadertest::ShaderTest {
protected:
    // Each test starts the graphics and mounts the demo effects the passes name.
    void SetUp() override {
        ShaderTest::SetUp();
        graphics_ = Start();
        MountDemoEffects();
    }

    cDirectXGraphics* graphics_ = nullptr;
};

TEST_F(PostEffectTest, BlurPassesBlurAlongTheirDirection) {
    std::unique_ptr<cDirectXTexture> source = MakeTexture(16, 16, Pattern);
    for (bool horizontal : {true, false}) {
        cBlurPostEffect pass("gaussblur", horizontal);
        ASSERT_NE(pass.GetEffect(), nullptr);
        std::unique_ptr<cDirectXTexture> target = MakeTarget(16, 16, 0xff808080);
        pass.Render(source.get(), target.get());
        const plat::Image image = ReadImage(*target);
        ExpectGolden(horizontal ? "posteffect_hblur" : "posteffect_vblur", image);
        // The white column spreads sideways only in the horizontal pass; its middle keeps the largest weight.
        const uint32_t beside = image.At(6, 8) & 0xff;
        EXPECT_EQ(beside > 0x60, horizontal) << std::hex << image.At(6, 8);
        // The column's own pixel keeps the centre tap's weight of about 0.5, so its blue stays
        // above 0x80 in both directions.
        EXPECT_GT(image.At(7, 8) & 0xff, 0x80u);
    }
}

TEST_F(PostEffectTest, DownFilterAveragesFourByFourBlocks) {
    std::unique_ptr<cDirectXTexture> blocks = MakeTexture(16, 16, Blocks);
    std::unique_ptr<cDirectXTexture> target = MakeTarget(4, 4, 0xff808080);
    cOffsetPostEffect pass("downsample4");
    ASSERT_NE(pass.GetEffect(), nullptr);
    // Each 4x4 block is one colour, so the average at target pixel (x, y) must equal the source
    // colour at (4x, 4y) exactly.
    pass.Render(blocks.get(), target.get());
    const plat::Image uniform = ReadImage(*target);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(uniform.At(x, y), Blocks(4 * x, 4 * y)) << x << ", " << y;

    std::unique_ptr<cDirectXTexture> pattern = MakeTexture(16, 16, Pattern);
    pass.Render(pattern.get(), target.get());
    ExpectGolden("posteffect_downfilter4", ReadImage(*target));
}

TEST_F(PostEffectTest, PlainPassCopiesThroughItsEffect) {
    std::unique_ptr<cDirectXTexture> source = MakeTexture(16, 16, Bands);
    std::unique_ptr<cDirectXTexture> target = MakeTarget(16, 16, 0xffff00ff);
    cPlainPostEffect pass("pe_motionblur");
    ASSERT_NE(pass.GetEffect(), nullptr);
    pass.Render(source.get(), target.get());
    const plat::Image image = ReadImage(*target);
    ExpectGolden("posteffect_copy", image);
    // The copy must match bit for bit, including the 0x80 alpha of the lower rows.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(image.At(x, y), Bands(x, y)) << x << ", " << y;
}

TEST_F(PostEffectTest, BlendPassWeighsTheTwoTexturesByItsFactors) {
    std::unique_ptr<cDirectXTexture> first = MakeTexture(16, 16, Pattern);
    std::unique_ptr<cDirectXTexture> second = MakeTexture(16, 16, Bands);
    std::unique_ptr<cDirectXTexture> target = MakeTarget(16, 16, 0xff808080);
    cBlendPostEffect pass("textureblender");
    ASSERT_NE(pass.GetEffect(), nullptr);
    // Both factors default to 0.5, and no second texture is set.
    EXPECT_EQ(pass.GetFactor1(), 0.5f);
    EXPECT_EQ(pass.GetFactor2(), 0.5f);
    EXPECT_EQ(pass.GetSecondTexture(), nullptr);
    pass.SetSecondTexture(second.get());

    // Both factors 0.5: the mean of the two, channel by channel.
    pass.Render(first.get(), target.get());
    const plat::Image mean = ReadImage(*target);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            for (int shift : {0, 8, 16, 24}) {
                const int a = static_cast<int>(Pattern(x, y) >> shift & 0xff);
                const int b = static_cast<int>(Bands(x, y) >> shift & 0xff);
                const int got = static_cast<int>(mean.At(x, y) >> shift & 0xff);
                // Each channel is compared with the mean of the two inputs, allowing 1 for
                // rounding; in the lower rows alpha is (0xff + 0x80) / 2 = 191.
                ASSERT_LE(std::abs(got - (a + b) / 2), 1) << x << ", " << y << " bits " << shift;
            }
    // The second picture is let go once drawn (it is a render target drawn into again later); the first stays.
    IDirect3DTexture9* bound = nullptr;
    // GetTexture adds a reference. Stage 1 must be empty, while stage 0 still holds the first
    // texture, whose reference is released.
    ASSERT_TRUE(SUCCEEDED(g_device->GetTexture(1, &bound)));
    EXPECT_EQ(bound, nullptr);
    EXPECT_FALSE(g_stageHasTexture[1]);
    ASSERT_TRUE(SUCCEEDED(g_device->GetTexture(0, &bound)));
    ASSERT_NE(bound, nullptr);
    bound->Release();

    pass.SetFactors(0.25f, 0.75f);
    // EffectCalls records the parameters set on the effect from here on, so only the second render
    // is seen.
    EffectCalls calls(pass.GetEffect()->GetEffect());
    pass.Render(first.get(), target.get());
    ASSERT_EQ(calls.Find("SetFloat", "g_BlendFactor1").size(), 1u);
    EXPECT_EQ(calls.Find("SetFloat", "g_BlendFactor1")[0].values, std::vector<float>{0.25f});
    EXPECT_EQ(calls.Find("SetFloat", "g_BlendFactor2")[0].values, std::vector<float>{0.75f});
    ExpectGolden("posteffect_blend", ReadImage(*target));
}

// The blend pass binds its second texture on stage 1; the sprites drawn after it (the default effect reads the
// alpha of stage 1) must not find it there. Without a second texture the pass reads stage 1 as it is and leaves it.
TEST_F(PostEffectTest, BlendPassLetsGoOfTheSecondTextureAfterDrawing) {
    std::unique_ptr<cDirectXTexture> first = MakeTexture(4, 4, Pattern);
    std::unique_ptr<cDirectXTexture> second = MakeTexture(4, 4, Bands);
    std::unique_ptr<cDirectXTexture> target = MakeTarget(4, 4, 0xff808080);
    // Reads stage 1 and releases the reference at once; the pointer is only compared.
    auto stageOne = [] {
        IDirect3DTexture9* bound = nullptr;
        EXPECT_EQ(D3D_OK, g_device->GetTexture(1, &bound));
        if (bound)
            bound->Release();
        return bound;
    };
    cBlendPostEffect pass("textureblender");
    pass.SetSecondTexture(second.get());
    pass.Render(first.get(), target.get());
    EXPECT_EQ(stageOne(), nullptr);
    EXPECT_FALSE(g_stageHasTexture[1]);

    // With no second texture the pass leaves stage 1 alone, so the texture selected by hand is
    // still there after rendering.
    pass.SetSecondTexture(nullptr);
    second->Select(1);
    IDirect3DTexture9* left = stageOne();
    ASSERT_NE(left, nullptr);
    pass.Render(first.get(), target.get());
    EXPECT_EQ(stageOne(), left);
}

TEST_F(PostEffectTest, BlurKernelFollowsTheSourceSize) {
    std::unique_ptr<cDirectXTexture> source = std::make_unique<cDirectXTexture>();
    // The source size, not the 64 x 32 target, sets the texel steps: 1/256 across and 1/128 down.
    ASSERT_TRUE(source->Create(256, 128, cDirectXTexture::kFormatA8R8G8B8, D3DPOOL_MANAGED, false));
    std::unique_ptr<cDirectXTexture> target = MakeTarget(64, 32, 0);
    cBlurPostEffect horizontal("gaussblur", true);
    cBlurPostEffect vertical("gaussblur", false);
    EffectCalls calls(horizontal.GetEffect()->GetEffect()); // one effect serves both passes
    horizontal.Render(source.get(), target.get());
    vertical.Render(source.get(), target.get());

    // There are five taps from -2 to 2, and each offset is the tap times one source texel along
    // the pass's direction. The weights are the same for both passes, symmetric, sum to 1 and peak
    // at about 0.499 in the centre.
    ASSERT_EQ(horizontal.GetOffsets().size(), 5u);
    ASSERT_EQ(horizontal.GetWeights().size(), 5u);
    const float expectedWeights[5] = {0.0219296f, 0.2285121f, 0.4991164f, 0.2285121f, 0.0219296f};
    float sum = 0.0f;
    for (int i = 0; i < 5; ++i) {
        const float tap = static_cast<float>(i - 2);
        EXPECT_EQ(horizontal.GetOffsets()[i], (std::array<float, 2>{tap * (1.0f / 256.0f), 0.0f}));
        EXPECT_EQ(vertical.GetOffsets()[i], (std::array<float, 2>{0.0f, tap * (1.0f / 128.0f)}));
        EXPECT_NEAR(horizontal.GetWeights()[i][0], expectedWeights[i], 1e-6f);
        // Each weight is a four-component vector whose first and fourth components are equal.
        EXPECT_EQ(horizontal.GetWeights()[i][3], horizontal.GetWeights()[i][0]);
        EXPECT_EQ(vertical.GetWeights()[i], horizontal.GetWeights()[i]);
        sum += horizontal.GetWeights()[i][0];
    }
    EXPECT_NEAR(sum, 1.0f, 1e-6f);

    const std::vector<plat::EffectCall> vertices = calls.Find("SetFloatArray", "g_VerticesOffset");
    ASSERT_EQ(vertices.size(), 2u);
    // The vertex offset is half a target pixel, -0.5/64 across and 0.5/32 down, taken from the 64
    // x 32 target.
    EXPECT_EQ(vertices[0].values, (std::vector<float>{-0.5f / 64.0f, 0.5f / 32.0f}));
    const std::vector<plat::EffectCall> offsets = calls.Find("SetFloatArray", "g_SampleOffsets");
    ASSERT_EQ(offsets.size(), 2u);
    // Ten floats are five taps of two; the vertical pass's last float is tap +2 times 1/128.
    EXPECT_EQ(offsets[0].values.size(), 10u);
    EXPECT_EQ(offsets[1].values[9], 2.0f / 128.0f);
    const std::vector<plat::EffectCall> weights = calls.Find("SetVectorArray", "g_SampleWeights");
    ASSERT_EQ(weights.size(), 2u);
    // Twenty floats are five taps of four; index 8 starts tap 2, the centre weight.
    EXPECT_EQ(weights[0].values.size(), 20u);
    EXPECT_EQ(weights[0].values[8], horizontal.GetWeights()[2][0]);
}

TEST_F(PostEffectTest, DownFilterOffsetsAreTwoSourceTexels) {
    std::unique_ptr<cDirectXTexture> source = MakeTexture(32, 8, Pattern);
    std::unique_ptr<cDirectXTexture> target = MakeTarget(8, 2, 0);
    cOffsetPostEffect pass("downsample4");
    EffectCalls calls(pass.GetEffect()->GetEffect());
    pass.Render(source.get(), target.get());
    const std::vector<plat::EffectCall> offsets = calls.Find("SetFloatArray", "g_TextureOffsets");
    ASSERT_EQ(offsets.size(), 1u);
    // The four samples sit at (0, 0), (2/32, 0), (0, 2/8) and (2/32, 2/8), two texels of the 32 x
    // 8 source whatever the 8 x 2 target.
    EXPECT_EQ(offsets[0].values, (std::vector<float>{0, 0, 2.0f / 32, 0, 0, 2.0f / 8, 2.0f / 32, 2.0f / 8}));
}

// Each kind of pass, as its users make it.
const std::vector<std::function<std::unique_ptr<cPostEffect>()>> kPasses = {
    [] { return std::make_unique<cBlurPostEffect>("gaussblur", true); },
    [] { return std::make_unique<cBlurPostEffect>("gaussblur", false); },
    [] { return std::make_unique<cOffsetPostEffect>("downsample4"); },
    [] { return std::make_unique<cPlainPostEffect>("pe_motionblur"); },
    [] { return std::make_unique<cBlendPostEffect>("textureblender"); },
};

// Whatever viewport and depth test were set before, a pass leaves its target current, draws one
// quad, resets the viewport to the full 1024 x 768 and samples stage 0 clamped and linear.
TEST_F(PostEffectTest, EveryPassLeavesItsTargetCurrentAndTheFullViewportSize) {
    std::unique_ptr<cDirectXTexture> source = MakeTexture(16, 16, Pattern);
    // Sampler states are interned, so the lookup yields the same pointer the pass selects, and the
    // two compare by address.
    const cSamplerState* clampedLinear =
        graphics_->GetSamplerState(cSamplerState{D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP, cSamplerState::kFilterLinear});
    for (size_t i = 0; i < kPasses.size(); ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<cPostEffect> pass = kPasses[i]();
        std::unique_ptr<cDirectXTexture> target = MakeTarget(8, 8, 0);
        graphics_->SetViewport(cViewport{5, 6, 70, 80, 0.0f, 1.0f});
        graphics_->EnableDepthTest(true);
        const std::vector<plat::RecordedCall> calls = Record([&] { pass->Render(source.get(), target.get()); });

        EXPECT_EQ(graphics_->GetCurrentRenderTarget(), target.get());
        EXPECT_EQ(Count(calls, "DrawIndexedPrimitive"), 1);
        const cViewport& viewport = graphics_->GetViewport();
        EXPECT_EQ(viewport.x, 0);
        EXPECT_EQ(viewport.y, 0);
        EXPECT_EQ(viewport.width, 1024);
        EXPECT_EQ(viewport.height, 768);
        EXPECT_EQ(graphics_->GetCurrentSamplerState(0), clampedLinear);
        // The quad is drawn without the depth test, which is switched back afterwards.
        EXPECT_TRUE(graphics_->IsDepthTestEnabled());
        // At least two ZENABLE writes are needed: one turns the test off for the quad and one
        // turns it back on.
        EXPECT_GE(Count(calls, "SetRenderState", D3DRS_ZENABLE), 2);
    }
}

TEST_F(PostEffectTest, TargetsAreAQuarterOrAllOfTheViewportAndTheLogicalScreenForBlends) {
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{1024, 768}, Case{1023, 767}}) {
        SCOPED_TRACE(c.width);
        // Restart drops the current device so that Create can make one of the case's size.
        Restart();
        Create(Windowed(c.width, c.height));
        // The expected sizes follow the order of kPasses. Both blurs and the down filter take a
        // quarter by shifting, so 1023 x 767 gives 255 x 191. The plain pass takes the full size,
        // and the blend pass takes the 1024 x 768 logical screen in both cases.
        const int expected[][2] = {{c.width >> 2, c.height >> 2},
                                   {c.width >> 2, c.height >> 2},
                                   {c.width >> 2, c.height >> 2},
                                   {c.width, c.height},
                                   {1024, 768}};
        for (size_t i = 0; i < kPasses.size(); ++i) {
            std::unique_ptr<cDirectXTexture> target = kPasses[i]()->CreateTarget();
            ASSERT_NE(target, nullptr);
            EXPECT_EQ(target->GetWidth(), expected[i][0]) << i;
            EXPECT_EQ(target->GetHeight(), expected[i][1]) << i;
            // Every target is a render target in the default pool with format A8R8G8B8.
            EXPECT_TRUE(target->IsRenderTarget());
            EXPECT_EQ(target->GetPool(), D3DPOOL_DEFAULT);
            EXPECT_EQ(target->GetEngineFormat(), cDirectXTexture::kFormatA8R8G8B8);
        }
    }
}

TEST_F(PostEffectTest, WithoutATargetThePassDrawsIntoTheCurrentOne) {
    std::unique_ptr<cDirectXTexture> first = MakeTexture(4, 4, [](int, int) -> uint32_t { return 0xff336699; });
    std::unique_ptr<cDirectXTexture> second = MakeTexture(4, 4, Bands);
    cBlendPostEffect pass("textureblender");
    pass.SetSecondTexture(second.get());
    // Factors 1 and 0 make the output equal to the first texture, so every pixel must read
    // 0xff336699.
    pass.SetFactors(1.0f, 0.0f);
    graphics_->PushRenderTarget();
    cDirectXTexture* top = graphics_->GetCurrentRenderTarget();
    ASSERT_NE(top, nullptr);
    // A null target draws into the target on top of the stack, which stays current afterwards.
    pass.Render(first.get(), nullptr);
    EXPECT_EQ(graphics_->GetCurrentRenderTarget(), top);
    // The whole 1024 x 768 target is covered.
    const plat::Image image = ReadImage(*top);
    ASSERT_EQ(image.width, 1024);
    for (uint32_t pixel : image.pixels)
        ASSERT_EQ(pixel, 0xff336699u);
    // Pop restores the target that was current before the push.
    graphics_->PopRenderTarget();
}

TEST_F(PostEffectTest, WithoutShadersThePassesFindNoEffectAndDrawNothing) {
    Restart();
    // Clearing the log keeps the message check below to this start.
    log_.clear();
    // Start(false) brings the device up without shaders, so no pass finds its effect.
    graphics_ = Start(false);
    MountDemoEffects();
    std::unique_ptr<cDirectXTexture> source = MakeTexture(16, 16, Pattern);
    for (size_t i = 0; i < kPasses.size(); ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<cPostEffect> pass = kPasses[i]();
        EXPECT_EQ(pass->GetEffect(), nullptr);
        std::unique_ptr<cDirectXTexture> target = MakeTarget(8, 8, 0xff123456);
        const std::vector<plat::RecordedCall> calls = Record([&] { pass->Render(source.get(), target.get()); });
        // With no effect there is no draw, yet the target is still made current.
        EXPECT_EQ(Count(calls, "DrawIndexedPrimitive"), 0);
        EXPECT_EQ(graphics_->GetCurrentRenderTarget(), target.get());
    }
    EXPECT_TRUE(Logged("post effect: no shader effect \"gaussblur\""));
}

} // namespace
