// The render side of the scene manager: frustum culling of draw items, the lighting switch per item, the scene
// lights, the local pick ray and the bounds of a subtree.
#include "SceneObjectFixture.h"

#include "graphics/cCamera.h"
#include "graphics/cLight.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "scene/core/GameObjectUtils.h"
#include "scene/objects/cGameCamera.h"

using namespace scenetest;

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Builds a flat box at z 0 from two corners, so the culling and bounds tests can give rectangles
// in screen units.
cBoundingBox Box(float x0, float y0, float x1, float y1) {
    cBoundingBox box;
    box.min = {x0, y0, 0.0f};
    box.max = {x1, y1, 0.0f};
    return box;
}

// Tests read what was drawn through TakeCalls, whose entries appear in the expected lists as
// "model:" plus the object's name.
class RenderTest : public SceneGraphTest {
protected:
    void SetUp() override {
        SceneGraphTest::SetUp();
        // The default camera as the game sets it: the 1024 x 768 screen seen from z -1800.
        cCamera& camera = scene->defaultCamera->camera;
        camera.SetOrtho(0.5f, -0.5f, 1024, 768, 1, 2000);
        cMatrix view;
        view.InitTranslation({0, 0, -1800});
        camera.SetViewMatrix(view);
    }

    // Sets the local box directly, so culling and bounds see exactly this rectangle; objects made
    // with a plain new ModelObject keep their default box, and the tests treat those as unbounded.
    ModelObject* Modelled(const std::string& name, cGameObject* parent, const cBoundingBox& box) {
        auto* object = new ModelObject(name, parent);
        object->transform.localBox = box;
        return object;
    }
};

// With culling on, "straddles" (x -10 to 10) is kept, "left" (wholly negative x) and "above" (y
// 800 to 900, past 768) are dropped, yet "below_left" under "left" is still drawn: each item is
// tested on its own, not pruned with its parent.
TEST_F(RenderTest, CullingTestsTheFarthestCornerAlongEachPlane) {
    cGameObject* group = new cGameObject("group", &scene->root);
    Modelled("inside", group, Box(100, 100, 200, 200));
    Modelled("straddles", group, Box(-10, 100, 10, 200));
    cGameObject* left = Modelled("left", group, Box(-100, 100, -10, 200));
    Modelled("below_left", left, Box(100, 100, 200, 200));
    Modelled("above", group, Box(100, 800, 200, 900));
    new ModelObject("unbounded", group);
    struct Case {
        bool culling;
        std::vector<std::string> drawn;
    } cases[] = {
        {true, {"model:inside", "model:straddles", "model:below_left", "model:unbounded"}},
        {false,
         {"model:inside", "model:straddles", "model:left", "model:below_left", "model:above", "model:unbounded"}},
    };
    // Update runs before each Render so world boxes follow the current flag. The TakeCalls call
    // before Render discards anything recorded earlier.
    for (const Case& c : cases) {
        scene->culling = c.culling;
        scene->Update(0.0f);
        TakeCalls();
        scene->Render();
        std::vector<std::string> drawn = TakeCalls();
        // Both lists are sorted, so only which items were drawn is compared, not their order.
        std::sort(drawn.begin(), drawn.end());
        std::vector<std::string> expected = c.drawn;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(drawn, expected) << "culling " << c.culling;
    }
}

// The -500 translation moves the box from 0..10 to -500..-490, off the left edge. Resetting to
// identity and updating brings it back, so the cull uses the world box that Update recomputes.
TEST_F(RenderTest, CullingFollowsTheWorldBoxAfterAMove) {
    scene->culling = true;
    ModelObject* object = Modelled("o", &scene->root, Box(0, 0, 10, 10));
    object->transform.SetLocalMatrix([] {
        cMatrix m;
        m.InitTranslation({-500, 0, 0});
        return m;
    }());
    scene->Update(0.0f);
    TakeCalls();
    scene->Render();
    EXPECT_TRUE(TakeCalls().empty());
    object->transform.SetLocalMatrix(cMatrix());
    scene->Update(0.0f);
    scene->Render();
    EXPECT_THAT(TakeCalls(), ElementsAre("model:o"));
}

// Draws "name:lit" or "name:unlit" by the device's lighting switch at the time.
struct LightProbe : cGameObject {
    // drawWithoutModel lets the probe be queued and drawn though it has no model.
    LightProbe(const std::string& name, cGameObject* parent) : cGameObject(name, parent) { drawWithoutModel = true; }
    void Draw() override {
        g_calls.push_back(name + (cDirectXGraphics::Instance()->IsLightingEnabled() ? ":lit" : ":unlit"));
    }
};

// "plain" is unlit in every case. "rec" is lit only when lighting was on at the start and the
// local light is enabled. The last check shows the device's lighting switch is back at its
// starting value after each Render. Because "rec" has sort 1, it follows "plain" in the expected
// lists.
TEST_F(RenderTest, LightingFollowsLightRecOnlyWhileLightingWasOnAndALightIsEnabled) {
    auto* lit = new LightProbe("rec", &scene->root);
    lit->lightRec = true;
    lit->sort = 1;
    new LightProbe("plain", &scene->root);
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    cLight light;
    struct Case {
        bool lightingAtStart, lightOn;
        std::vector<std::string> drawn;
    } cases[] = {
        {false, true, {"plain:unlit", "rec:unlit"}},
        {true, false, {"plain:unlit", "rec:unlit"}},
        {true, true, {"plain:unlit", "rec:lit"}},
    };
    for (const Case& c : cases) {
        if (c.lightOn)
            light.Enable();
        else
            light.Disable();
        graphics->EnableLighting(c.lightingAtStart);
        scene->Update(0.0f);
        TakeCalls();
        scene->Render();
        EXPECT_EQ(TakeCalls(), c.drawn) << c.lightingAtStart << c.lightOn;
        EXPECT_EQ(graphics->IsLightingEnabled(), c.lightingAtStart);
    }
    // Disabled at the end so the local light does not stay enabled after the test.
    light.Disable();
}

// LightUser marks its record as used only when it is collected. A reached record gets a light
// index of 0 or more. Once the user is inactive it is not collected, and the index goes back to -1
// on the next Render.
TEST_F(RenderTest, SceneLightsAreEnabledOnlyWhenReachedThisFrame) {
    struct LightUser : cGameObject {
        using cGameObject::cGameObject;
        void CollectDrawItems(cDrawQueue& queue, cCamera** camera) override {
            record->used = true;
            cGameObject::CollectDrawItems(queue, camera);
        }
        cSceneLightRecord* record = nullptr;
    };
    scene->sceneLights.emplace_back();
    cSceneLightRecord& record = scene->sceneLights.back();
    auto* user = new LightUser("user", &scene->root);
    user->record = &record;
    scene->Render();
    EXPECT_GE(record.light.GetIndex(), 0);
    user->properties.active = false;
    scene->Render();
    EXPECT_EQ(record.light.GetIndex(), -1);
    // Cleared so the scene keeps no record that the test used through a reference.
    scene->sceneLights.clear();
}

// World placement is scale 2 plus a (100, 50, 0) offset. The scene origin (110, 60, -10) minus the
// offset gives (10, 10, -10), and dividing by 2 gives (5, 5, -5). The direction (0, 0, 20) becomes
// z 10 the same way.
TEST_F(RenderTest, LocalPickRayIsTheSceneRayInTheObjectsSpace) {
    cGameObject* object = new cGameObject("o", &scene->root);
    cMatrix placement;
    placement.InitScaleTranslation({100, 50, 0}, {2, 2, 2});
    object->transform.SetLocalMatrix(placement);
    scene->Update(0.0f);
    scene->pickRay = {{110, 60, -10}, {0, 0, 20}};
    const cRay local = object->GetLocalPickRay();
    EXPECT_NEAR(local.origin.x, 5.0f, 1e-4);
    EXPECT_NEAR(local.origin.y, 5.0f, 1e-4);
    EXPECT_NEAR(local.origin.z, -5.0f, 1e-4);
    // Not normalised: the direction keeps the scale of the object's space.
    EXPECT_NEAR(local.direction.z, 10.0f, 1e-4);
    // Without a collision shape nothing is hit.
    EXPECT_FALSE(object->HitTestPickRay());
}

TEST_F(RenderTest, DefaultCameraWritesThePickRayBeforeInput) {
    // The device viewport is swapped in only around ProcessInput and then restored, so later tests
    // see the old one.
    const D3DVIEWPORT9 previous = g_deviceViewport;
    g_deviceViewport = {0, 0, 1024, 768, 0.0f, 1.0f};
    scene->ProcessInput();
    g_deviceViewport = previous;
    // The mouse rests at (0, 0): the ray starts at the screen's corner and looks along +z.
    EXPECT_NEAR(scene->pickRay.origin.x, 0.5f, 1e-3);
    EXPECT_GT(scene->pickRay.direction.z, 0.0f);
    EXPECT_FLOAT_EQ(scene->cursorPosition[0], scene->pickRay.origin.x);
}

// With every branch counted, x runs from -5 ("kept", reached through "group") to 10 ("mesh"), and
// "unbounded" leaves both ends as they are. After "doomed" is flagged, its child "mesh" drops out
// and max x falls to 1.
TEST_F(RenderTest, SubtreeBoundsSkipBranchesFlaggedForDeletion) {
    cGameObject* top = new cGameObject("top", &scene->root);
    cGameObject* doomed = new cGameObject("doomed", top);
    Modelled("mesh", doomed, Box(0, 0, 10, 10));
    new ModelObject("unbounded", top);
    Modelled("kept", new cGameObject("group", top), Box(-5, -5, 1, 1));
    scene->Update(0.0f);
    cBoundingBox box;
    AccumulateSubtreeBounds(top, box);
    EXPECT_FLOAT_EQ(box.min.x, -5.0f);
    EXPECT_FLOAT_EQ(box.max.x, 10.0f);
    doomed->deletePending = true;
    cBoundingBox without;
    AccumulateSubtreeBounds(top, without);
    EXPECT_FLOAT_EQ(without.min.x, -5.0f);
    EXPECT_FLOAT_EQ(without.max.x, 1.0f);
}

} // namespace
