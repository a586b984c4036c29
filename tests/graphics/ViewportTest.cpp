// The centred 4:3 viewport on wide back buffers, the whole-buffer clear that goes with it, and the render-target
// stack.
#include "GraphicsFixture.h"

namespace gfxtest {
namespace {

// One back-buffer size with the expected x offset and width of the drawing area, and whether the
// buffer counts as wide.
struct AspectCase {
    UINT width, height;
    int x, areaWidth;
    bool wide;
};

class WideAspectTest : public GraphicsTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(WideAspectTest, WideBackBuffersGetACentredFourByThreeArea) {
    const AspectCase& c = GetParam();
    // The offered display modes are limited to the case's size.
    config_.modes = {D3DDISPLAYMODE{c.width, c.height, 60, D3DFMT_X8R8G8B8}};
    cDirectXGraphics* graphics = Create(FullScreen(static_cast<int>(c.width), static_cast<int>(c.height)), false);
    EXPECT_EQ(c.wide, graphics->IsWideAspect());
    // The reset ends by selecting the back buffer, which resets the device's viewport; frames set the area again.
    graphics->BeginFrame();
    const D3DVIEWPORT9 device = DeviceViewport();
    EXPECT_EQ(static_cast<DWORD>(c.x), device.X);
    EXPECT_EQ(0u, device.Y);
    EXPECT_EQ(static_cast<DWORD>(c.areaWidth), device.Width);
    EXPECT_EQ(c.height, device.Height);
    // g_deviceViewport must match what the device itself reports.
    EXPECT_EQ(device.X, g_deviceViewport.X);
    EXPECT_EQ(device.Width, g_deviceViewport.Width);
    EXPECT_EQ(c.x, graphics->GetViewport().x);
    EXPECT_EQ(c.areaWidth, graphics->GetViewport().width);
    graphics->EndFrame();

    // The full viewport asked for: the whole back buffer whatever its shape.
    graphics->SetFullViewport(true);
    // With the full viewport asked for, the buffer no longer counts as wide, even at 16:9.
    EXPECT_FALSE(graphics->IsWideAspect());
    EXPECT_EQ(c.width, DeviceViewport().Width);
}

// A 4:3 area is height * 4 / 3 wide and centred: 1080 gives 1440 and (1920 - 1440) / 2 = 240, 1050
// gives 1400 and 140, 720 gives 960 and 160. At 1024 high a 4:3 area would be wider than 1280, so
// a 5:4 buffer keeps x 0 and its whole width.
INSTANTIATE_TEST_SUITE_P(BackBuffers, WideAspectTest,
                         ::testing::Values(AspectCase{1920, 1080, 240, 1440, true}, // 16:9
                                           AspectCase{1680, 1050, 140, 1400, true}, // 16:10
                                           AspectCase{1280, 720, 160, 960, true},   // 16:9
                                           AspectCase{1280, 1024, 0, 1280, false},  // 5:4
                                           AspectCase{1024, 768, 0, 1024, false})); // 4:3

// A 320 x 180 buffer has a 240-wide area at x 40, covering columns 40 to 279.
TEST_F(GraphicsTest, WideFramesClearTheWholeBackBufferAndDrawInTheCentredArea) {
    config_.modes = {D3DDISPLAYMODE{320, 180, 60, D3DFMT_X8R8G8B8}};
    cDirectXGraphics* graphics = Create(FullScreen(320, 180), false);
    ASSERT_TRUE(graphics->IsWideAspect());
    // The back buffer is prefilled white, so black read at columns 0, 39, 280 and 319 shows the
    // clear reaches beyond the area.
    g_device->ColorFill(graphics->GetBackBuffer(), nullptr, 0xffffffff);
    graphics->BeginFrame();
    plat::Image frame;
    ASSERT_TRUE(plat::ReadBackBuffer(g_device, frame));
    for (int x : {0, 39, 40, 159, 279, 280, 319})
        EXPECT_EQ(0xff000000u, frame.At(x, 90)) << "x " << x;
    const D3DVIEWPORT9 area = DeviceViewport();
    EXPECT_EQ(40u, area.X);
    EXPECT_EQ(240u, area.Width);
    graphics->EndFrame();
}

TEST_F(GraphicsTest, RenderTargetStackPushAndPopGiveTheWholeNewTargetAsViewport) {
    cDirectXGraphics* graphics = Create(Windowed(1024, 768));
    graphics->BeginFrame();
    auto expectWholeViewport = [&](const char* when) {
        const D3DVIEWPORT9 viewport = DeviceViewport();
        EXPECT_EQ(0u, viewport.X) << when;
        EXPECT_EQ(0u, viewport.Y) << when;
        EXPECT_EQ(1024u, viewport.Width) << when;
        EXPECT_EQ(768u, viewport.Height) << when;
    };
    // A partial viewport is set before each push and pop to show that the change of target
    // replaces it with the whole target.
    graphics->SetViewport(cViewport{10, 20, 100, 50, 0.0f, 1.0f});
    graphics->PushRenderTarget();
    cDirectXTexture* first = graphics->GetCurrentRenderTarget();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1024, first->GetWidth());
    EXPECT_EQ(768, first->GetHeight());
    expectWholeViewport("after the first push");
    plat::Image pixels;
    ASSERT_TRUE(plat::ReadTexture(first->GetTexture(), 0, pixels));
    EXPECT_EQ(0x303030u, pixels.At(500, 400)) << "a new target starts filled";

    graphics->SetViewport(cViewport{10, 20, 100, 50, 0.0f, 1.0f});
    graphics->PushRenderTarget();
    cDirectXTexture* second = graphics->GetCurrentRenderTarget();
    EXPECT_NE(first, second);
    graphics->SetViewport(cViewport{10, 20, 100, 50, 0.0f, 1.0f});
    // Pop returns the target it removed, and the one below becomes current again.
    EXPECT_EQ(second, graphics->PopRenderTarget());
    EXPECT_EQ(first, graphics->GetCurrentRenderTarget());
    expectWholeViewport("after popping to the first");
    EXPECT_EQ(first, graphics->PopRenderTarget());
    EXPECT_EQ(nullptr, graphics->GetCurrentRenderTarget());
    expectWholeViewport("after popping to the back buffer");
    // GetRenderTarget adds a reference, released after the comparison.
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(D3D_OK, g_device->GetRenderTarget(0, &target));
    EXPECT_EQ(graphics->GetBackBuffer(), target);
    target->Release();
    EXPECT_EQ(nullptr, graphics->PopRenderTarget()) << "an empty stack";
    graphics->EndFrame();
}

TEST_F(GraphicsTest, FrameEndEmptiesTheStackAndKeepsItsTexturesForTheNextFrame) {
    cDirectXGraphics* graphics = Create(Windowed(1024, 768));
    graphics->BeginFrame();
    graphics->PushRenderTarget();
    cDirectXTexture* first = graphics->GetCurrentRenderTarget();
    graphics->PushRenderTarget();
    graphics->PopRenderTarget();
    // After the pop the first target is current again, and the fill goes into it.
    first->Fill(0xff0000ffu);
    graphics->EndFrame();
    // Ending the frame drops the depth to 0, but both textures stay in the stack for later frames.
    EXPECT_EQ(0, graphics->GetRenderTargetDepth());
    EXPECT_EQ(nullptr, graphics->GetCurrentRenderTarget());
    EXPECT_EQ(2u, graphics->GetRenderTargetStackSize());

    graphics->BeginFrame();
    graphics->PushRenderTarget();
    // The next frame's first push reuses the first texture, and the fill from the previous frame
    // is still there.
    EXPECT_EQ(first, graphics->GetCurrentRenderTarget());
    plat::Image pixels;
    ASSERT_TRUE(plat::ReadTexture(first->GetTexture(), 0, pixels));
    EXPECT_EQ(0xff0000ffu, pixels.At(0, 0)) << "a reused target is not filled again";
    graphics->EndFrame();
}

} // namespace
} // namespace gfxtest
