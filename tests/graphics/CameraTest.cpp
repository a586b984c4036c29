// Cameras (projection and unprojection, pick rays, scissor rectangles from boxes), lights and the frame
// statistics.
#include "GraphicsFixture.h"

#include "graphics/cCamera.h"
#include "graphics/cFpsCounter.h"
#include "graphics/cLight.h"

#include <cfloat>
#include <cmath>

namespace gfxtest {
namespace {

cMatrix CameraWorld(float yaw, const cVector3& position) {
    cMatrix world;
    // Yaw turns the camera about the y axis, and the fourth row holds the position, so points
    // transform as row vectors.
    world.InitRotationAxis(cVector3{0.0f, 1.0f, 0.0f}, yaw);
    world.m[3][0] = position.x;
    world.m[3][1] = position.y;
    world.m[3][2] = position.z;
    return world;
}

// Where a world point lands on the viewport: pixels and depth.
cVector3 Project(const cCamera& camera, const cVector3& point, const D3DVIEWPORT9& viewport) {
    cMatrix viewProjection;
    camera.GetView().Multiply(viewProjection, camera.GetProjection());
    const D3DXMATRIX m = ToD3DXMatrix(viewProjection);
    const D3DXVECTOR3 p(point.x, point.y, point.z);
    D3DXVECTOR4 clip;
    D3DXVec3Transform(&clip, &p, &m);
    // Clip x and y from -1 to 1 map across the viewport after dividing by w. y is flipped because
    // screen y runs down, and z/w is the depth.
    return cVector3{(clip.x / clip.w * 0.5f + 0.5f) * viewport.Width + viewport.X,
                    (0.5f - clip.y / clip.w * 0.5f) * viewport.Height + viewport.Y, clip.z / clip.w};
}

void ExpectNear(const cVector3& expected, const cVector3& actual, float tolerance, const char* what) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}

TEST_F(GraphicsTest, ProjectingThenUnprojectingGivesThePointBack) {
    Create();
    cCamera camera;
    camera.SetPerspective(1.0f, 4.0f / 3.0f, 1.0f, 100.0f);
    camera.SetViewMatrix(CameraWorld(0.3f, cVector3{2.0f, 3.0f, -10.0f}));
    for (const cVector3& point :
         {cVector3{1.0f, -2.0f, 5.0f}, cVector3{-4.0f, 6.0f, 20.0f}, cVector3{2.5f, 3.0f, 0.0f}}) {
        const cVector3 screen = Project(camera, point, g_deviceViewport);
        cRay ray;
        // The pick ray's origin sits at the screen point's depth, so it reproduces the world point
        // within 2e-3.
        ASSERT_TRUE(camera.GetPickRay(screen, nullptr, ray));
        ExpectNear(point, ray.origin, 2e-3f, "world space");
        // In the space of an object placed at (5, 0, 0) the same point sits 5 to the left.
        cMatrix object;
        object.InitTranslation(cVector3{5.0f, 0.0f, 0.0f});
        ASSERT_TRUE(camera.GetPickRay(screen, &object, ray));
        ExpectNear(point - cVector3{5.0f, 0.0f, 0.0f}, ray.origin, 2e-3f, "object space");
    }
}

TEST_F(GraphicsTest, PickRayThroughTheScreenCentreRunsAlongTheViewDirection) {
    Create();
    cCamera camera;
    camera.SetPerspective(1.0f, 4.0f / 3.0f, 1.0f, 100.0f);
    camera.SetViewMatrix(CameraWorld(0.0f, cVector3{0.0f, 0.0f, -10.0f}));
    cRay ray;
    // The screen centre 512,384 is taken as the middle of the device viewport.
    ASSERT_TRUE(camera.GetPickRay(cVector3{512.0f, 384.0f, 0.0f}, nullptr, ray));
    // From the near plane to the far plane, not normalised.
    ExpectNear(cVector3{0.0f, 0.0f, -9.0f}, ray.origin, 1e-3f, "origin");
    // The camera at z=-10 puts the near plane at -9 and the far plane at 90, so the direction
    // spans 99.
    ExpectNear(cVector3{0.0f, 0.0f, 99.0f}, ray.direction, 1e-2f, "direction");
}

TEST_F(GraphicsTest, ApplyPublishesTheMatricesAndScissorsToTheBoxOnScreen) {
    cDirectXGraphics* graphics = Create(Windowed(1024, 768));
    cCamera camera;
    camera.SetOrtho(0.0f, 0.0f, 1024.0f, 768.0f, 1.0f, 2000.0f);
    cMatrix eye;
    eye.InitTranslation(cVector3{0.0f, 0.0f, -1000.0f});
    camera.SetViewMatrix(eye);
    camera.state.scissorEnabled = true;
    camera.state.scissorFromBox = true;
    // y runs upwards in the world and downwards on screen.
    camera.state.scissorBox.InitFromPoints(cVector3{100.25f, 567.75f, 0.0f}, cVector3{300.25f, 717.75f, 0.0f});
    auto calls = Record([&] { camera.Apply(); });
    EXPECT_EQ(&camera, graphics->GetCurrentCamera());
    // The view is the inverse of the camera's place at z=-1000, so it moves points by +1000.
    EXPECT_EQ(1000.0f, g_viewMatrix.m[3][2]) << "the view is the inverse of the camera's place";
    EXPECT_TRUE(graphics->IsScissorTestEnabled());
    // Screen y is 768 minus world y: 717.75 gives top 50 and 567.75 gives bottom 200, and the x
    // edges 100.25 and 300.25 drop to 100 and 300.
    EXPECT_EQ((std::vector<int32_t>{100, 50, 300, 200}),
              (std::vector<int32_t>{camera.state.scissorLeft, camera.state.scissorTop, camera.state.scissorRight,
                                    camera.state.scissorBottom}));
    EXPECT_EQ(1, Count(calls, "SetScissorRect"));

    // Partly off screen: the camera keeps its rectangle, the device gets it clamped.
    camera.state.scissorBox.InitFromPoints(cVector3{-50.0f, -100.0f, 0.0f}, cVector3{2000.0f, 717.75f, 0.0f});
    calls = Record([&] { camera.Apply(); });
    EXPECT_EQ(-50, camera.state.scissorLeft);
    // World y -100 becomes 768+100=868; the camera keeps that and -50, while the device receives
    // 0,50,1024,768.
    EXPECT_EQ(868, camera.state.scissorBottom);
    for (const auto& call : calls)
        if (call.name == "SetScissorRect") {
            EXPECT_EQ((std::vector<double>{0, 50, 1024, 768}), call.args);
        }

    // A camera that applies depth sets it; the next frame forgets the camera.
    camera.state.appliesDepthTest = true;
    camera.state.depthTest = false;
    camera.Apply();
    EXPECT_FALSE(graphics->IsDepthTestEnabled());
    graphics->BeginFrame();
    EXPECT_EQ(nullptr, graphics->GetCurrentCamera());
    graphics->EndFrame();
}

TEST_F(GraphicsTest, AtMostFourLightsTakeDeviceSlots) {
    Create();
    g_shadersEnabled = true;
    cLight lights[5];
    for (int i = 0; i < 5; ++i) {
        cMatrix at;
        at.InitTranslation(cVector3{float(i), 0.0f, 0.0f});
        lights[i].SetFromMatrix(at);
        lights[i].SetDiffuse(cColor{0.5f, 0.25f, float(i) / 8.0f, 1.0f});
        lights[i].Enable();
    }
    for (int i = 0; i < 4; ++i) {
        // With shaders on, the first four lights take slots 0 to 3 in order, and their positions
        // and colours are copied to g_lightPositions and g_lightColours.
        EXPECT_EQ(i, lights[i].GetIndex());
        EXPECT_EQ(float(i), g_lightPositions[i][0]);
        EXPECT_EQ(float(i) / 8.0f, g_lightColours[i][2]);
        BOOL on = FALSE;
        g_device->GetLightEnable(static_cast<DWORD>(i), &on);
        EXPECT_TRUE(on);
    }
    EXPECT_EQ(-1, lights[4].GetIndex()) << "a fifth light is ignored";
    EXPECT_EQ(4, g_lightCount);

    lights[3].Disable();
    // Disabling light 3 frees slot 3, which the fifth light then takes.
    lights[4].Enable();
    EXPECT_EQ(3, lights[4].GetIndex());
    // Disabled out of order, a light's slot goes to the next one enabled instead of doubling up.
    lights[1].Disable();
    lights[3].Enable();
    EXPECT_EQ(1, lights[3].GetIndex());
    g_shadersEnabled = false;
}

TEST(LightTest, TypesAndDefaults) {
    cLight light;
    EXPECT_EQ(D3DLIGHT_POINT, light.GetRecord().Type);
    // A new light is a point light with range 1000 and constant attenuation 1.
    EXPECT_EQ(1000.0f, light.GetRecord().Range);
    EXPECT_EQ(1.0f, light.GetRecord().Attenuation0);
    light.SetType(1);
    EXPECT_EQ(D3DLIGHT_SPOT, light.GetRecord().Type);
    // Type 1 gives a spot light, and 7, as used here, gives a directional one.
    light.SetType(7);
    EXPECT_EQ(D3DLIGHT_DIRECTIONAL, light.GetRecord().Type);
    cMatrix m;
    m.InitRotationAxis(cVector3{1.0f, 0.0f, 0.0f}, 0.5f);
    m.m[3][0] = 4.0f;
    // Position comes from the matrix's fourth row and direction from its third, hence m[2][1] for
    // direction y.
    light.SetFromMatrix(m);
    EXPECT_EQ(4.0f, light.GetRecord().Position.x);
    EXPECT_EQ(m.m[2][1], light.GetRecord().Direction.y);
}

TEST_F(GraphicsTest, FrameStatisticsAreTakenOnceASecond) {
    cDirectXGraphics* graphics = Create();
    cFpsCounter counter(1024.0f, 768.0f, 1.0f, 2000.0f, cVector3{});
    graphics->EnableLighting(true);
    for (int frame = 0; frame < 8; ++frame)
        counter.DrawOverlay();
    EXPECT_TRUE(graphics->IsDepthTestEnabled()) << "restored after the overlay";
    EXPECT_TRUE(graphics->IsLightingEnabled()) << "restored after the overlay";
    for (int i = 0; i < 4; ++i)
        counter.Tick(0.25f);
    EXPECT_FLOAT_EQ(8.0f, counter.GetFramesPerSecond());
    EXPECT_EQ(0.0f, counter.GetStatisticsTime());
    EXPECT_EQ(0, counter.GetFrames());

    // The shown range covers the times between overlay draws of the last second.
    cFpsCounter timed(1024.0f, 768.0f, 1.0f, 2000.0f, cVector3{});
    timed.Tick(1.0f / 64.0f);
    timed.DrawOverlay();
    timed.Tick(1.0f / 32.0f);
    timed.DrawOverlay();
    // 1/64+2/64+61/64 is one second with two draws, so 2 FPS, with the shortest and longest gaps
    // 1/64 and 1/32.
    timed.Tick(61.0f / 64.0f);
    EXPECT_FLOAT_EQ(2.0f, timed.GetFramesPerSecond());
    EXPECT_EQ(1.0f / 64.0f, timed.GetShownMinimum());
    EXPECT_EQ(1.0f / 32.0f, timed.GetShownMaximum());

    // A second without drawing: no rate, and a range from a huge value down to 0.
    counter.Tick(1.0f);
    EXPECT_EQ(0.0f, counter.GetFramesPerSecond());
    EXPECT_EQ(FLT_MAX, counter.GetShownMinimum());
    EXPECT_EQ(FLT_MIN, counter.GetShownMaximum());
    const std::string text = counter.GetStatisticsText();
    EXPECT_EQ(0u, text.find("FPS=0.00 (")) << text;
    EXPECT_NE(std::string::npos, text.find(" - 0.00), tri: 0, dip: 0")) << text;
}

} // namespace
} // namespace gfxtest
