// The texture core: empty and render-target textures, stage binding, locking, filling and sharing.
#include "GraphicsFixture.h"

namespace gfxtest {
namespace {

// A default-constructed texture holds no Direct3D texture and no pool, and has a scale of 1.
TEST_F(GraphicsTest, CreatedTexturesReportSizeFormatAndPool) {
    Create();
    cDirectXTexture empty;
    EXPECT_EQ(nullptr, empty.GetTexture());
    EXPECT_EQ(cDirectXTexture::kNoPool, empty.GetPool());
    EXPECT_EQ(1.0f, empty.GetScaleU());

    cDirectXTexture texture;
    ASSERT_TRUE(texture.Create(300, 200, cDirectXTexture::kFormatA8R8G8B8, D3DPOOL_MANAGED, false));
    EXPECT_EQ(300, texture.GetWidth());
    EXPECT_EQ(200, texture.GetImageHeight());
    EXPECT_EQ(cDirectXTexture::kFormatA8R8G8B8, texture.GetEngineFormat());
    // 300 x 200 pixels at 4 bytes each for A8R8G8B8 gives 240000 bytes.
    EXPECT_EQ(300 * 200 * 4, texture.GetMemorySize());
    // A managed texture is left unregistered; the render target in the next test is registered.
    EXPECT_FALSE(cDirectXDeviceObject::IsRegistered(&texture));
    // The expected scales are image size over texture size: 150 / 300 = 0.5 and 50 / 200 = 0.25.
    texture.SetImageSize(150, 50);
    EXPECT_EQ(0.5f, texture.GetScaleU());
    EXPECT_EQ(0.25f, texture.GetScaleV());

    // Format 4 (R5G6B5) reaches Direct3D as its own format; a number outside the table is unknown.
    EXPECT_EQ(D3DFMT_R5G6B5, cDirectXTexture::ToD3DFormat(4));
    EXPECT_EQ(D3DFMT_UNKNOWN, cDirectXTexture::ToD3DFormat(12));
    EXPECT_EQ(cDirectXTexture::kFormatDXT3, cDirectXTexture::FromD3DFormat(D3DFMT_DXT3));
    // A Direct3D format with no engine counterpart maps back to 0.
    EXPECT_EQ(0, cDirectXTexture::FromD3DFormat(D3DFMT_L8));

    // Clearing the log first lets Logged see only what the failing Create writes.
    log_.clear();
    cDirectXTexture failed;
    // A zero width makes Create fail, and the object is left with no texture and a zero image
    // width.
    EXPECT_FALSE(failed.Create(0, 16, cDirectXTexture::kFormatA8R8G8B8, D3DPOOL_MANAGED, false));
    EXPECT_TRUE(Logged("Create texture failed ("));
    EXPECT_EQ(nullptr, failed.GetTexture());
    EXPECT_EQ(0, failed.GetImageWidth());
}

TEST_F(GraphicsTest, FillLockAndRenderTargetOfTheCurrentTargetSize) {
    Create(Windowed(1024, 768));
    // The render target takes the 1024 x 768 size of the windowed mode and is registered as a
    // device object.
    auto target = cDirectXTexture::CreateRenderTargetTexture();
    ASSERT_NE(nullptr, target->GetTexture());
    EXPECT_EQ(1024, target->GetWidth());
    EXPECT_EQ(768, target->GetHeight());
    EXPECT_TRUE(target->IsRenderTarget());
    EXPECT_TRUE(cDirectXDeviceObject::IsRegistered(target.get()));
    target->Fill(0x80112233u);
    const cDirectXTexture::LockResult locked = target->Lock();
    ASSERT_NE(nullptr, locked.bits);
    EXPECT_EQ(768, locked.height);
    // The row is reached through the locked pitch rather than width * 4, since the pitch may hold
    // padding; this reads column 20 of row 10.
    EXPECT_EQ(0x80112233u, reinterpret_cast<const uint32_t*>(locked.bits + 10 * locked.pitch)[20]);
    target->Unlock();

    cDirectXTexture empty;
    log_.clear();
    // Locking a texture that was never created yields null bits and logs the failure.
    EXPECT_EQ(nullptr, empty.Lock().bits);
    EXPECT_TRUE(Logged("texture lock failed"));

    // A shared render target is let go of before a reset like its original.
    cDirectXTexture shared;
    // Assign shares the same Direct3D texture and registers the copy as well.
    shared.Assign(*target);
    EXPECT_EQ(target->GetTexture(), shared.GetTexture());
    EXPECT_TRUE(cDirectXDeviceObject::IsRegistered(&shared));
    // Destroying the original first leaves the copy as the only holder of the render target when
    // the device is reset.
    target.reset();
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    EXPECT_TRUE(graphics->ResetDevice(graphics->GetCurrentMode()));
}

TEST_F(GraphicsTest, StageBindingAndDisabling) {
    cDirectXGraphics* graphics = Create();
    // Binding happens inside a frame, which EndFrame closes at the end of the test.
    graphics->BeginFrame();
    cDirectXTexture a, b;
    ASSERT_TRUE(a.Create(8, 8, cDirectXTexture::kFormatA8R8G8B8, D3DPOOL_MANAGED, false));
    ASSERT_TRUE(b.Create(8, 8, cDirectXTexture::kFormatA8R8G8B8, D3DPOOL_MANAGED, false));
    // Record collects the device calls made in the lambda; stage 8 produces none.
    EXPECT_EQ(0, Count(Record([&] { a.Select(8); }), "SetTexture")) << "stages above 7 are ignored";
    a.Select(0);
    a.Select(1);
    b.Select(2);
    // g_stageHasTexture flags each stage that has a texture bound.
    EXPECT_TRUE(g_stageHasTexture[1]);

    // Stage 0 is unbound and keeps its operations; a higher stage is also switched off. An unflagged stage holds
    // nothing to unbind.
    const int32_t stageZeroOp = graphics->GetTextureStage(0).colorOp;
    // Disabling stage 0 issues exactly one SetTexture, on stage 0, and leaves its colour operation
    // as it was.
    auto calls = Record([] { cDirectXTexture::DisableTextureStage(0); });
    EXPECT_EQ(1, Count(calls, "SetTexture", 0));
    EXPECT_EQ(stageZeroOp, graphics->GetTextureStage(0).colorOp);
    EXPECT_FALSE(g_stageHasTexture[0]);
    // Once stage 0 is unflagged, a second disable makes no device call.
    EXPECT_EQ(0, Count(Record([] { cDirectXTexture::DisableTextureStage(0); }), "SetTexture"));
    calls = Record([] { cDirectXTexture::DisableTextureStage(1); });
    EXPECT_EQ(1, Count(calls, "SetTexture"));
    EXPECT_EQ(D3DTOP_DISABLE, graphics->GetTextureStage(1).colorOp);
    EXPECT_FALSE(g_stageHasTexture[1]);

    // A texture that goes unbinds only the stages holding it.
    a.Select(3);
    auto gone = std::make_unique<cDirectXTexture>();
    ASSERT_TRUE(gone->Create(4, 4, cDirectXTexture::kFormatA8R8G8B8, D3DPOOL_MANAGED, false));
    gone->Select(4);
    // Destroying gone unbinds stage 4 alone, with one call in all.
    calls = Record([&] { gone.reset(); });
    EXPECT_EQ(1, Count(calls, "SetTexture", 4));
    EXPECT_EQ(1, Count(calls, "SetTexture"));
    IDirect3DTexture9* bound = nullptr;
    // The device's GetTexture adds a reference, which is released below.
    g_device->GetTexture(2, &bound);
    EXPECT_EQ(b.GetTexture(), bound);
    bound->Release();
    EXPECT_TRUE(g_stageHasTexture[2]);
    graphics->EndFrame();
}

} // namespace
} // namespace gfxtest
