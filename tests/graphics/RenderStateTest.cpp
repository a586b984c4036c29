// The render-state cache: interned blend modes and sampler states, and unchanged states costing no device call.
#include "GraphicsFixture.h"

namespace gfxtest {
namespace {

// A disabled blend mode is keyed without its operation and factors, so two disabled modes that
// differ in both come back as one pointer whose blend operation reads kUnused; an enabled mode is
// keyed by every field, so changing only the destination factor gives a new pointer.
TEST_F(GraphicsTest, BlendModesAndSamplerStatesAreInternedByValue) {
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    const cBlendMode* disabledAdd =
        graphics->GetBlendMode(cBlendMode{false, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ONE});
    const cBlendMode* disabledMax =
        graphics->GetBlendMode(cBlendMode{false, D3DBLENDOP_MAX, D3DBLEND_ZERO, D3DBLEND_ONE});
    const cBlendMode* enabledAdd = graphics->GetBlendMode(cBlendMode{true, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ONE});
    EXPECT_EQ(disabledAdd, disabledMax);
    EXPECT_EQ(cBlendMode::kUnused, disabledAdd->blendOp);
    EXPECT_NE(disabledAdd, enabledAdd);
    EXPECT_EQ(enabledAdd, graphics->GetBlendMode(cBlendMode{true, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ONE}));
    EXPECT_NE(enabledAdd, graphics->GetBlendMode(cBlendMode{true, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ZERO}));

    // Each of the three sampler fields is part of the key: changing the second address from 3 to
    // 1, or the last field from 1 to 0, gives a different pointer, while an equal value gives the
    // same one.
    const cSamplerState* clampLinear = graphics->GetSamplerState(cSamplerState{3, 3, 1});
    EXPECT_EQ(clampLinear, graphics->GetSamplerState(cSamplerState{3, 3, 1}));
    EXPECT_NE(clampLinear, graphics->GetSamplerState(cSamplerState{3, 1, 1}));
    EXPECT_NE(clampLinear, graphics->GetSamplerState(cSamplerState{3, 3, 0}));
}

// Each step runs twice in one frame: the first run must make the given number of device calls, and
// the second must make none because the cache already holds that state.
TEST_F(GraphicsTest, UnchangedStatesReachTheDeviceOnce) {
    cDirectXGraphics* graphics = Create();
    graphics->BeginFrame();

    struct Step {
        const char* what;
        std::function<void()> action;
        const char* call;
        int first, second;
    };
    const cBlendMode* additive =
        graphics->GetBlendMode(cBlendMode{true, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE});
    const cSamplerState* clamp = graphics->GetSamplerState(cSamplerState{D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP, 1});
    const cTextureStageState textured{
        D3DTOP_MODULATE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0, -1};
    const std::vector<Step> steps = {
        // Depth test and depth write travel together.
        {"depth off", [&] { graphics->EnableDepthTest(false); }, "SetRenderState", 2, 0},
        // Only the destination blend differs from the frame's default mode.
        {"additive blend", [&] { graphics->SetBlendMode(additive); }, "SetRenderState", 1, 0},
        // Addresses, minification, magnification and mip filter.
        {"clamped linear sampler", [&] { graphics->SetSamplerState(3, clamp); }, "SetSamplerState", 5, 0},
        // Colour argument 2, alpha operation and alpha argument 2 differ from the frame's stage 0.
        {"stage 0", [&] { graphics->SetTextureStage(0, textured); }, "SetTextureStageState", 3, 0},
    };
    // Record runs the action and returns the device calls it made; Count keeps the calls with the
    // given method name.
    for (const Step& step : steps) {
        EXPECT_EQ(step.first, Count(Record(step.action), step.call)) << step.what << ", first time";
        EXPECT_EQ(step.second, Count(Record(step.action), step.call)) << step.what << ", again";
    }
    // The frame's begin forgets samplers, so the first use in a frame reaches the device again.
    graphics->EndFrame();
    graphics->BeginFrame();
    // All five sampler calls come back, although the sampler was set in the previous frame with
    // the same value.
    EXPECT_EQ(5, Count(Record([&] { graphics->SetSamplerState(3, clamp); }), "SetSamplerState"));
    graphics->EndFrame();
}

// BeginFrame must write each of the four alpha-blending states exactly once and clear once, in the
// second frame as well, so the cache does not skip the frame's start when the values already
// match.
TEST_F(GraphicsTest, EveryFrameWritesAlphaBlendingInFull) {
    cDirectXGraphics* graphics = Create();
    for (int frame = 0; frame < 2; ++frame) {
        const auto calls = Record([&] { graphics->BeginFrame(); });
        // Count with a third argument keeps only the calls whose state argument equals it.
        for (D3DRENDERSTATETYPE state : {D3DRS_ALPHABLENDENABLE, D3DRS_BLENDOP, D3DRS_SRCBLEND, D3DRS_DESTBLEND})
            EXPECT_EQ(1, Count(calls, "SetRenderState", state)) << "frame " << frame << ", state " << state;
        EXPECT_EQ(1, Count(calls, "Clear"));
        graphics->EndFrame();
    }
}

TEST_F(GraphicsTest, TextureStageCoordinateIndexAndLitSecondArgument) {
    cDirectXGraphics* graphics = Create();
    // Returns the value written for D3DTSS_TEXCOORDINDEX on the given stage, or -1 when the call
    // made no such write.
    auto coordinateIndexWritten = [&](int stage, const cTextureStageState& state) {
        double value = -1;
        for (const auto& call : Record([&] { graphics->SetTextureStage(stage, state); }))
            if (call.name == "SetTextureStageState" && call.args[0] == stage &&
                call.args[1] == double(D3DTSS_TEXCOORDINDEX))
                value = call.args[2];
        return value;
    };
    cTextureStageState state;
    state.texCoordIndex = 1;
    // Index 1 on stage 2 is expected as 3, the index OR'd with the stage number.
    EXPECT_EQ(1 | 2, coordinateIndexWritten(2, state));
    // Index 0 on a higher stage reads the stage's own coordinate set.
    state.texCoordIndex = 0;
    EXPECT_EQ(2, coordinateIndexWritten(2, state));
    // With a generation flag set, the expected value is the flag alone, with no stage number OR'd
    // in; setting the same state again writes nothing.
    state.texCoordGeneration = D3DTSS_TCI_CAMERASPACEPOSITION;
    EXPECT_EQ(D3DTSS_TCI_CAMERASPACEPOSITION, coordinateIndexWritten(2, state));
    EXPECT_EQ(-1, coordinateIndexWritten(2, state)) << "unchanged";

    // With lighting on, stage 0 takes the lit diffuse colour as second argument whatever the state asks.
    graphics->EnableLighting(true);
    const cTextureStageState factor{
        D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTA_TEXTURE, D3DTA_TFACTOR, 0, -1};
    for (int round = 0; round < 2; ++round) {
        const auto calls = Record([&] { graphics->SetTextureStage(0, factor); });
        int diffuse = 0;
        // Each argument-2 write adds 1 when it is D3DTA_DIFFUSE and 100 otherwise, so a total of 2
        // means exactly two writes, both diffuse; the second round expects the same, so these
        // writes happen on every call under lighting.
        for (const auto& call : calls)
            if (call.name == "SetTextureStageState" &&
                (call.args[1] == double(D3DTSS_COLORARG2) || call.args[1] == double(D3DTSS_ALPHAARG2)))
                diffuse += call.args[2] == double(D3DTA_DIFFUSE) ? 1 : 100;
        EXPECT_EQ(2, diffuse) << "round " << round;
    }
    // The stored stage state also reports the diffuse argument, not the texture factor that was
    // asked for.
    EXPECT_EQ(D3DTA_DIFFUSE, graphics->GetTextureStage(0).colorArg2);
}

TEST_F(GraphicsTest, ScissorRectangleIsClampedToTheTargetAndIgnoredWhileOff) {
    cDirectXGraphics* graphics = Create(Windowed(1024, 768));
    graphics->SetScissorRect(1, 2, 3, 4);
    EXPECT_EQ(0, graphics->GetScissorRect().right) << "nothing is stored while the test is off";
    graphics->EnableScissorTest(true);
    // For the 1024 x 768 window, left -20 becomes 0, right 2000 becomes 1024 and bottom 900
    // becomes 768; top 100 is already inside.
    const auto calls = Record([&] { graphics->SetScissorRect(-20, 100, 2000, 900); });
    ASSERT_EQ(1, Count(calls, "SetScissorRect"));
    for (const auto& call : calls)
        if (call.name == "SetScissorRect") {
            EXPECT_EQ((std::vector<double>{0, 100, 1024, 768}), call.args);
        }
    // Only the value sent to the device is clamped; the stored rectangle keeps the requested left
    // of -20.
    EXPECT_EQ(-20, graphics->GetScissorRect().left);
}

} // namespace
} // namespace gfxtest
