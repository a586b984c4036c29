// The game on the demo data in-process: a temporary home for settings, log and profiles, the engine's services or
// the whole start, frames of a fixed 1/60 s with injected input, and screenshots.
#pragma once

#include "FakeInput.h"
#include "cTempFolder.h"

#include "cKarvelGame.h"
#include "graphics/directx/DirectXGlobals.h"
#include "platform/d3d9/DeviceSeams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace e2e {

constexpr float kStep = 1.0f / 60.0f;

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", home_.Path().c_str(), 1);
        cInputManager::SetMouseThreadManual(true);
    }
    void TearDown() override {
        game_.Shutdown();
        cInputManager::SetMouseThreadManual(false);
    }

    static cStartInfo StartInfo() {
        cStartInfo info;
        info.instance = nullptr;
        info.showCode = plat::kShowNormal;
        info.parent = 0;
        info.singleInstance = true;
        return info;
    }
    bool StartServices() { return game_.StartServices(StartInfo(), KARVEL_DEMO_DIR); }
    bool StartGame() { return game_.Start(StartInfo(), KARVEL_DEMO_DIR); }

    // One frame with this frame's injected input; false once the game has been asked to end.
    bool Frame() {
        if (!game_.PumpMessages())
            return false;
        input.Frame();
        game_.Step(kStep);
        game_.Render();
        return true;
    }
    // Frames for the time given.
    bool Run(float seconds) {
        for (float t = 0.0f; t < seconds - kStep / 2; t += kStep)
            if (!Frame())
                return false;
        return true;
    }
    // Frames until the condition holds; false when it does not within the time.
    template <class Condition> bool RunUntil(Condition condition, float seconds) {
        for (float t = 0.0f; t < seconds; t += kStep) {
            if (condition())
                return true;
            if (!Frame())
                return false;
        }
        return condition();
    }
    // A click at a point of the 1024 x 768 screen (y down, as the window reports it): down for a frame, then up.
    void Click(float x, float y) {
        input.MoveTo(x, y);
        Frame();
        input.Button(0, true);
        Frame();
        input.Button(0, false);
        Frame();
    }

    // The last frame drawn.
    static plat::Image Screenshot() {
        plat::Image image;
        EXPECT_TRUE(plat::ReadBackBuffer(g_device, image));
        return image;
    }

    cTempFolder home_{"karvel_e2e"};
    testsupport::FakeInput input;
    cKarvelGame game_;
};

} // namespace e2e
