// Tests of the D3DX maths stand-in: conventions (left-handed, row vectors), inversion, quaternions, projections.
#include "platform/d3dx9/D3DXMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Single-precision pi, so angles such as kPi / 2 are built in float like the values the functions
// take.
constexpr float kPi = std::numbers::pi_v<float>;

// Each of the sixteen elements is its own expectation, so every differing element is reported; a
// tolerance of 0 demands exact equality, used where the result must be bit-identical.
void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float tolerance = 1e-5f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], tolerance) << "element " << r << c;
}

// Relies on D3DXMatrixIdentity returning its output pointer, so the filled matrix is copied out
// through it.
D3DXMATRIX Identity() {
    D3DXMATRIX m;
    return *D3DXMatrixIdentity(&m);
}

// Row-vector convention: the offset lives in the fourth row, so a point (x, y, z, 1) times the
// matrix picks it up; e.g. (1, 0, 0, 1) times Translation(5, 0, 0) is (6, 0, 0, 1).
D3DXMATRIX Translation(float x, float y, float z) {
    D3DXMATRIX m = Identity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// With row vectors, point x (rotation x translation) applies the rotation first; with the operands
// swapped, (1, 0, 0) would move to (6, 0, 0) and then turn to about (0, 6, 0).
TEST(D3DXMatrix, MultiplyAppliesTheLeftMatrixFirst) {
    // Rotate (1, 0, 0) by 90 degrees about z, then translate: (0, 1, 0) + (5, 0, 0).
    D3DXMATRIX rotation, product;
    const D3DXVECTOR3 zAxis(0, 0, 1);
    // Row 0 of the rotation is (cos, sin, 0), so at a quarter turn (1, 0, 0) becomes (0, 1, 0)
    // before the translation adds 5 to x.
    D3DXMatrixRotationAxis(&rotation, &zAxis, kPi / 2);
    const D3DXMATRIX translation = Translation(5, 0, 0);
    D3DXMatrixMultiply(&product, &rotation, &translation);

    const D3DXVECTOR3 point(1, 0, 0);
    D3DXVECTOR4 result;
    D3DXVec3Transform(&result, &point, &product);
    EXPECT_NEAR(result.x, 5.0f, 1e-6f);
    EXPECT_NEAR(result.y, 1.0f, 1e-6f);
    EXPECT_NEAR(result.z, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(result.w, 1.0f);

    // The output may be one of the inputs.
    D3DXMATRIX inPlace = rotation;
    // The output aliases the left input, so the product must be built from both whole inputs
    // before anything is written; tolerance 0 demands the same bits as the separate result.
    D3DXMatrixMultiply(&inPlace, &inPlace, &translation);
    ExpectMatrixNear(inPlace, product, 0.0f);
}

// Row 0 is (cos, sin, 0) and row 1 is (-sin, cos, 0); an axis of length 3 that was not normalised
// would scale these entries.
TEST(D3DXMatrix, RotationAboutZMatchesTheLeftHandedAnchorAndNormalisesTheAxis) {
    const float angle = 0.7f;
    // The axis is deliberately not unit length.
    const D3DXVECTOR3 axis(0, 0, 3);
    D3DXMATRIX m;
    D3DXMatrixRotationAxis(&m, &axis, angle);
    const D3DXMATRIX expected(std::cos(angle), std::sin(angle), 0, 0, -std::sin(angle), std::cos(angle), 0, 0, 0, 0, 1,
                              0, 0, 0, 0, 1);
    ExpectMatrixNear(m, expected, 1e-6f);

    const D3DXVECTOR3 zero(0, 0, 0);
    // A zero-length axis cannot be normalised; the result must be exactly the identity.
    D3DXMatrixRotationAxis(&m, &zero, angle);
    ExpectMatrixNear(m, Identity(), 0.0f);
}

// Half a turn about (1, 1, 0): the part of (1, 0, 0) along the axis, (0.5, 0.5, 0), stays, and the
// part across it, (0.5, -0.5, 0), flips to (-0.5, 0.5, 0), giving (0, 1, 0).
TEST(D3DXMatrix, RotationAboutAnAxisKeepsTheAxisAndTurnsOtherVectors) {
    const D3DXVECTOR3 axis(1, 1, 0);
    D3DXMATRIX m;
    D3DXMatrixRotationAxis(&m, &axis, kPi);
    D3DXVECTOR4 onAxis, across;
    D3DXVec3Transform(&onAxis, &axis, &m);
    EXPECT_NEAR(onAxis.x, 1.0f, 1e-6f);
    EXPECT_NEAR(onAxis.y, 1.0f, 1e-6f);
    const D3DXVECTOR3 x(1, 0, 0);
    D3DXVec3Transform(&across, &x, &m);
    // Half a turn about the diagonal swaps x and y.
    EXPECT_NEAR(across.x, 0.0f, 1e-6f);
    EXPECT_NEAR(across.y, 1.0f, 1e-6f);
    EXPECT_NEAR(across.z, 0.0f, 1e-6f);
}

TEST(D3DXMatrix, InverseTimesMatrixIsTheIdentity) {
    // The fourth column is (0, 0, 0, 1), so the determinant is that of the upper 3x3: 2(3 - 0.375)
    // - 0.5(0.25 + 1.125) - (0.125 + 4.5) = 5.25 - 0.6875 - 4.625 = -0.0625.
    const D3DXMATRIX m(2, 0.5f, -1, 0, 0.25f, 3, 0.75f, 0, -1.5f, 0.5f, 1, 0, 10, -20, 30, 1);
    D3DXMATRIX inverse, product;
    float determinant = 0;
    // On success the function returns its output pointer and writes the determinant.
    ASSERT_EQ(D3DXMatrixInverse(&inverse, &determinant, &m), &inverse);
    EXPECT_NEAR(determinant, -0.0625f, 1e-6f);
    D3DXMatrixMultiply(&product, &m, &inverse);
    ExpectMatrixNear(product, Identity());
    D3DXMatrixMultiply(&product, &inverse, &m);
    ExpectMatrixNear(product, Identity());

    // A projective matrix too (fourth column not 0, 0, 0, 1).
    D3DXMATRIX perspective;
    // The perspective matrix has a fourth column other than (0, 0, 0, 1), so the full 4x4 inverse
    // is exercised; the determinant pointer may be null.
    D3DXMatrixPerspectiveFovLH(&perspective, 1.0f, 4.0f / 3.0f, 1.0f, 100.0f);
    ASSERT_NE(D3DXMatrixInverse(&inverse, nullptr, &perspective), nullptr);
    D3DXMatrixMultiply(&product, &perspective, &inverse);
    ExpectMatrixNear(product, Identity());
}

TEST(D3DXMatrix, InverseOfASingularMatrixFailsAndLeavesTheOutputAlone) {
    D3DXMATRIX singular = Identity();
    // Zeroing row 2 sends every point to z = 0, so the matrix has no inverse.
    singular.m[2][0] = singular.m[2][1] = singular.m[2][2] = 0; // flattens z
    D3DXMATRIX out = Translation(1, 2, 3);
    const D3DXMATRIX before = out;
    // Starts at -1 so the test sees the determinant written as 0 even though the call fails and
    // returns null.
    float determinant = -1;
    EXPECT_EQ(D3DXMatrixInverse(&out, &determinant, &singular), nullptr);
    EXPECT_EQ(determinant, 0.0f);
    ExpectMatrixNear(out, before, 0.0f);
}

TEST(D3DXMatrix, Transpose) {
    const D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    D3DXMATRIX t = m;
    // In place: each mirrored pair must be swapped once, not copied over itself.
    D3DXMatrixTranspose(&t, &t);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t.m[r][c], m.m[c][r]);
}

// Each case goes from axis to matrix to quaternion and back to a matrix; matrices are compared
// rather than quaternions because q and -q give the same rotation.
TEST(D3DXQuaternion, MatrixRoundTripsAndMatchesTheAxisRotation) {
    struct Case {
        D3DXVECTOR3 axis;
        float angle;
    };
    // Angles past pi/2 exercise every branch of the matrix-to-quaternion extraction.
    const Case cases[] = {{{0, 0, 1}, 0.7f}, {{1, 0, 0}, 3.0f}, {{0, 1, 0}, -2.9f},
                          {{0, 0, 1}, 3.1f}, {{1, 2, 3}, 1.2f}, {{-1, 0.5f, 0.25f}, 2.5f}};
    for (const Case& c : cases) {
        D3DXMATRIX fromAxis, fromQuaternion;
        D3DXMatrixRotationAxis(&fromAxis, &c.axis, c.angle);
        D3DXQUATERNION q;
        D3DXQuaternionRotationMatrix(&q, &fromAxis);
        // The extracted quaternion must have x² + y² + z² + w² = 1, or the rebuilt matrix would be
        // scaled.
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        D3DXMatrixRotationQuaternion(&fromQuaternion, &q);
        ExpectMatrixNear(fromQuaternion, fromAxis);
    }

    // The half-angle quaternion about z gives the anchor rotation.
    const float angle = 0.7f;
    // For q = (0, 0, sin(a/2), cos(a/2)), element [0][1] is 2 sin(a/2) cos(a/2) = sin(a), matching
    // row 0 of the axis rotation.
    const D3DXQUATERNION qz(0, 0, std::sin(angle / 2), std::cos(angle / 2));
    D3DXMATRIX m;
    D3DXMatrixRotationQuaternion(&m, &qz);
    EXPECT_NEAR(m.m[0][1], std::sin(angle), 1e-6f);
    EXPECT_NEAR(m.m[1][0], -std::sin(angle), 1e-6f);
}

TEST(D3DXQuaternion, SlerpFollowsTheShortestArc) {
    const D3DXQUATERNION identity(0, 0, 0, 1);
    const D3DXQUATERNION quarterZ(0, 0, std::sin(kPi / 4), std::cos(kPi / 4)); // 90 degrees
    D3DXQUATERNION half;
    // Halfway from no rotation to 90 degrees about z is 45 degrees, whose quaternion has z =
    // sin(pi/8) and w = cos(pi/8).
    D3DXQuaternionSlerp(&half, &identity, &quarterZ, 0.5f);
    EXPECT_NEAR(half.z, std::sin(kPi / 8), 1e-6f);
    EXPECT_NEAR(half.w, std::cos(kPi / 8), 1e-6f);

    // The same rotation written with the opposite sign gives the same half-way rotation, not the long way round.
    const D3DXQUATERNION negated(-quarterZ.x, -quarterZ.y, -quarterZ.z, -quarterZ.w);
    D3DXQUATERNION viaNegated;
    // The ends' dot product is negative here, so one end is flipped to take the short arc; the
    // result then equals the earlier half, sign included.
    D3DXQuaternionSlerp(&viaNegated, &identity, &negated, 0.5f);
    EXPECT_NEAR(viaNegated.z, half.z, 1e-6f);
    EXPECT_NEAR(viaNegated.w, half.w, 1e-6f);

    // q and -q are one rotation: the interpolation stays put.
    const D3DXQUATERNION minusIdentity(0, 0, 0, -1);
    // After the sign flip both ends coincide, so every t, ends included, must give w = 1 rather
    // than pass through other rotations.
    for (float t : {0.0f, 0.3f, 1.0f}) {
        D3DXQUATERNION r;
        D3DXQuaternionSlerp(&r, &identity, &minusIdentity, t);
        EXPECT_NEAR(r.w, 1.0f, 1e-6f) << t;
    }

    // Ends are exact.
    D3DXQUATERNION end;
    D3DXQuaternionSlerp(&end, &identity, &quarterZ, 1.0f);
    EXPECT_NEAR(end.z, quarterZ.z, 1e-6f);
    EXPECT_NEAR(end.w, quarterZ.w, 1e-6f);
}

// No divide by w: w = 0 drops the translation row, so (1, 2, 3, 0) stays (1, 2, 3, 0); w = 2
// doubles it: x = 1 + 2 × 10 = 21, y = 2 + 40 = 42, z = 3 + 60 = 63.
TEST(D3DXVector, Vec4TransformUsesAllFourComponents) {
    const D3DXMATRIX m(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1);
    const D3DXVECTOR4 direction(1, 2, 3, 0), point(1, 2, 3, 2);
    D3DXVECTOR4 r;
    D3DXVec4Transform(&r, &direction, &m);
    EXPECT_EQ(r.x, 1.0f);
    EXPECT_EQ(r.w, 0.0f);
    D3DXVec4Transform(&r, &point, &m);
    EXPECT_EQ(r.x, 21.0f);
    EXPECT_EQ(r.y, 42.0f);
    EXPECT_EQ(r.z, 63.0f);
    EXPECT_EQ(r.w, 2.0f);
}

TEST(D3DXProjection, OrthoOffCenterMapsTheBoxToClipSpace) {
    // The engine's default camera: 1024 x 768 with a half-pixel shift, depth 1..2000.
    D3DXMATRIX m;
    // Maps x 0.5..1024.5 and y -0.5..767.5 to -1..1 and z 1..2000 to 0..1; the middle case is the
    // box's centre, (0.5 + 1024.5)/2 = 512.5, (-0.5 + 767.5)/2 = 383.5, (1 + 2000)/2 = 1000.5,
    // landing at (0, 0, 0.5). w stays 1 because an orthographic matrix adds no perspective.
    D3DXMatrixOrthoOffCenterLH(&m, 0.5f, 1024.5f, -0.5f, 767.5f, 1.0f, 2000.0f);
    struct Case {
        D3DXVECTOR3 in, out;
    };
    const Case cases[] = {
        {{0.5f, -0.5f, 1.0f}, {-1, -1, 0}},
        {{1024.5f, 767.5f, 2000.0f}, {1, 1, 1}},
        {{512.5f, 383.5f, 1000.5f}, {0, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        D3DXVECTOR4 r;
        D3DXVec3Transform(&r, &c.in, &m);
        EXPECT_NEAR(r.x, c.out.x, 1e-5f);
        EXPECT_NEAR(r.y, c.out.y, 1e-5f);
        EXPECT_NEAR(r.z, c.out.z, 1e-5f);
        EXPECT_FLOAT_EQ(r.w, 1.0f);
    }
}

TEST(D3DXProjection, PerspectiveFovPutsNearAtZeroAndFarAtW) {
    D3DXMATRIX m;
    const float fov = kPi / 2, aspect = 2.0f;
    // At a 90 degree field the y scale is cot(45°) = 1 and the x scale is 1 / aspect = 0.5.
    D3DXMatrixPerspectiveFovLH(&m, fov, aspect, 1.0f, 100.0f);
    D3DXVECTOR3 r;
    const D3DXVECTOR3 nearCentre(0, 0, 1), farCentre(0, 0, 100);
    // TransformCoord divides by w and returns its output pointer, which is dereferenced here.
    EXPECT_NEAR(D3DXVec3TransformCoord(&r, &nearCentre, &m)->z, 0.0f, 1e-6f);
    EXPECT_NEAR(D3DXVec3TransformCoord(&r, &farCentre, &m)->z, 1.0f, 1e-6f);
    // The top edge of a 90 degree field at distance 10 is y = 10; the right edge is x = 20 with aspect 2.
    const D3DXVECTOR3 topRight(20, 10, 10);
    // (20, 10, 10) gives x' = 20 × 0.5 = 10, y' = 10 and w = 10, so both divide to 1.
    D3DXVec3TransformCoord(&r, &topRight, &m);
    EXPECT_NEAR(r.x, 1.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);
    D3DXVECTOR4 clip;
    D3DXVec3Transform(&clip, &topRight, &m);
    // Before the divide, w equals the view-space z.
    EXPECT_FLOAT_EQ(clip.w, 10.0f);
}

// Projects as the device does: world x view x projection, divide by w, then the viewport mapping.
D3DXVECTOR3 Project(const D3DXVECTOR3& p, const D3DVIEWPORT9& vp, const D3DXMATRIX& projection, const D3DXMATRIX& view,
                    const D3DXMATRIX& world) {
    // Row-vector order: world first, then view, then projection.
    D3DXMATRIX m;
    D3DXMatrixMultiply(&m, &world, &view);
    D3DXMatrixMultiply(&m, &m, &projection);
    D3DXVECTOR3 ndc;
    D3DXVec3TransformCoord(&ndc, &p, &m);
    // Screen y grows downward while NDC y grows upward, hence 1 - ndc.y; e.g. NDC (0, 0) in an 800
    // x 600 viewport at (10, 20) maps to (410, 320).
    return {vp.X + (ndc.x + 1) * 0.5f * vp.Width, vp.Y + (1 - ndc.y) * 0.5f * vp.Height,
            vp.MinZ + ndc.z * (vp.MaxZ - vp.MinZ)};
}

TEST(D3DXProjection, UnprojectInvertsProjection) {
    // Fields in order X, Y, Width, Height, MinZ, MaxZ; the non-zero origin checks that the
    // viewport offset is undone too.
    const D3DVIEWPORT9 viewport{10, 20, 800, 600, 0.0f, 1.0f};
    D3DXMATRIX ortho, perspective, world;
    D3DXMatrixOrthoOffCenterLH(&ortho, 0.5f, 1024.5f, -0.5f, 767.5f, 1.0f, 2000.0f);
    D3DXMatrixPerspectiveFovLH(&perspective, 0.9f, 800.0f / 600.0f, 10.0f, 500.0f);
    // Adds 1800 to every z after the world transform.
    const D3DXMATRIX view = Translation(0, 0, 1800); // inverse of a camera at z = -1800
    const D3DXVECTOR3 axis(0.3f, 1, 0.2f);
    D3DXMatrixRotationAxis(&world, &axis, 0.4f);
    // A rotation plus an x offset of 3, so the world matrix is neither the identity nor a pure
    // rotation.
    world.m[3][0] = 3;

    const D3DXVECTOR3 points[] = {{100, 200, -1500}, {-40, 35, -1700}, {0, 0, -1000}};
    for (const D3DXMATRIX* projection : {&ortho, &perspective}) {
        for (const D3DXVECTOR3& p : points) {
            const D3DXVECTOR3 screen = Project(p, viewport, *projection, view, world);
            D3DXVECTOR3 back;
            // On success Unproject returns its output pointer.
            ASSERT_EQ(D3DXVec3Unproject(&back, &screen, &viewport, projection, &view, &world), &back);
            // Depth precision in float limits how exactly a perspective point comes back.
            EXPECT_NEAR(back.x, p.x, 0.1f);
            EXPECT_NEAR(back.y, p.y, 0.1f);
            EXPECT_NEAR(back.z, p.z, 0.1f);
        }
    }

    // Null matrices are the identity: the viewport's centre at depth 0.5 is the origin's neighbourhood in NDC.
    const D3DXVECTOR3 centre(410, 320, 0.5f);
    D3DXVECTOR3 ndc;
    // With all three matrices null only the viewport is undone: (410, 320) is X + Width/2, Y +
    // Height/2, giving NDC (0, 0), and depth 0.5 over MinZ 0 to MaxZ 1 stays 0.5.
    ASSERT_NE(D3DXVec3Unproject(&ndc, &centre, &viewport, nullptr, nullptr, nullptr), nullptr);
    EXPECT_NEAR(ndc.x, 0.0f, 1e-6f);
    EXPECT_NEAR(ndc.y, 0.0f, 1e-6f);
    EXPECT_NEAR(ndc.z, 0.5f, 1e-6f);
}

TEST(D3DXProjection, UnprojectFailsWithoutAnInverseOrAViewport) {
    const D3DVIEWPORT9 viewport{0, 0, 100, 100, 0.0f, 1.0f};
    D3DXMATRIX flat = Identity();
    // Zeroing the y scale leaves the projection with no inverse.
    flat.m[1][1] = 0;
    const D3DXVECTOR3 p(1, 2, 0.5f);
    D3DXVECTOR3 out(7, 8, 9);
    EXPECT_EQ(D3DXVec3Unproject(&out, &p, &viewport, &flat, nullptr, nullptr), nullptr);
    // Without a viewport, or with a width of 0, screen coordinates cannot be mapped back, so both
    // calls fail.
    EXPECT_EQ(D3DXVec3Unproject(&out, &p, nullptr, nullptr, nullptr, nullptr), nullptr);
    const D3DVIEWPORT9 empty{0, 0, 0, 100, 0.0f, 1.0f};
    EXPECT_EQ(D3DXVec3Unproject(&out, &p, &empty, nullptr, nullptr, nullptr), nullptr);
    // The failed calls leave the output as it was.
    EXPECT_EQ(out.x, 7.0f);
}

} // namespace
