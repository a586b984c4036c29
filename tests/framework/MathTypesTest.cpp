// Tests of the maths types: vectors, matrices, quaternions, planes, boxes, frustums, polygons, angles, random.
#include "framework/MathUtils.h"
#include "framework/cBoundingBox.h"
#include "framework/cFrustum.h"
#include "framework/cMatrix.h"
#include "framework/cPlane.h"
#include "framework/cQuaternion.h"
#include "framework/cVector3.h"
#include "framework/cVector4.h"
#include "platform/Random.h"
#include "platform/d3dx9/D3DXMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void ExpectMatrixNear(const cMatrix& a, const cMatrix& b, float tolerance = 1e-5f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], tolerance) << "element " << r << c;
}

void ExpectVectorNear(const cVector3& a, const cVector3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Vector3, NormalizeLeavesTinyVectorsAlone) {
    cVector3 v{3, 0, 4};
    v.Normalize();
    ExpectVectorNear(v, {0.6f, 0, 0.8f}, 1e-7f);
    cVector3 tiny{0.000001f, 0, 0};
    tiny.Normalize();
    EXPECT_EQ(tiny.x, 0.000001f);
}

TEST(Vector3, AngleBetweenParallelVectorsIsZeroNotNan) {
    // Pairs whose cosine rounds to just above 1 in float.
    const cVector3 cases[][2] = {{{-9.45224762f, 0.688278198f, 3.40934944f}, {-78.2574f, 5.69837f, 28.2268f}},
                                 {{1, 1, 1}, {1, 1, 1}},
                                 {{0.1f, 0.2f, 0.3f}, {0.3f, 0.6f, 0.9f}}};
    for (const auto& pair : cases) {
        const float angle = pair[0].AngleBetween(pair[1]);
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(angle, 0.0f, 1e-3f);
    }
    EXPECT_NEAR((cVector3{1, 0, 0}.AngleBetween({0, 2, 0})), kPi / 2, 1e-6f);
    EXPECT_NEAR((cVector3{1, 0, 0}.AngleBetween({-3, 0, 0})), kPi, 1e-6f);
}

TEST(Vector4, MinIsComponentWise) {
    cVector4 out;
    const cVector4& result = cVector4{1, 5, -2, 7}.Min(out, {3, 4, -1, 7});
    EXPECT_EQ(&result, &out);
    EXPECT_EQ(out.x, 1);
    EXPECT_EQ(out.y, 4);
    EXPECT_EQ(out.z, -2);
    EXPECT_EQ(out.w, 7);
}

TEST(Matrix, LayoutMatchesTheD3DXMatrix) {
    static_assert(sizeof(cMatrix) == 64);
    cMatrix m;
    m.InitTranslation({1, 2, 3});
    const auto d = std::bit_cast<D3DXMATRIX>(m);
    EXPECT_EQ(d._41, 1.0f);
    EXPECT_EQ(d._42, 2.0f);
    EXPECT_EQ(d._43, 3.0f);
    EXPECT_EQ(d._44, 1.0f);
}

TEST(Matrix, RotationAboutZEqualsInitRotationZ) {
    for (float angle : {0.3f, -1.2f, 2.9f}) {
        cMatrix z, axis;
        z.InitRotationZ(angle);
        EXPECT_EQ(&axis.InitRotationAxis({0, 0, 2}, angle), &axis);
        ExpectMatrixNear(axis, z, 1e-6f);
        EXPECT_FLOAT_EQ(z.m[0][1], std::sin(angle));
        EXPECT_FLOAT_EQ(z.m[1][0], -std::sin(angle));

        // The matching quaternion gives the same matrix, both ways.
        cQuaternion q{0, 0, std::sin(angle / 2), std::cos(angle / 2)};
        cMatrix fromQuaternion;
        fromQuaternion.InitFromQuaternion(q);
        ExpectMatrixNear(fromQuaternion, z);
        cQuaternion back;
        z.GetRotation(back);
        cMatrix again;
        again.InitFromQuaternion(back);
        ExpectMatrixNear(again, z);
    }
}

TEST(Matrix, TimesItsInverseIsTheIdentity) {
    cMatrix m;
    m.InitRotationAxis({1, 2, -1}, 0.8f);
    m.ScaleRows({2, 0.5f, 3});
    m.m[3][0] = 10;
    m.m[3][1] = -4;
    m.m[3][2] = 7;
    cMatrix inverse = m, product;
    inverse.Invert();
    ExpectMatrixNear(m.Multiply(product, inverse), cMatrix{});
    ExpectMatrixNear(inverse.Multiply(product, m), cMatrix{});
}

TEST(Matrix, InvertOfASingularMatrixLeavesItUnchanged) {
    cMatrix m;
    m.InitScaleTranslation({1, 2, 3}, {1, 0, 1});
    const cMatrix before = m;
    m.Invert();
    ExpectMatrixNear(m, before, 0.0f);
}

TEST(Matrix, MultiplyAppliesThisFirst) {
    cMatrix rotate, move, both;
    rotate.InitRotationZ(kPi / 2);
    move.InitTranslation({5, 0, 0});
    rotate.Multiply(both, move);
    cVector3 p;
    ExpectVectorNear(TransformPoint(p, {1, 0, 0}, both), {5, 1, 0});
    // The output may be the matrix itself.
    rotate.Multiply(rotate, move);
    ExpectMatrixNear(rotate, both, 0.0f);
}

TEST(Matrix, ElementWiseOperationsAndTranspose) {
    cMatrix a, b, out;
    for (int i = 0; i < 16; ++i) {
        a.m[i / 4][i % 4] = static_cast<float>(i);
        b.m[i / 4][i % 4] = 1.0f;
    }
    a.Subtract(out, b);
    EXPECT_EQ(out.m[0][0], -1.0f);
    EXPECT_EQ(out.m[3][3], 14.0f);
    a.Add(out, b);
    EXPECT_EQ(out.m[2][1], 10.0f);
    a.Scaled(out, 2.0f);
    EXPECT_EQ(out.m[1][2], 12.0f);
    EXPECT_EQ(a.m[1][2], 6.0f);
    out.ScaleAll(0.5f);
    ExpectMatrixNear(out, a, 0.0f);
    out.Transpose();
    EXPECT_EQ(out.m[0][3], 12.0f);
    EXPECT_EQ(out.m[3][0], 3.0f);
}

TEST(Matrix, ScaleRowsAndGetScale) {
    cMatrix m;
    m.InitRotationAxis({1, 1, 0}, 0.6f);
    m.m[3][0] = 9;
    m.ScaleRows({2, 3, 4});
    cVector3 scale;
    m.GetScale(scale);
    ExpectVectorNear(scale, {2, 3, 4});
    EXPECT_EQ(m.m[3][0], 9.0f); // the translation row stays
    EXPECT_EQ(m.m[3][3], 1.0f);

    cMatrix st;
    st.InitScaleTranslation({7, 8, 9}, {2, 3, 4});
    const cMatrix expected{{{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {7, 8, 9, 1}}};
    ExpectMatrixNear(st, expected, 0.0f);
}

TEST(Matrix, RotateTowardsPointsTheForwardAxisAtTheTarget) {
    struct Case {
        cVector3 position, target;
    };
    const Case cases[] = {
        {{0, 0, -1800}, {0, 0, 0}}, // straight ahead: identity rotation
        {{0, 0, 0}, {5, 0, 0}},     // a quarter turn to +x
        {{1, 2, 3}, {-4, 6, 1}},    // anywhere
        {{0, 0, 0}, {0, 0, -3}},    // straight behind: half a turn about y
    };
    for (const Case& c : cases) {
        cMatrix m;
        m.InitRotationAxis({0.2f, 1, 0.4f}, 1.0f); // any previous rotation is dropped
        m.ScaleRows({2, 2, 2});
        m.m[3][0] = c.position.x;
        m.m[3][1] = c.position.y;
        m.m[3][2] = c.position.z;
        m.RotateTowards(c.target);

        cVector3 direction = c.target - c.position;
        direction.Normalize();
        ExpectVectorNear({m.m[2][0], m.m[2][1], m.m[2][2]}, direction);
        ExpectVectorNear(m.GetTranslation(), c.position, 0.0f);
        cVector3 scale;
        m.GetScale(scale);
        ExpectVectorNear(scale, {1, 1, 1});
    }

    cMatrix ahead;
    ahead.InitTranslation({0, 0, -1800});
    ahead.RotateTowards({0, 0, 0});
    cMatrix expected;
    expected.InitTranslation({0, 0, -1800});
    ExpectMatrixNear(ahead, expected, 0.0f);

    // A target on the position itself has no direction: plain orientation, no NaN.
    cMatrix same;
    same.InitRotationZ(1.0f);
    same.m[3][0] = 4;
    same.RotateTowards({4, 0, 0});
    expected.InitTranslation({4, 0, 0});
    ExpectMatrixNear(same, expected, 0.0f);
}

TEST(Matrix, ParseMatrix12) {
    cMatrix m;
    for (int i = 0; i < 16; ++i)
        m.m[i / 4][i % 4] = 9.0f;
    EXPECT_EQ(ParseMatrix12("1 2.5 -3", m), 3);
    const cMatrix partial{{{1, 2.5f, -3, 0}, {9, 9, 9, 0}, {9, 9, 9, 0}, {9, 9, 9, 1}}};
    ExpectMatrixNear(m, partial, 0.0f);

    EXPECT_EQ(ParseMatrix12("1 0 0\t0 1 0\n0 0 1 +10 -20 3e1 99", m), 12);
    cMatrix expected;
    expected.InitTranslation({10, -20, 30});
    ExpectMatrixNear(m, expected, 0.0f);

    EXPECT_EQ(ParseMatrix12("x 1 2", m), 0);
    EXPECT_EQ(ParseMatrix12("4,5", m), 1);
    EXPECT_EQ(m.m[0][0], 4.0f);
    EXPECT_EQ(ParseMatrix12("", m), 0);
}

TEST(Quaternion, SlerpThroughTheMemberMatchesTheHalfAngle) {
    const cQuaternion identity, quarter{0, 0, std::sin(kPi / 4), std::cos(kPi / 4)};
    cQuaternion half;
    EXPECT_EQ(&identity.Slerp(half, quarter, 0.5f), &half);
    cMatrix fromHalf, expected;
    fromHalf.InitFromQuaternion(half);
    expected.InitRotationZ(kPi / 4);
    ExpectMatrixNear(fromHalf, expected);
}

TEST(MathFunctions, ClampToBoundsInEitherOrder) {
    struct Case {
        float value, a, b, expected;
    };
    const Case cases[] = {{15, 10, 0, 10}, {-5, 10, 0, 0}, {5, 10, 0, 5},
                          {15, 0, 10, 10}, {-5, 0, 10, 0}, {5, 0, 10, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(ClampToBoundsF(c.value, c.a, c.b), c.expected);
        EXPECT_EQ(ClampToBounds(static_cast<int>(c.value), static_cast<int>(c.a), static_cast<int>(c.b)),
                  static_cast<int>(c.expected));
    }
}

TEST(MathFunctions, AnglesAndSignedAngles) {
    struct Case {
        float a, b, limit;
        bool close;
    };
    const Case cases[] = {
        {0.1f, 6.2f, 0.2f, true}, // 0.183 apart across zero
        {0.1f, 6.2f, 0.15f, false},
        {-0.1f, 0.05f, 0.2f, true}, // a negative angle wraps
        {1.0f, 1.0f + 4 * kPi, 0.01f, true},
        {0.0f, kPi, 3.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AreAnglesClose(c.a, c.b, c.limit), c.close) << c.a << " " << c.b;

    // Negative when b.x * a.y - a.x * b.y < 0: with y growing downwards on screen, a clockwise-looking turn.
    EXPECT_NEAR(SignedAngle({1, 0, 0}, {0, 1, 0}), -kPi / 2, 1e-6f);
    EXPECT_NEAR(SignedAngle({0, 1, 0}, {1, 0, 0}), kPi / 2, 1e-6f);
    // Unit vectors whose dot product rounds past 1 still give an angle.
    const cVector3 u{0.6f, 0.8f, 0};
    EXPECT_FALSE(std::isnan(SignedAngle(u, u)));
}

TEST(MathFunctions, TransformPointDropsWWithoutDividing) {
    cMatrix m;
    m.m[3][3] = 2.0f;
    m.m[0][3] = 1.0f;
    m.m[3][0] = 3.0f;
    cVector3 p;
    ExpectVectorNear(TransformPoint(p, {1, 2, 3}, m), {4, 2, 3}, 0.0f);
    cVector4 v;
    TransformVector4(v, {1, 2, 3, 1}, m);
    EXPECT_EQ(v.w, 3.0f);
}

TEST(MathFunctions, RandomUnitReachesOneAndSeedsRepeat) {
    // This seed makes the generator's next output 32767.
    plat::SeedRand(4028364353u);
    EXPECT_EQ(RandomUnit(), 1.0f);
    plat::SeedRand(77);
    const int first = Random();
    plat::SeedRand(77);
    EXPECT_EQ(Random(), first);
    SeedRandom();
    for (int i = 0; i < 100; ++i) {
        const float u = RandomUnit();
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 1.0f);
    }
}

TEST(Plane, FromPointsAndRayCrossing) {
    cPlane plane;
    plane.InitFromPoints({0, 0, 5}, {1, 0, 5}, {0, 1, 5});
    EXPECT_FLOAT_EQ(plane.c, 1.0f);
    EXPECT_FLOAT_EQ(plane.d, -5.0f);

    float t = -1;
    EXPECT_TRUE(plane.IntersectRay({{0, 0, 0}, {0, 0, 2}}, t));
    EXPECT_FLOAT_EQ(t, 2.5f);
    EXPECT_FALSE(plane.IntersectRay({{0, 0, 10}, {0, 0, 1}}, t)); // behind the origin
    EXPECT_FLOAT_EQ(t, -5.0f);
    t = 42;
    EXPECT_FALSE(plane.IntersectRay({{0, 0, 0}, {1, 0, 0}}, t)); // parallel: output untouched
    EXPECT_EQ(t, 42.0f);

    cPlane degenerate{0.000001f, 0, 0, 3};
    degenerate.Normalize();
    EXPECT_EQ(degenerate.d, 3.0f);
}

TEST(BoundingBox, EmptyGrowAndCorners) {
    cBoundingBox box;
    EXPECT_EQ(box.min.x, 3.4028235e38f);
    EXPECT_EQ(box.max.z, -3.4028235e38f);
    box.AddPoint({1, 2, 3});
    box.AddPoint({-1, 5, 0});
    cVector3 size;
    ExpectVectorNear(box.GetSize(size), {2, 3, 3}, 0.0f);

    cBoundingBox other;
    other.InitFromPoints({4, 0, 1}, {2, -1, 2});
    box.AddBox(other);
    ExpectVectorNear(box.min, {-1, -1, 0}, 0.0f);
    ExpectVectorNear(box.max, {4, 5, 3}, 0.0f);

    const cVector3 expected[] = {{-1, -1, 0}, {-1, -1, 3}, {4, -1, 0}, {-1, 5, 0}, {4, 5, 0},
                                 {4, -1, 3},  {-1, 5, 3},  {4, 5, 3},  {4, 5, 3}};
    for (int i = 0; i < 9; ++i) {
        cVector3 corner;
        ExpectVectorNear(box.GetCorner(corner, i == 8 ? 9 : i), expected[i], 0.0f);
    }
}

TEST(BoundingBox, TransformBoundsTheTurnedCorners) {
    cBoundingBox box;
    box.InitFromPoints({0, 0, 0}, {2, 1, 1});
    cMatrix m;
    m.InitRotationZ(kPi / 2);
    m.m[3][2] = 10;
    box.Transform(m);
    ExpectVectorNear(box.min, {-1, 0, 10});
    ExpectVectorNear(box.max, {0, 2, 11});
}

TEST(BoundingBox, IntersectRay) {
    cBoundingBox box;
    box.InitFromPoints({-1, -1, -1}, {1, 1, 1});
    struct Case {
        cRay ray;
        bool hit;
        float distance;
    };
    const Case cases[] = {
        {{{0, 0, -5}, {0, 0, 1}}, true, 4},     // entry
        {{{0, 0, 0}, {0, 0, 1}}, true, 1},      // from inside: exit
        {{{0, 0, 5}, {0, 0, 1}}, true, -4},     // box wholly behind: negative exit
        {{{3, 0, -5}, {0, 0, 1}}, false, 0},    // beside, parallel
        {{{1, 1, -5}, {0, 0, 1}}, true, 4},     // along the edge, direction 0 on two axes
        {{{-5, 0.5f, -5}, {1, 0, 1}}, true, 4}, // diagonal in x-z
        {{{-5, 0, 0}, {1, 1, 0}}, false, 0},    // passes above the corner
        {{{-4, -4, -4}, {0.5f, 0.5f, 0.5f}}, true, 6},
    };
    for (const Case& c : cases) {
        float distance = 123;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit) << c.ray.origin.x << " " << c.ray.origin.y;
        if (c.hit) {
            EXPECT_FLOAT_EQ(distance, c.distance);
        }
    }
}

// The axis tests take the segment's whole length on either side of its midpoint, so the segment reaches half its
// length beyond each end; the cross-product tests bound it sideways as an infinite line.
TEST(BoundingBox, IntersectsSegmentReachesHalfItsLengthBeyondItsEnds) {
    cBoundingBox box;
    box.InitFromPoints({-1, -1, -1}, {1, 1, 1});
    struct Case {
        cRay segment;
        bool overlap;
    };
    const Case cases[] = {
        {{{0, 0, -5}, {0, 0, 10}}, true},    // through
        {{{0, 0, -5}, {0, 0, 3}}, true},     // ends one unit short, within half its length of the face
        {{{0, 0, -5}, {0, 0, 2.5f}}, false}, // ends 1.5 short: the reach of 1.25 falls 0.25 short
        {{{0, 0, -5}, {0, 0, 2}}, false},    // ends two units short, only one beyond its end
        {{{0, 0, -5}, {0, 0, 4}}, true},     // ends on the face
        {{{0, 0, 4}, {0, 0, -2}}, true},     // backwards, its reach of 1 just touches the face: equal overlaps
        {{{0, 0, 3}, {0, 0, -1}}, false},    // backwards, stops one short: the reach of 0.5 leaves a gap
        {{{0, 0, 0}, {0, 0, 0.1f}}, true},   // wholly inside
        {{{3, 0, -5}, {0, 0, 10}}, false},   // beside
        {{{-3, 0, 0}, {6, 6, 0}}, false},    // passes the corner diagonally
        {{{-3, -2, 0}, {6, 6, 0}}, true},    // cuts the corner
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.IntersectsSegment(c.segment), c.overlap)
            << c.segment.origin.x << " " << c.segment.origin.y << " " << c.segment.direction.z;
}

TEST(Frustum, BoxesAgainstTheDefaultCamera) {
    // Orthographic 1024 x 768, depth 1..2000, camera at z = -1800 looking along +z.
    const auto ortho = [] {
        D3DXMATRIX p;
        D3DXMatrixOrthoOffCenterLH(&p, 0, 1024, 0, 768, 1, 2000);
        return std::bit_cast<cMatrix>(p);
    }();
    cMatrix view, viewProjection;
    view.InitTranslation({0, 0, 1800});
    view.Multiply(viewProjection, ortho);
    cFrustum frustum;
    frustum.InitFromMatrix(viewProjection);
    // Near is column 2 alone; left is column 3 plus column 0.
    EXPECT_FLOAT_EQ(frustum.planes[cFrustum::kNear].c, viewProjection.m[2][2]);
    EXPECT_FLOAT_EQ(frustum.planes[cFrustum::kLeft].d, viewProjection.m[3][3] + viewProjection.m[3][0]);

    struct Case {
        cVector3 min, max;
        bool inside;
    };
    const Case cases[] = {
        {{100, 100, 0}, {200, 200, 10}, true},         {{-50, 100, 0}, {10, 200, 10}, true}, // straddles the left edge
        {{-50, 100, 0}, {-10, 200, 10}, false},                                              // left of it
        {{100, 800, 0}, {200, 900, 10}, false},                                              // above the top
        {{100, 100, 300}, {200, 200, 400}, false},     // view depth 2100 and more, past far 2000
        {{100, 100, -1900}, {200, 200, -1850}, false}, // behind the camera
    };
    for (const Case& c : cases) {
        cBoundingBox box;
        box.InitFromPoints(c.min, c.max);
        EXPECT_EQ(frustum.IntersectsBox(box), c.inside) << c.min.x << " " << c.min.y << " " << c.min.z;
    }
}

TEST(Polygon, PointInPolygon) {
    const cVector3 square[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const cVector3 reversed[] = {{0, 4, 0}, {4, 4, 0}, {4, 0, 0}, {0, 0, 0}};
    // An L shape, whose notch vertex (2, 2) lies level with test points.
    const cVector3 ell[] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}, {2, 4, 0}, {0, 4, 0}};
    struct Case {
        cVector3 point;
        bool inSquare, inEll;
    };
    const Case cases[] = {
        {{2, 1, 0}, true, true},    {{3, 3, 0}, true, false}, {{1, 3, 0}, true, true},     {{5, 1, 0}, false, false},
        {{-1, 2, 0}, false, false}, {{1, 2, 0}, true, true},  {{3, 2.5f, 0}, true, false}, {{2, -1, 0}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointInPolygon(square, 4, c.point, false), c.inSquare) << c.point.x << "," << c.point.y;
        EXPECT_EQ(PointInPolygon(reversed, 4, c.point, false), c.inSquare) << c.point.x << "," << c.point.y;
        EXPECT_EQ(PointInPolygon(ell, 6, c.point, false), c.inEll) << c.point.x << "," << c.point.y;
    }
    // Boundary points take the caller's answer: a vertex (including the last one), a vertical and a slanted edge.
    const cVector3 triangle[] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    for (const cVector3& p :
         {cVector3{0, 4, 0}, cVector3{4, 0, 0}, cVector3{0, 2, 0}, cVector3{2, 2, 0}, cVector3{2, 0, 0}}) {
        EXPECT_TRUE(PointInPolygon(triangle, 3, p, true)) << p.x << "," << p.y;
        EXPECT_FALSE(PointInPolygon(triangle, 3, p, false)) << p.x << "," << p.y;
    }
    EXPECT_FALSE(PointInPolygon(square, 0, {1, 1, 0}, true));
}

TEST(Polygon, IntersectRayPolygon) {
    const cVector3 quad[] = {{0, 0, 5}, {4, 0, 5}, {4, 4, 5}, {0, 4, 5}};
    float t = -1;
    EXPECT_TRUE(IntersectRayPolygon(quad, 4, {{1, 1, 0}, {0, 0, 2}}, t));
    EXPECT_FLOAT_EQ(t, 2.5f);
    EXPECT_FALSE(IntersectRayPolygon(quad, 4, {{5, 1, 0}, {0, 0, 1}}, t)); // misses the outline
    EXPECT_FALSE(IntersectRayPolygon(quad, 4, {{1, 1, 0}, {1, 0, 0}}, t)); // parallel to the plane
    EXPECT_FALSE(IntersectRayPolygon(quad, 4, {{0, 0, 0}, {0, 0, 1}}, t)); // a vertex counts as outside
    EXPECT_FALSE(IntersectRayPolygon(quad, 2, {{1, 1, 0}, {0, 0, 1}}, t)); // too few vertices for a plane
}

} // namespace
