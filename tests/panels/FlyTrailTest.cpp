// Fly-in trails: the key frames of a flight (rest, straight way or the pause at the screen centre, landing),
// flights to the strip centre for slots out of view, the slot shown when the flight lands, and the trail movers
// of the panel's effect list.
#include "PanelFixture.h"

#include "framework/cMemberDelegate.h"
#include "graphics/mesh/cDeviceMeshInstance.h"
#include "sources/panels/cEffectList.h"
#include "sources/panels/cInventoryAdd.h"
#include "sources/panels/cSlotFlyLayer.h"

#include <cmath>

namespace {

// Builds a strip whose frame sits at x 510, y 40. It holds one slot placed 228 to the left, so the
// slot's world x is 510 - 228 = 282, which is where the flights below land. It also holds a
// "center" object at the frame's own origin. The slot holds "lantern" and is in view, and layer is
// the slot's own fly layer.
class FlyTrailTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        DeclareScenes(R"(<resource name="strip" type="scene_resource">
            <clip_rect name="frame" model="panel.cut_frame" local="1 0 0 0 1 0 0 0 1 510 40 0">
              <object name="center"/>
              <inventory name="slot" model="panel.slot" local="1 0 0 0 1 0 0 0 1 -228 0 0">
                <text name="count" model="panel.box_count" font_id="0" visible="0"/>
              </inventory>
            </clip_rect></resource>)");
        root = BuildScene("strip");
        slot = static_cast<cInventorySlot*>(root->node.FindDescendant("slot"));
        ASSERT_NE(slot, nullptr);
        slot->SetItem("lantern");
        // With inView set, a flight lands on the slot itself; the out-of-view test clears it to
        // get the strip-centre landing instead.
        slot->inView = true;
        scene->RefreshObject(root);
        layer = slot->flyLayer;
    }
    void TearDown() override {
        // stripCentre is static and one test points it at a node of this fixture's scene, so it is
        // cleared before that scene goes away.
        cSlotFlyLayer::stripCentre = nullptr;
        PanelTest::TearDown();
    }

    // Every request starts at depth 7, which lets the first test tell the rest key's depth from
    // the layer's depth of -340.
    static cInventoryAdd Request(float x, float y, const char* style = "") {
        cInventoryAdd request("lantern", 1);
        request.style = style;
        request.hasStart = true;
        request.startMatrix.InitTranslation({x, y, 7.0f});
        return request;
    }
    // Always the newest trail's keys; the reference points into layer->trails, so it is read again
    // after anything that could change that vector.
    const std::vector<cKeyframe>& Keys() { return layer->trails.back().track.keys; }
    // Length of the first matrix row, so the measured scale is unaffected by any rotation in the
    // key.
    static float ScaleX(const cKeyframe& key) { return std::hypot(key.matrix.m[0][0], key.matrix.m[0][1]); }

    cGameObject* root = nullptr;
    cInventorySlot* slot = nullptr;
    cSlotFlyLayer* layer = nullptr;
};

TEST_F(FlyTrailTest, AFlightRestsThenFliesAtEightHundredUnitsASecond) {
    slot->ApplyAdd(Request(100.0f, 500.0f));
    EXPECT_FALSE(slot->shown);
    EXPECT_TRUE(layer->IsActive());
    ASSERT_EQ(layer->trails.size(), 1u);
    const std::vector<cKeyframe>& keys = Keys();
    ASSERT_EQ(keys.size(), 4u);
    const float z = layer->transform.worldMatrix.m[3][2];
    EXPECT_FLOAT_EQ(z, -340.0f);
    const float d = std::hypot(282.0f - 100.0f, cSlotFlyLayer::kLandingY - 500.0f);
    // The keys are the 0.2 s rest, the straight flight of d / 800 seconds, and a 1 ms step that
    // only drops alpha to 0, which gives the four keys.
    const float times[] = {0.0f, 0.2f, 0.2f + d / 800.0f, 0.2f + d / 800.0f + 0.001f};
    const float alphas[] = {1, 1, 1, 0};
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_NEAR(keys[i].time, times[i], 1e-5f) << i;
        EXPECT_FLOAT_EQ(keys[i].color.a, alphas[i]) << i;
    }
    // The rest keeps the request's own depth; the rest of the way runs at the layer's.
    EXPECT_FLOAT_EQ(keys[0].matrix.m[3][2], 7.0f);
    EXPECT_FLOAT_EQ(keys[1].matrix.m[3][0], 100.0f);
    EXPECT_FLOAT_EQ(keys[1].matrix.m[3][2], z);
    EXPECT_FLOAT_EQ(keys[2].matrix.m[3][0], 282.0f);
    EXPECT_FLOAT_EQ(keys[2].matrix.m[3][1], cSlotFlyLayer::kLandingY);
    EXPECT_TRUE(layer->trails.back().track.playing);
}

// noPause drops the rest key, so there are three keys and the first one, at time 0, is already at
// the layer depth of -340.
TEST_F(FlyTrailTest, WithoutPauseTheFlightStartsAtOnce) {
    cInventoryAdd request = Request(100.0f, 500.0f);
    request.noPause = true;
    slot->ApplyAdd(request);
    const std::vector<cKeyframe>& keys = Keys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_FLOAT_EQ(keys[0].time, 0.0f);
    EXPECT_FLOAT_EQ(keys[0].matrix.m[3][2], -340.0f);
}

TEST_F(FlyTrailTest, ACentreFlightPausesEnlargedAndPulsesTwice) {
    // 800 units straight above the landing point: one second of flight.
    slot->ApplyAdd(Request(282.0f, 800.0f + cSlotFlyLayer::kLandingY, "center"));
    const cSlotTrail& trail = layer->trails.back();
    const std::vector<cKeyframe>& keys = Keys();
    const float times[] = {0.0f, 0.2f, 0.7f, 0.9f, 1.1f, 1.3f, 1.5f, 2.5f, 2.501f};
    const float scales[] = {1, 1, 4, 3.6f, 4, 3.6f, 4, 1, 1};
    ASSERT_EQ(keys.size(), std::size(times));
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_NEAR(keys[i].time, times[i], 1e-5f) << i;
        EXPECT_NEAR(ScaleX(keys[i]), scales[i], 1e-5f) << i;
        EXPECT_FLOAT_EQ(keys[i].color.a, i + 1 < keys.size() ? 1.0f : 0.0f) << i;
    }
    EXPECT_FLOAT_EQ(keys[2].matrix.m[3][0], 512.0f);
    EXPECT_FLOAT_EQ(keys[2].matrix.m[3][1], 384.0f);
    EXPECT_FLOAT_EQ(trail.centreTime, 0.7f);

    // Counted as on its way to the centre until the track passes it.
    EXPECT_TRUE(trail.IsBeforeCentre());
    // Six steps of 0.1 s reach 0.6 s, still short of centreTime 0.7; two more reach 0.8 s, past
    // it.
    for (int i = 0; i < 6; ++i)
        layer->Update(0.1f);
    EXPECT_TRUE(layer->trails.back().IsBeforeCentre());
    layer->Update(0.1f);
    layer->Update(0.1f);
    EXPECT_FALSE(layer->trails.back().IsBeforeCentre());
}

TEST_F(FlyTrailTest, ASlotOutOfViewReceivesItsFlightAtTheStripCentre) {
    // Out of view, the landing x comes from this node's world x, 510, and the landing y stays
    // kLandingY.
    cSlotFlyLayer::stripCentre = root->node.FindDescendant("center");
    slot->inView = false;
    slot->ApplyAdd(Request(100.0f, 500.0f));
    EXPECT_FLOAT_EQ(Keys()[2].matrix.m[3][0], 510.0f);
    EXPECT_FLOAT_EQ(Keys()[2].matrix.m[3][1], cSlotFlyLayer::kLandingY);
}

TEST_F(FlyTrailTest, TheSlotShowsWhenTheFlightLandsAndTheTrailRunsOut) {
    // 440 / 800 = 0.55 s of flight plus 0.2 s of rest and 1 ms of fade, about 16 steps of 0.05 s.
    // The 100-frame cap only stops a track that never ends from hanging the test.
    slot->ApplyAdd(Request(282.0f, 440.0f + cSlotFlyLayer::kLandingY)); // half a second of flight
    ASSERT_TRUE(layer->trails.back().emitter);
    int frames = 0;
    while (layer->trails.back().track.playing && frames < 100) {
        EXPECT_FALSE(slot->shown);
        layer->Update(0.05f);
        ++frames;
    }
    EXPECT_TRUE(slot->shown);
    // The trail goes only once its emitter plays nothing any more; then the layer rests.
    ASSERT_FALSE(layer->trails.empty());
    // The emitter can outlive the track by many frames; 2000 steps is only an upper bound.
    while (!layer->trails.empty() && frames < 2000) {
        layer->Update(0.05f);
        ++frames;
    }
    EXPECT_TRUE(layer->trails.empty());
    EXPECT_FALSE(layer->IsActive());
    EXPECT_TRUE(slot->shown);
}

TEST_F(FlyTrailTest, AnItemWithoutAnImageFliesItsTrailAlone) {
    // An unknown item still gets an image object but no mesh; the flight must then run on the
    // emitter alone and still show the slot at the end.
    slot->SetItem("no_such_item");
    ASSERT_TRUE(slot->image);
    EXPECT_FALSE(slot->image->GetMesh());
    slot->ApplyAdd(Request(282.0f, 200.0f));
    ASSERT_EQ(layer->trails.size(), 1u);
    EXPECT_TRUE(layer->trails.back().emitter);
    for (int i = 0; i < 2000 && !layer->trails.empty(); ++i) {
        layer->Update(0.05f);
        // Rendering each step also draws the mesh-less trail.
        Render();
    }
    EXPECT_TRUE(layer->trails.empty());
    EXPECT_TRUE(slot->shown);
}

TEST_F(FlyTrailTest, AnItemWithoutAStartShowsAtOnce) {
    // No start matrix means no flight: the slot shows at once and no trail is made.
    cInventoryAdd request("lantern", 2);
    slot->ApplyAdd(request);
    EXPECT_TRUE(slot->shown);
    EXPECT_TRUE(layer->trails.empty());
    slot->ApplyAdd(Request(100, 100));
    // Clearing the image removes the flight started just before as well as the image.
    slot->ClearImage();
    EXPECT_TRUE(layer->trails.empty());
    EXPECT_FALSE(slot->image);
}

// Counts end callbacks so the test can check that a mover ends exactly once.
struct EndCounter {
    void End(cTrailMover*) { ++count; }
    int count = 0;
};

// A one-second move from (0, 0) to (100, 40). Add only queues the record, so records stays empty
// until the first Update. At 0.25 s the position is linear (25, 10) and alpha is 0.5; alpha
// reaches 1 by 0.75 s. The step to 1.25 s ends the mover, fires the callback once, drops the
// record and leaves x at the end point.
TEST_F(FlyTrailTest, TrailMoversMoveFadeAndEndOnce) {
    cGameObject* moved = root->node.FindDescendant("center");
    cEffectList list(root);
    EndCounter ends;
    auto mover = std::make_unique<cTrailMover>();
    cTrailMover* record = mover.get();
    record->start = {0, 0, 5};
    record->end = {100, 40, 5};
    record->duration = 1.0f;
    record->movedObject = moved;
    record->endCallback = MakeDelegate(&ends, &EndCounter::End);
    list.Add(std::move(mover));
    EXPECT_TRUE(list.records.empty());
    list.Update(0.25f);
    ASSERT_EQ(list.records.size(), 1u);
    EXPECT_FLOAT_EQ(moved->transform.localMatrix.m[3][0], 25.0f);
    EXPECT_FLOAT_EQ(moved->transform.localMatrix.m[3][1], 10.0f);
    EXPECT_FLOAT_EQ(moved->transform.localColour.a, 0.5f);
    list.Update(0.5f);
    EXPECT_FLOAT_EQ(moved->transform.localColour.a, 1.0f);
    EXPECT_EQ(ends.count, 0);
    list.Update(0.5f);
    EXPECT_EQ(ends.count, 1);
    EXPECT_TRUE(list.records.empty());
    EXPECT_FLOAT_EQ(moved->transform.localMatrix.m[3][0], 100.0f);

    // A fade takes the object's world colour and steps its alpha.
    cTrailMover fade;
    fade.fadeMode = true;
    fade.duration = 2.0f;
    fade.movedObject = moved;
    moved->transform.worldColour = {1, 1, 1, 1};
    fade.Update(0.5f);
    EXPECT_FLOAT_EQ(moved->transform.localColour.a, 0.75f);
    EXPECT_FALSE(fade.IsFinished());

    // A mesh drawn without an object leaves the depth test as it was.
    cDeviceMeshInstance mesh("inventory.lantern");
    cTrailMover drawn;
    drawn.mesh = &mesh;
    for (bool depth : {true, false}) {
        graphics->BeginFrame();
        graphics->EnableDepthTest(depth);
        drawn.Draw();
        EXPECT_EQ(graphics->IsDepthTestEnabled(), depth);
        graphics->EndFrame();
    }
}

} // namespace

namespace {

class FlyTrailFrameTest : public paneltest::PanelTest {};

// From a start at (180, 600), twenty 0.05 s scene steps make 1 s of play in the full game panel.
TEST_F(FlyTrailFrameTest, ACentreFlightMidPulse) {
    cGameObject* panel = BuildScene("gamepanel");
    auto* slot = static_cast<cInventorySlot*>(panel->node.FindDescendant("inventory_0"));
    ASSERT_NE(slot, nullptr);
    // The slot is clipped by the panel's own cut frame, as in the game, so the golden image
    // includes the clipping.
    slot->clipFrame = panel->node.FindByPath("inv_panel/cut_frame");
    slot->properties.active = true;
    slot->SetItem("lantern");
    slot->inView = true;
    scene->RefreshObject(panel);
    cInventoryAdd request("lantern", 1);
    request.style = "center";
    request.hasStart = true;
    request.startMatrix.InitTranslation({180.0f, 600.0f, 0.0f});
    slot->ApplyAdd(request);
    // Past the centre and into the first pulse.
    for (int i = 0; i < 20; ++i)
        scene->Update(0.05f);
    // The trail must still exist so that the golden image shows the flight and not just the
    // finished slot.
    ASSERT_EQ(slot->flyLayer->trails.size(), 1u);
    ExpectGolden("trail_centre_pulse", Render());
}

} // namespace
