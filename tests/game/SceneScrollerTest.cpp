// The scene scroller: the location's set-up, jumps, clamped zoom paths, key-frame timing, and the fade curves.
#include "sources/framework/FadeCurve.h"
#include "sources/framework/cSceneScroller.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

cBoundingBox Box(float x0, float y0, float z0, float x1, float y1, float z1) {
    return cBoundingBox{{x0, y0, z0}, {x1, y1, z1}};
}

// The location's set-up: the view rectangle first, then the scene bounds.
void SetUpLikeALocation(cSceneScroller& scroller) {
    cBoundingBox view = Box(0, 0, 0, 1024, 768, 1);
    scroller.SetViewRect(view);
    scroller.SetSceneBounds(Box(0, 0, 0, 1024, 768, 1));
}

// Keys are time and zoom pairs. The path lasts until the last key, 1.5 s, and ends at zoom 2.0.
const FadeCurve kIspyKeys = {{0.0f, 1.0f}, {0.5f, 1.7f}, {0.9f, 1.9f}, {1.5f, 2.0f}};

// A 1024 by 768 view over a scene of the same size gives scale and zoom 1 and centres the position
// at (512, 384). Its z starts at 0.5, the middle of the 0 to 1 depth, and the first update moves
// it to 0. The view matrix is then identity apart from a z translation of 0.5, which the inverse
// undoes with -0.5.
TEST(SceneScrollerTest, LocationSetUpShowsTheWholeScene) {
    cSceneScroller scroller;
    SetUpLikeALocation(scroller);
    EXPECT_FLOAT_EQ(scroller.scale, 1.0f);
    EXPECT_FLOAT_EQ(scroller.zoom, 1.0f);
    EXPECT_FLOAT_EQ(scroller.position.x, 512.0f);
    EXPECT_FLOAT_EQ(scroller.position.y, 384.0f);
    EXPECT_FLOAT_EQ(scroller.position.z, 0.5f);
    scroller.Update(0.0f);
    EXPECT_FLOAT_EQ(scroller.position.z, 0.0f);
    const cMatrix& m = scroller.viewMatrix;
    EXPECT_FLOAT_EQ(m.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(m.m[1][1], 1.0f);
    EXPECT_FLOAT_EQ(m.m[3][0], 0.0f);
    EXPECT_FLOAT_EQ(m.m[3][1], 0.0f);
    EXPECT_FLOAT_EQ(m.m[3][2], 0.5f);
    EXPECT_FLOAT_EQ(scroller.inverseViewMatrix.m[3][2], -0.5f);
}

// At zoom 1 the view covers the whole scene, so the centre is the only allowed position. A jump to
// (0, 0) is therefore clamped to (512, 384).
TEST(SceneScrollerTest, JumpToTheOriginIsClampedIntoTheScene) {
    cSceneScroller scroller;
    SetUpLikeALocation(scroller);
    scroller.JumpTo({0, 0, 0}, 1.0f);
    EXPECT_FLOAT_EQ(scroller.position.x, 512.0f);
    EXPECT_FLOAT_EQ(scroller.position.y, 384.0f);
    EXPECT_FLOAT_EQ(scroller.position.z, 0.0f);
}

// At zoom 2 the view is 512 by 384. Its centre must then stay within x 256 to 768 and y 192 to
// 576. 200 steps of 1/60 s give 3.3 s, well past the 1.5 s path.
TEST(SceneScrollerTest, ZoomNearACornerEndsInsideTheScene) {
    const cVector3 targets[] = {{5, 5, 0}, {1020, 760, 0}, {1020, 3, 0}};
    for (const cVector3& target : targets) {
        cSceneScroller scroller;
        SetUpLikeALocation(scroller);
        scroller.StartPath(target, kIspyKeys);
        for (int i = 0; i < 200 && scroller.moving; ++i)
            scroller.Update(1.0f / 60.0f);
        EXPECT_FALSE(scroller.moving);
        EXPECT_FLOAT_EQ(scroller.zoom, 2.0f);
        EXPECT_GE(scroller.position.x, 256.0f);
        EXPECT_LE(scroller.position.x, 768.0f);
        EXPECT_GE(scroller.position.y, 192.0f);
        EXPECT_LE(scroller.position.y, 576.0f);
    }
}

// The third update, with dt 0, evaluates at t = 0.5, where the key gives zoom 1.7. That is 0.7 of
// the way from zoom 1 to zoom 2, so the position is 0.7 of the way along the offset (200, 100).
TEST(SceneScrollerTest, KeyedPathMovesWithTheZoom) {
    cSceneScroller scroller;
    SetUpLikeALocation(scroller);
    scroller.StartPath({712, 484, 0}, kIspyKeys);
    EXPECT_FLOAT_EQ(scroller.duration, 1.5f);
    // Each step evaluates at the time reached before it.
    scroller.Update(0.25f);
    scroller.Update(0.25f);
    scroller.Update(0.0f);
    EXPECT_NEAR(scroller.zoom, 1.7f, 1e-5f);
    EXPECT_NEAR(scroller.position.x, 512.0f + 0.7f * 200.0f, 1e-3f);
    EXPECT_NEAR(scroller.position.y, 384.0f + 0.7f * 100.0f, 1e-3f);
    EXPECT_TRUE(scroller.moving);
}

// The 5 s step still evaluates at t = 0, so the path keeps moving. The next step evaluates past
// the end, lands exactly on the target and stops.
TEST(SceneScrollerTest, OvershootEndsExactlyOnTarget) {
    cSceneScroller scroller;
    SetUpLikeALocation(scroller);
    scroller.StartPath({600, 400, 0}, kIspyKeys);
    scroller.Update(5.0f);
    EXPECT_TRUE(scroller.moving);
    scroller.Update(1.0f / 60.0f);
    EXPECT_FALSE(scroller.moving);
    EXPECT_FLOAT_EQ(scroller.zoom, 2.0f);
    EXPECT_FLOAT_EQ(scroller.position.x, 600.0f);
    EXPECT_FLOAT_EQ(scroller.position.y, 400.0f);
}

// Start and end zoom are both 2, so the zoom gives no share of the way to use. Half of the 1 s
// path then moves half of the 100 units, to 562.
TEST(SceneScrollerTest, PathEndingAtTheStartZoomMovesLinearlyInTime) {
    cSceneScroller scroller;
    SetUpLikeALocation(scroller);
    scroller.JumpTo({512, 384, 0}, 2.0f);
    scroller.StartPath({612, 384, 0}, {{0.0f, 2.0f}, {1.0f, 2.0f}});
    scroller.Update(0.5f);
    scroller.Update(0.0f);
    EXPECT_FLOAT_EQ(scroller.position.x, 562.0f);
    EXPECT_TRUE(std::isfinite(scroller.viewMatrix.m[3][0]));
}

// The boxes are zero-sized, inverted in x (100 above 50) and default-built. Each is combined with
// a single-key curve, and every result must stay finite.
TEST(SceneScrollerTest, DegenerateBoxesLeaveEverythingFinite) {
    const cBoundingBox boxes[] = {Box(0, 0, 0, 0, 0, 0), Box(100, 0, 0, 50, 10, 0), cBoundingBox()};
    for (const cBoundingBox& box : boxes) {
        cSceneScroller scroller;
        cBoundingBox view = box;
        scroller.SetViewRect(view);
        scroller.SetSceneBounds(box);
        scroller.JumpTo({10, 10, 0}, 1.0f);
        scroller.StartPath({10, 10, 0}, {{0.0f, 2.0f}});
        scroller.Update(0.1f);
        scroller.Update(0.1f);
        for (float v : {scroller.position.x, scroller.position.y, scroller.position.z, scroller.zoom, scroller.scale})
            EXPECT_TRUE(std::isfinite(v));
        for (auto& row : scroller.viewMatrix.m)
            for (float v : row)
                EXPECT_TRUE(std::isfinite(v));
    }
}

// Before the first key the curve holds the first value, and after the last key it holds the last.
// Between keys it is linear: 1.15 lies halfway from 0.8 to 1.5, giving 0.75.
TEST(FadeCurveTest, EvaluatesBeforeOnBetweenAndAfterTheKeys) {
    const FadeCurve curve = {{0.0f, 0.0f}, {0.8f, 0.0f}, {1.5f, 1.5f}};
    const struct {
        float t, expected;
    } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.4f, 0.0f}, {0.8f, 0.0f}, {1.15f, 0.75f}, {1.5f, 1.5f}, {9.0f, 1.5f}};
    for (const auto& c : cases)
        EXPECT_NEAR(EvaluateFadeCurve(curve, c.t), c.expected, 1e-5f) << c.t;
    FadeCurve late;
    AddFadeCurveKey(late, 0.5f, 0.25f);
    AddFadeCurveKey(late, 1.0f, 1.0f);
    // The first key of this curve is at 0.5, so t = 0.2 takes its value, 0.25. At 0.75, halfway to
    // the next key, the value is 0.625.
    EXPECT_FLOAT_EQ(EvaluateFadeCurve(late, 0.2f), 0.25f);
    EXPECT_FLOAT_EQ(EvaluateFadeCurve(late, 0.75f), 0.625f);
    // A time past every key finds no key and returns size().
    EXPECT_EQ(FindFadeCurveKey(late, 2.0f), late.size());
    ClearFadeCurve(late);
    // An empty curve evaluates to 0.
    EXPECT_FLOAT_EQ(EvaluateFadeCurve(late, 1.0f), 0.0f);
}

} // namespace
