// The lost-device sequence: registered objects let go of their default-pool resources before the reset (the
// software device refuses a reset while any is alive) and rebuild them after it; failures leave the device lost
// until an activation tries again.
#include "GraphicsFixture.h"

#include "graphics/directx/cDirectXDepthSurface.h"
#include "graphics/directx/cDirectXVertexBuffer.h"

#include <algorithm>

namespace gfxtest {
namespace {

// Notes each call and whether the device's own depth surface was held at that moment: it is released after the
// objects are told of the loss and fetched again before they are told of the reset.
class Probe : public cDirectXDeviceObject {
public:
    Probe(std::vector<std::string>& calls, std::string name) : calls_(calls), name_(std::move(name)) { Register(this); }
    void OnLostDevice() override {
        calls_.push_back(name_ + (g_deviceDepthSurface ? " lost, surfaces held" : " lost"));
    }
    void OnResetDevice() override {
        calls_.push_back(name_ + (g_deviceDepthSurface ? " reset, surfaces fetched" : " reset"));
    }

private:
    std::vector<std::string>& calls_;
    std::string name_;
};

struct Vertex {
    float x, y, z;
    uint32_t colour;
};

TEST_F(GraphicsTest, ResetReleasesDefaultPoolObjectsBeforeAndRebuildsThemAfter) {
    cDirectXGraphics* graphics = Create();
    std::vector<std::string> calls;
    Probe first(calls, "first");
    cDirectXVertexBuffer vertices(D3DFVF_XYZ | D3DFVF_DIFFUSE, nullptr, 0);
    vertices.SetDynamic(true);
    const std::vector<Vertex> data(10, Vertex{1, 2, 3, 0xff00ff00});
    vertices.SetData(data.data(), 10);
    cDirectXDepthSurface depth;
    cDirectXTexture target;
    ASSERT_TRUE(target.Create(64, 32, cDirectXTexture::kFormatA8R8G8B8, D3DPOOL_DEFAULT, true));
    Probe last(calls, "last");

    const auto registered = cDirectXDeviceObject::GetRegistered();
    const std::vector<cDirectXDeviceObject*> expected{&first, &vertices, &depth, &target, &last};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), registered.begin(), registered.end()));
    const uint32_t capacity = vertices.GetCapacity();
    EXPECT_FALSE(vertices.IsContentsLost());

    ASSERT_TRUE(graphics->ResetDevice(graphics->GetCurrentMode()));
    EXPECT_EQ((std::vector<std::string>{"first lost, surfaces held", "last lost, surfaces held",
                                        "first reset, surfaces fetched", "last reset, surfaces fetched"}),
              calls);
    EXPECT_NE(nullptr, vertices.GetBuffer());
    EXPECT_EQ(capacity, vertices.GetCapacity());
    EXPECT_EQ(10u, vertices.GetCount());
    EXPECT_EQ(16, vertices.GetStride());
    EXPECT_TRUE(vertices.IsContentsLost());
    EXPECT_NE(nullptr, depth.GetSurface());
    ASSERT_NE(nullptr, target.GetTexture());
    EXPECT_EQ(64, target.GetWidth());
    EXPECT_TRUE(cDirectXDeviceObject::IsRegistered(&target));
}

TEST_F(GraphicsTest, AFailedResetLeavesObjectsLostUntilAnActivationResetsAgain) {
    cDirectXGraphics* graphics = Create();
    std::vector<std::string> calls;
    Probe probe(calls, "probe");
    cDirectXTexture target;
    ASSERT_TRUE(target.Create(16, 16, cDirectXTexture::kFormatA8R8G8B8, D3DPOOL_DEFAULT, true));

    plat::FailNextReset(g_device, D3DERR_DEVICELOST);
    EXPECT_FALSE(graphics->ResetDevice(graphics->GetCurrentMode()));
    EXPECT_TRUE(Logged("Reset error: 88760868"));
    EXPECT_EQ((std::vector<std::string>{"probe lost, surfaces held"}), calls);
    EXPECT_EQ(nullptr, target.GetTexture());
    EXPECT_FALSE(graphics->IsDeviceReady());

    // Activation resets whenever the cooperative-level test fails.
    graphics->OnActivate(false);
    EXPECT_EQ(1u, calls.size());
    graphics->OnActivate(true);
    // The surfaces were let go of by the failed attempt.
    EXPECT_EQ((std::vector<std::string>{"probe lost, surfaces held", "probe lost", "probe reset, surfaces fetched"}),
              calls);
    EXPECT_TRUE(graphics->IsDeviceReady());
    EXPECT_NE(nullptr, target.GetTexture());

    // A working device is left alone.
    calls.clear();
    const auto recorded = Record([&] { graphics->OnActivate(true); });
    EXPECT_EQ(0, Count(recorded, "Reset"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(GraphicsTest, MinimisedDeviceIsResetOnceTheSystemLetsIt) {
    cDirectXGraphics* graphics = Create();
    // While minimised the device is lost and cannot be reset; restored, it reports "not reset".
    plat::SetDeviceLoss(g_device, plat::DeviceLoss::Lost);
    EXPECT_FALSE(graphics->IsDeviceReady());
    graphics->OnActivate(true);
    EXPECT_FALSE(graphics->IsDeviceReady());
    plat::SetDeviceLoss(g_device, plat::DeviceLoss::NotReset);
    graphics->OnActivate(true);
    EXPECT_TRUE(graphics->IsDeviceReady());
    graphics->BeginFrame();
    EXPECT_EQ(D3D_OK, graphics->EndFrame());
}

TEST_F(GraphicsTest, ResetReplacesTheStackedRenderTargetsByTexturesOfTheNewSize) {
    cDirectXGraphics* graphics = Create(Windowed(1024, 768));
    graphics->PushRenderTarget();
    graphics->PushRenderTarget();
    const cDirectXTexture* before[2] = {graphics->PopRenderTarget(), graphics->PopRenderTarget()};
    ASSERT_EQ(2u, graphics->GetRenderTargetStackSize());

    ASSERT_TRUE(graphics->ResetDevice(Windowed(800, 600)));
    EXPECT_EQ(nullptr, graphics->GetCurrentRenderTarget());
    ASSERT_EQ(2u, graphics->GetRenderTargetStackSize());
    graphics->PushRenderTarget();
    graphics->PushRenderTarget();
    cDirectXTexture* after[2] = {graphics->PopRenderTarget(), graphics->PopRenderTarget()};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(before[i], after[i]);
        EXPECT_EQ(800, after[i]->GetWidth());
        EXPECT_EQ(600, after[i]->GetHeight());
    }
}

} // namespace
} // namespace gfxtest
