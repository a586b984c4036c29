// Helpers of the graphics tests: a graphics device over the software device with a chosen adapter and desktop,
// recording of the device calls, and the log captured.
#pragma once

#include "framework/cMatrix.h"
#include "framework/cSingleton.h"
#include "graphics/cCamera.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "platform/DebugOutput.h"
#include "platform/Monitor.h"
#include "platform/d3d9/DeviceSeams.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace gfxtest {

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        cSingleton::DestroyAll();
        plat::SetDebugOutputHook([this](const char* text) { log_.emplace_back(text); });
        plat::SetDisplayDeviceFolder("/nonexistent/karvel/drm");
        SetDesktop(1920, 1080);
        config_ = plat::DefaultAdapterConfig();
        config_.threads = 1;
    }

    void TearDown() override {
        cSingleton::DestroyAll();
        plat::SetAdapterConfig(plat::DefaultAdapterConfig());
        plat::SetDesktopMetrics(nullptr);
        plat::SetDisplayDeviceFolder("");
        plat::SetDebugOutputHook(nullptr);
        cDirectXGraphics::SetThrottleWait(nullptr);
    }

    // The desktop with its work area covering all of it unless given.
    void SetDesktop(int width, int height) { SetDesktop(width, height, 0, 0, width, height); }
    void SetDesktop(int width, int height, int left, int top, int right, int bottom) {
        desktop_ = plat::DesktopMetrics{width, height, left, top, right, bottom};
        plat::SetDesktopMetrics(&desktop_);
    }

    // The device as the game makes it: 1024 x 768 logical screen, full viewport, then CreateDevice.
    cDirectXGraphics* Create(const cVideoMode& mode = Windowed(1024, 768), bool fullViewport = true) {
        plat::SetAdapterConfig(config_);
        cDirectXGraphics* graphics = cDirectXGraphics::Instance();
        graphics->SetLogicalScreen(0, 0, 1024, 768);
        graphics->SetFullViewport(fullViewport);
        EXPECT_TRUE(graphics->CreateDevice(mode));
        return graphics;
    }

    // The game's screen camera: 1024 x 768, y up, half-pixel offset, looking from z -1800; no depth test, no
    // lighting.
    static void ApplyScreenCamera(cCamera& camera, cDirectXGraphics* graphics) {
        camera.SetOrtho(0.5f, -0.5f, 1024, 768, 1, 2000);
        cMatrix view;
        view.InitTranslation(cVector3{0, 0, -1800});
        camera.SetViewMatrix(view);
        camera.Apply();
        graphics->EnableDepthTest(false);
        graphics->EnableLighting(false);
    }
    // The world transform placing a drawing at (x, y) of the screen camera.
    static void PlaceAt(cDirectXGraphics* graphics, float x, float y) {
        cMatrix world;
        world.InitTranslation(cVector3{x, y, 0});
        graphics->SetWorldTransform(world);
    }

    static cVideoMode Windowed(int width, int height) { return cVideoMode{0, 0, width, height, 32, true}; }
    static cVideoMode FullScreen(int width, int height, int bpp = 32) {
        return cVideoMode{0, 0, width, height, bpp, false};
    }

    // The device calls the function makes.
    static std::vector<plat::RecordedCall> Record(const std::function<void()>& action) {
        plat::StartRecording(g_device);
        action();
        return plat::StopRecording(g_device);
    }
    static int Count(const std::vector<plat::RecordedCall>& calls, const std::string& name) {
        int n = 0;
        for (const auto& call : calls)
            n += call.name == name ? 1 : 0;
        return n;
    }
    // Calls of that name whose first argument is the given value (a render state, a stage ...).
    static int Count(const std::vector<plat::RecordedCall>& calls, const std::string& name, double first) {
        int n = 0;
        for (const auto& call : calls)
            n += call.name == name && !call.args.empty() && call.args[0] == first ? 1 : 0;
        return n;
    }

    static D3DVIEWPORT9 DeviceViewport() {
        D3DVIEWPORT9 viewport{};
        g_device->GetViewport(&viewport);
        return viewport;
    }

    bool Logged(const std::string& text) const {
        for (const auto& line : log_)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    plat::AdapterConfig config_;
    plat::DesktopMetrics desktop_;
    std::vector<std::string> log_;
};

} // namespace gfxtest
