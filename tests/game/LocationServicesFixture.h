// The location services' fixture: the software device on a 1024 x 768 screen with the game's camera, the demo
// data, scenes of a test's own, injected input, and frames read back for golden comparison.
#pragma once

#include "MenuFixture.h"

#include "FakeInput.h"
#include "GoldenFrame.h"
#include "framework/cInputManager.h"
#include "graphics/cCamera.h"
#include "graphics/directx/DirectXGlobals.h"
#include "scene/controls/cMouseCursor.h"
#include "scene/objects/cGameCamera.h"

#include <string>

namespace gametest {

class LocationServicesTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        graphics = CreateDevice(1920, 1080);
        g_shadersEnabled = false;
        UseDemoData();
        // The game's screen camera: 1024 x 768, y up, seen from z -1800.
        cCamera& camera = scene->GetDefaultCamera()->camera;
        camera.SetOrtho(0.5f, -0.5f, 1024, 768, 1, 2000);
        cMatrix view;
        view.InitTranslation({0, 0, -1800});
        camera.SetViewMatrix(view);
        input = std::make_unique<testsupport::FakeInput>();
    }
    void TearDown() override {
        input.reset();
        MenuTest::TearDown();
    }

    // One frame of input (the left button as given, the mouse at x, y in scene units), the input walk and an
    // update.
    void Frame(float dt, bool leftDown = false) {
        input->Button(0, leftDown);
        input->Frame();
        scene->ProcessInput();
        scene->Update(dt);
    }
    // A left click: down in one frame, up in the next.
    void Click(float dt = 1.0f / 60.0f) {
        Frame(dt, true);
        Frame(dt, false);
    }
    // The mouse at scene units (y up), from the next frame on; the default camera turns it into the pick ray.
    void MouseAt(float x, float y) { input->MoveTo(x, 768.0f - y); }

    plat::Image Draw() {
        graphics->BeginFrame();
        scene->Render();
        plat::Image frame;
        EXPECT_TRUE(plat::ReadBackBuffer(g_device, frame));
        graphics->EndFrame();
        return frame;
    }
    void ExpectGolden(const std::string& name) {
        testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", name, Draw());
    }

    cDirectXGraphics* graphics = nullptr;
    std::unique_ptr<testsupport::FakeInput> input;
};

} // namespace gametest
