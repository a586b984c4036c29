// Frames drawn by the software device, compared exactly with golden PNG files.
#include "DeviceFixture.h"

#include <cmath>

namespace d3dtest {
namespace {

// A texture whose every texel differs from its neighbours.
D3DCOLOR Pattern(UINT x, UINT y) {
    return D3DCOLOR_ARGB(255, (x * 37 + y * 11) & 0xFF, (x * 5 + y * 41) & 0xFF, ((x ^ y) * 29) & 0xFF);
}

D3DCOLOR Checker(UINT x, UINT y) {
    return ((x / 2 + y / 2) & 1) ? D3DCOLOR_ARGB(255, 240, 200, 40) : D3DCOLOR_ARGB(255, 30, 60, 160);
}

using GoldenFrameTest = DeviceTest;

// Both quads cover exactly 16 by 16 pixels for a 16 by 16 texture, so each pixel should map to one
// texel. The loop below asserts an exact copy under both filters. The four corner checks show the
// clear colour just outside each edge, which makes the right and bottom quad coordinates
// exclusive.
TEST_F(GoldenFrameTest, TexturedQuadMapsOneToOneThroughTheHalfPixelCamera) {
    Setup2D();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    IDirect3DTexture9* texture = MakeTexture(16, 16, Pattern);
    device_->SetTexture(0, texture);
    // Point sampling on the left, linear on the right: at texel centres both must copy the texels exactly.
    for (DWORD filter : {D3DTEXF_POINT, D3DTEXF_LINEAR}) {
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
        // The point quad starts at x 8 and the linear one at x 40. The gap from 24 to 39 stays at
        // the clear colour, so neither quad can bleed into the other.
        float x = filter == D3DTEXF_POINT ? 8.0f : 40.0f;
        Quad(x, 24, x + 16, 40, 0.5f, 0xFFFFFFFF);
    }
    plat::Image frame = BackBuffer();
    for (UINT y = 0; y < 16; ++y)
        for (UINT x = 0; x < 16; ++x) {
            // ASSERT stops at the first mismatch, so a shifted mapping reports one coordinate
            // instead of hundreds of failures.
            ASSERT_EQ(Pattern(x, y), frame.At(8 + x, 24 + y)) << x << "," << y;
            ASSERT_EQ(Pattern(x, y), frame.At(40 + x, 24 + y)) << x << "," << y;
        }
    // The checked pixels lie one pixel left (7), right (24), above (23) and below (40) the
    // point-sampled quad.
    EXPECT_EQ(0xFF000000u, frame.At(7, 24));
    EXPECT_EQ(0xFF000000u, frame.At(24, 24));
    EXPECT_EQ(0xFF000000u, frame.At(8, 23));
    EXPECT_EQ(0xFF000000u, frame.At(8, 40));
    ExpectGolden("textured_quad", frame);
}

// The 64 by 64 target matches the back buffer's 64-pixel size, so the fixture's width_ and height_
// are left unchanged before Setup2D.
TEST_F(GoldenFrameTest, AlphaBlendingAndSeparateAlphaMaxIntoARenderTarget) {
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(D3D_OK, device_->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                             &target, nullptr));
    IDirect3DSurface9* surface = nullptr;
    target->GetSurfaceLevel(0, &surface);
    ASSERT_EQ(D3D_OK, device_->SetRenderTarget(0, surface));
    Setup2D();
    // The clear alpha of 0x40 is the destination alpha that the MAX alpha operation is tested
    // against.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(0x40, 0x20, 0x40, 0x80), 1.0f, 0);
    device_->SetTexture(0, nullptr);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device_->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX);
    // Factors that would zero the alpha if they were used: MAX must ignore them.
    device_->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ZERO);
    device_->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO);
    Quad(4, 4, 44, 44, 0.5f, D3DCOLOR_ARGB(0x80, 0xFF, 0x00, 0x00));
    // Where this quad overlaps the red one, it blends over the red result of (0x90, 0x20, 0x40) at
    // alpha 0xC0. Red gives 0x90 * 63/255 ≈ 0x24, green 0xFF * 192/255 + 0x20 * 63/255 ≈ 0xC8,
    // blue 0x40 * 63/255 ≈ 0x10, and alpha is max(0xC0, 0x80).
    Quad(20, 20, 60, 60, 0.5f, D3DCOLOR_ARGB(0xC0, 0x00, 0xFF, 0x00));
    // Plain blending (alpha blended like colour) in the bottom-left corner.
    device_->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, FALSE);
    // With separate alpha off, the colour factors SRCALPHA and INVSRCALPHA also apply to alpha.
    // That makes the result a weighted mix rather than a maximum.
    Quad(4, 48, 16, 60, 0.5f, D3DCOLOR_ARGB(0x80, 0xFF, 0xFF, 0xFF));

    plat::Image image;
    ASSERT_TRUE(plat::ReadTexture(target, 0, image));
    // Red at alpha 0x80 over (0x20, 0x40, 0x80): each channel s * a + d * (1 - a), alpha max(0x80, 0x40).
    EXPECT_EQ(D3DCOLOR_ARGB(0x80, 0x90, 0x20, 0x40), image.At(10, 10));
    EXPECT_EQ(D3DCOLOR_ARGB(0xC0, 0x24, 0xC8, 0x10), image.At(30, 30));
    // This pixel at (62, 2) lies outside both quads, so it keeps the clear colour and its alpha of
    // 0x40.
    EXPECT_EQ(D3DCOLOR_ARGB(0x40, 0x20, 0x40, 0x80), image.At(62, 2));
    // Without separate alpha: 0x80 * 0x80/255 + 0x40 * 0x7F/255 rounds to 0x60.
    EXPECT_EQ(0x60u, image.At(8, 52) >> 24);
    ExpectGolden("blend_separate_alpha_max", image);

    device_->SetRenderTarget(0, nullptr); // refused: index 0 needs a surface
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    // Render target 0 is bound back to the back buffer before the target surface is released
    // below. The device then no longer draws into that surface.
    device_->SetRenderTarget(0, back);
    // GetBackBuffer added a reference, and this call gives it back.
    back->Release();
    surface->Release();
    target->Release();
}

TEST_F(GoldenFrameTest, ClearIsBoundedByViewportAndScissorAndColorFillIsNot) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    // The viewport is X 8, Y 8, width 40 and height 32, so it covers pixels 8 to 47 across and 8
    // to 39 down.
    D3DVIEWPORT9 viewport{8, 8, 40, 32, 0.0f, 1.0f};
    ASSERT_EQ(D3D_OK, device_->SetViewport(&viewport));
    // A clear with no rectangles is bounded by the viewport, so it paints only that area red.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    RECT scissor{24, 0, 60, 30};
    device_->SetScissorRect(&scissor);
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    // With the scissor test on, the clear is bounded by the viewport intersected with the scissor.
    // That gives x 24 to 47 and y 8 to 29, which the checks at (24, 8), (47, 29) and (47, 30) pin
    // down.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    // Rectangles are cut by the same bounds.
    RECT rects[1] = {{0, 36, 64, 64}};
    // Scissoring is switched off first, so only the viewport cuts the rectangle, leaving x 8 to 47
    // and y 36 to 39 yellow.
    device_->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    device_->Clear(1, rects, D3DCLEAR_TARGET, 0xFFFFFF00, 1.0f, 0);
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    RECT fill{50, 50, 70, 70};
    // The fill rectangle runs past the 64-pixel surface and outside the viewport. It is still
    // accepted, and it paints from 50 to 63 regardless of the viewport, as the checks at (63, 63)
    // and (49, 50) show.
    ASSERT_EQ(D3D_OK, device_->ColorFill(back, &fill, 0xFFFFFFFF));
    back->Release();

    plat::Image frame = BackBuffer();
    EXPECT_EQ(0xFF0000FFu, frame.At(7, 7));
    EXPECT_EQ(0xFFFF0000u, frame.At(8, 8));
    EXPECT_EQ(0xFFFF0000u, frame.At(23, 20));
    EXPECT_EQ(0xFF00FF00u, frame.At(24, 8));
    EXPECT_EQ(0xFF00FF00u, frame.At(47, 29));
    EXPECT_EQ(0xFFFF0000u, frame.At(47, 30));
    EXPECT_EQ(0xFF0000FFu, frame.At(48, 20));
    EXPECT_EQ(0xFFFFFF00u, frame.At(8, 36));
    EXPECT_EQ(0xFFFFFF00u, frame.At(47, 39));
    EXPECT_EQ(0xFF0000FFu, frame.At(8, 40));
    EXPECT_EQ(0xFFFFFFFFu, frame.At(63, 63));
    EXPECT_EQ(0xFF0000FFu, frame.At(49, 50));
    ExpectGolden("clear_viewport_scissor", frame);
}

TEST_F(GoldenFrameTest, RenderIntoATextureAndSampleItBack) {
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(D3D_OK, device_->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                             &target, nullptr));
    IDirect3DSurface9* surface = nullptr;
    IDirect3DSurface9* back = nullptr;
    target->GetSurfaceLevel(0, &surface);
    // The current render target is saved (GetRenderTarget adds a reference) so it can be restored
    // after drawing into the texture.
    device_->GetRenderTarget(0, &back);
    // Setting render target 0 resets the viewport to the new target's full size, as the 32 by 32
    // checks confirm.
    ASSERT_EQ(D3D_OK, device_->SetRenderTarget(0, surface));
    D3DVIEWPORT9 viewport;
    device_->GetViewport(&viewport);
    EXPECT_EQ(32u, viewport.Width);
    EXPECT_EQ(32u, viewport.Height);
    // The fixture's size fields are kept in step with the current target before Setup2D is called
    // again.
    width_ = height_ = 32;
    Setup2D();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF202020, 1.0f, 0);
    device_->SetTexture(0, nullptr);
    // A triangle with one colour per corner, drawn into the top-left of the target.
    Draw({{2, 2, 0.5f, 0xFFFF0000, 0, 0}, {30, 2, 0.5f, 0xFF00FF00, 0, 0}, {2, 30, 0.5f, 0xFF0000FF, 0, 0}}, {0, 1, 2});

    ASSERT_EQ(D3D_OK, device_->SetRenderTarget(0, back));
    device_->GetViewport(&viewport);
    EXPECT_EQ(64u, viewport.Width);
    width_ = height_ = 64;
    Setup2D();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->SetTexture(0, target);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    // The quad is point-sampled at 32 pixels for a 32-texel texture, so it is a one-to-one copy of
    // the drawn target.
    Quad(0, 0, 32, 32, 0.5f, 0xFFFFFFFF);
    // Scaled twice with linear filtering below right.
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    // Clamping stops the linear filter at u or v near 0 from blending in texels from the opposite
    // edge.
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    // Texture coordinates 0 to 0.5 stretch the target's top-left 16 by 16 texels over 32 pixels, a
    // 2x magnification.
    Quad(32, 32, 64, 64, 0.5f, 0xFFFFFFFF, 0.0f, 0.0f, 0.5f, 0.5f);

    plat::Image frame = BackBuffer(), drawn;
    ASSERT_TRUE(plat::ReadTexture(target, 0, drawn));
    // The copy at the top-left is exact, with v = 0 at the top row drawn.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(drawn.At(x, y), frame.At(x, y)) << x << "," << y;
    // Pixel (1, 1) lies outside the triangle, so it keeps the clear colour of 0x202020.
    EXPECT_EQ(0xFF202020u, drawn.At(1, 1));
    EXPECT_GT((drawn.At(2, 2) >> 16) & 0xFF, 0xF0u); // next to the red corner
    ExpectGolden("render_to_texture", frame);
    // The texture is unbound before the last references are released.
    device_->SetTexture(0, nullptr);
    surface->Release();
    back->Release();
    target->Release();
}

// Shared 3D setup: identity world and view matrices with a perspective projection. Lighting is off
// and stage 0 passes the diffuse colour and alpha through, so vertex colours reach the frame
// unchanged. Colour is cleared to 0xFF101010 and depth to 1.0, so the first surface drawn at any
// pixel passes the depth test.
class SceneTest : public DeviceTest {
protected:
    void Setup3D() {
        D3DMATRIX id = Identity();
        D3DMATRIX proj = PerspectiveFov(1.0f, 1.0f, 1.0f, 100.0f);
        device_->SetTransform(D3DTS_WORLD, &id);
        device_->SetTransform(D3DTS_VIEW, &id);
        device_->SetTransform(D3DTS_PROJECTION, &proj);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF101010, 1.0f, 0);
    }
};

TEST_F(SceneTest, DepthTestKeepsTheNearerSurface) {
    Setup3D();
    // A near quad drawn first, a far quad crossing it drawn after, and a slanted quad cutting through both.
    Quad(-1.0f, 1.0f, 0.5f, -0.5f, 4.0f, 0xFFFF4040);
    Quad(-0.5f, 0.5f, 1.0f, -1.0f, 6.0f, 0xFF40FF40);
    // The blue strip's depth rises from 3 at x = -1.5 to 7 at x = 1.5. It crosses red's depth of 4
    // where 3 + 4 * (x + 1.5) / 3 = 4, which is x = -0.75. Left of that it is in front of red, and
    // right of it behind.
    Draw({{-1.5f, 0.2f, 3.0f, 0xFF4040FF, 0, 0},
          {1.5f, 0.2f, 7.0f, 0xFF4040FF, 0, 0},
          {1.5f, -0.2f, 7.0f, 0xFF4040FF, 0, 0},
          {-1.5f, -0.2f, 3.0f, 0xFF4040FF, 0, 0}},
         {0, 1, 2, 2, 3, 0});
    plat::Image frame = BackBuffer();
    EXPECT_EQ(0xFFFF4040u, frame.At(22, 24)); // near red over far green
    EXPECT_EQ(0xFF40FF40u, frame.At(40, 40)); // green alone
    EXPECT_EQ(0xFF4040FFu, frame.At(10, 32)); // blue in front at its near end
    EXPECT_EQ(0xFFFF4040u, frame.At(36, 32)); // and behind red further on
    ExpectGolden("depth_test", frame);
}

TEST_F(SceneTest, CounterClockwiseTrianglesAreCulledByDefault) {
    Setup3D();
    // With y pointing up, the order 0, 1, 2 runs bottom-left, top, bottom-right. The reversed
    // order 0, 2, 1 gives the opposite winding.
    auto triangle = [&](float cx, float cy, bool clockwise, D3DCOLOR colour) {
        std::vector<Vertex> v = {{cx - 0.4f, cy - 0.4f, 3.0f, colour, 0, 0},
                                 {cx, cy + 0.4f, 3.0f, colour, 0, 0},
                                 {cx + 0.4f, cy - 0.4f, 3.0f, colour, 0, 0}};
        Draw(v, clockwise ? std::vector<uint16_t>{0, 1, 2} : std::vector<uint16_t>{0, 2, 1});
    };
    // Top row with the default (CCW culled), middle row with CW culled, bottom row with none.
    const DWORD modes[] = {D3DCULL_CCW, D3DCULL_CW, D3DCULL_NONE};
    for (int row = 0; row < 3; ++row) {
        // Row 0 sets no cull mode, so it shows the device's default culling.
        if (row > 0)
            device_->SetRenderState(D3DRS_CULLMODE, modes[row]);
        // The three rows are centred at y = 1, 0 and -1.
        float y = 1.0f - row * 1.0f;
        triangle(-0.8f, y, true, 0xFFFFFF00);
        triangle(0.8f, y, false, 0xFF00FFFF);
    }
    plat::Image frame = BackBuffer();
    // Triangle centres: x = 32 -+ 15.6, y = 32 - (1.0 - row - 0.1) * 19.5.
    const int left = 16, right = 47, rows[3] = {14, 33, 53};
    EXPECT_EQ(0xFFFFFF00u, frame.At(left, rows[0]));
    EXPECT_EQ(0xFF101010u, frame.At(right, rows[0]));
    EXPECT_EQ(0xFF101010u, frame.At(left, rows[1]));
    EXPECT_EQ(0xFF00FFFFu, frame.At(right, rows[1]));
    EXPECT_EQ(0xFFFFFF00u, frame.At(left, rows[2]));
    EXPECT_EQ(0xFF00FFFFu, frame.At(right, rows[2]));
    ExpectGolden("culling", frame);
}

// A sphere of normals, lit.
class LightingTest : public SceneTest {
protected:
    // The layout matches D3DFVF_XYZ | D3DFVF_NORMAL: six floats make the 24-byte stride asserted
    // below.
    struct LitVertex {
        float x, y, z;
        float nx, ny, nz;
    };

    // Builds a unit sphere centred at z = 4 from 17 rings of 25 vertices, 425 in all, so the
    // largest index, 424, fits in 16 bits. Each ring repeats its first vertex at s = segments, so
    // the last quad of a ring needs no wrap-around index. At the poles every vertex of the ring
    // coincides, which gives degenerate triangles.
    void DrawSphere() {
        std::vector<LitVertex> vertices;
        std::vector<uint16_t> indices;
        const int rings = 16, segments = 24;
        for (int r = 0; r <= rings; ++r) {
            float phi = 3.14159265f * r / rings;
            for (int s = 0; s <= segments; ++s) {
                float theta = 2.0f * 3.14159265f * s / segments;
                float nx = std::sin(phi) * std::cos(theta), ny = std::cos(phi), nz = std::sin(phi) * std::sin(theta);
                vertices.push_back({nx, ny, nz + 4.0f, nx, ny, nz});
            }
        }
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                // a is the vertex at (r, s) and b the one below it at (r + 1, s). For r = 0 and s
                // = 0, that gives triangles (0, 1, 25) and (1, 26, 25).
                uint16_t a = static_cast<uint16_t>(r * (segments + 1) + s), b = static_cast<uint16_t>(a + segments + 1);
                for (uint16_t i : {a, static_cast<uint16_t>(a + 1), b, static_cast<uint16_t>(a + 1),
                                   static_cast<uint16_t>(b + 1), b})
                    indices.push_back(i);
            }
        IDirect3DVertexBuffer9* vb = nullptr;
        IDirect3DIndexBuffer9* ib = nullptr;
        const DWORD fvf = D3DFVF_XYZ | D3DFVF_NORMAL;
        ASSERT_EQ(24u, D3DXGetFVFVertexSize(fvf));
        device_->CreateVertexBuffer(static_cast<UINT>(vertices.size() * sizeof(LitVertex)), 0, fvf, D3DPOOL_MANAGED,
                                    &vb, nullptr);
        device_->CreateIndexBuffer(static_cast<UINT>(indices.size() * 2), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib,
                                   nullptr);
        void* p;
        // Offset 0 and size 0 lock the whole buffer.
        vb->Lock(0, 0, &p, 0);
        std::memcpy(p, vertices.data(), vertices.size() * sizeof(LitVertex));
        vb->Unlock();
        ib->Lock(0, 0, &p, 0);
        std::memcpy(p, indices.data(), indices.size() * 2);
        ib->Unlock();
        device_->SetStreamSource(0, vb, 0, sizeof(LitVertex));
        device_->SetIndices(ib);
        device_->SetFVF(fvf);
        // Culling is off, so both faces are drawn and the winding of the generated quads does not
        // matter.
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // The arguments are base vertex 0, minimum index 0, 425 vertices, start index 0, and 16 *
        // 24 * 2 = 768 triangles.
        device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, static_cast<UINT>(vertices.size()), 0,
                                      static_cast<UINT>(indices.size() / 3));
        vb->Release();
        ib->Release();
    }

    void Light() {
        Setup3D();
        device_->SetRenderState(D3DRS_LIGHTING, TRUE);
        // With a material ambient of 1, every lit vertex gets at least 20/255 per channel from
        // this global ambient.
        device_->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_ARGB(255, 20, 20, 20));
        D3DMATERIAL9 material{};
        material.Diffuse = {0.9f, 0.9f, 0.9f, 1.0f};
        material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
        device_->SetMaterial(&material);
    }
};

TEST_F(LightingTest, OneDirectionalLight) {
    Light();
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 0.9f, 0.7f, 1.0f};
    // The light travels towards +x, -y and +z. Normals facing up, left and towards the camera get
    // the most diffuse light.
    light.Direction = {1.0f, -1.0f, 1.0f};
    device_->SetLight(0, &light);
    device_->LightEnable(0, TRUE);
    DrawSphere();
    plat::Image frame = BackBuffer();
    // Lit from the upper left: brighter there than at the lower right.
    EXPECT_GT(frame.At(26, 26) & 0xFF, frame.At(38, 38) & 0xFF);
    ExpectGolden("lighting_1", frame);
}

TEST_F(LightingTest, FourLightsOfEveryType) {
    Light();
    D3DLIGHT9 lights[4] = {};
    lights[0].Type = D3DLIGHT_DIRECTIONAL;
    lights[0].Diffuse = {0.5f, 0.0f, 0.0f, 1.0f};
    lights[0].Direction = {-1.0f, 0.0f, 0.5f};
    lights[1].Type = D3DLIGHT_POINT;
    lights[1].Diffuse = {0.0f, 1.0f, 0.0f, 1.0f};
    lights[1].Position = {-2.0f, 2.0f, 2.0f};
    lights[1].Range = 10.0f;
    // Attenuation is 1 / (0.5 + 0.1 * d), so the green point light strengthens the closer it is to
    // a vertex.
    lights[1].Attenuation0 = 0.5f;
    lights[1].Attenuation1 = 0.1f;
    lights[2].Type = D3DLIGHT_SPOT;
    lights[2].Diffuse = {0.2f, 0.3f, 1.0f, 1.0f};
    lights[2].Ambient = {0.1f, 0.0f, 0.1f, 1.0f};
    lights[2].Position = {0.0f, -3.0f, 1.0f};
    lights[2].Direction = {0.0f, 1.0f, 1.0f};
    lights[2].Range = 20.0f;
    lights[2].Attenuation0 = 1.0f;
    // Theta and Phi are the spotlight's inner and outer cone angles in radians. Falloff sets how
    // intensity drops between them.
    lights[2].Theta = 0.3f;
    lights[2].Phi = 0.9f;
    lights[2].Falloff = 1.0f;
    lights[3].Type = D3DLIGHT_POINT;
    lights[3].Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    lights[3].Position = {2.0f, 0.0f, 3.0f};
    lights[3].Range = 1.8f; // reaches the right edge of the sphere only
    lights[3].Attenuation0 = 1.0f;
    // Light indices 0 to 3 are set and enabled one by one.
    for (DWORD i = 0; i < 4; ++i) {
        device_->SetLight(i, &lights[i]);
        device_->LightEnable(i, TRUE);
    }
    DrawSphere();
    ExpectGolden("lighting_4", BackBuffer());
}

TEST_F(GoldenFrameTest, WrapAndClampAddressing) {
    Setup2D();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    IDirect3DTexture9* texture = MakeTexture(8, 8, Checker);
    device_->SetTexture(0, texture);
    const DWORD modes[2] = {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP};
    const DWORD filters[2] = {D3DTEXF_POINT, D3DTEXF_LINEAR};
    // Columns follow the address mode (wrap at x 2, clamp at x 33) and rows follow the filter
    // (point at y 2, linear at y 33). Each quad is 29 pixels square.
    for (int m = 0; m < 2; ++m)
        for (int f = 0; f < 2; ++f) {
            device_->SetSamplerState(0, D3DSAMP_ADDRESSU, modes[m]);
            device_->SetSamplerState(0, D3DSAMP_ADDRESSV, modes[m]);
            device_->SetSamplerState(0, D3DSAMP_MINFILTER, filters[f]);
            device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filters[f]);
            float x = 2.0f + 31.0f * m, y = 2.0f + 31.0f * f;
            // Texture coordinates run from (-0.75, -0.5) to (1.6, 1.9), past 0 to 1 on every side.
            // Wrap repeats the checks there, and clamp stretches the edge texels.
            Quad(x, y, x + 29, y + 29, 0.5f, 0xFFFFFFFF, -0.75f, -0.5f, 1.6f, 1.9f);
        }
    ExpectGolden("wrap_clamp", BackBuffer());
}

TEST_F(GoldenFrameTest, TextureCoordinateTransformTakesUVAsUV10) {
    Setup2D();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    IDirect3DTexture9* texture = MakeTexture(16, 16, Pattern);
    device_->SetTexture(0, texture);
    // Translation by (4, 2) texels in the third row (the two-component convention), scale by 0.5 in u.
    D3DMATRIX m = Identity();
    m._11 = 0.5f;
    m._31 = 4.0f / 16.0f;
    m._32 = 2.0f / 16.0f;
    m._41 = 100.0f; // the fourth row must not count for two-component coordinates
    m._42 = 100.0f;
    device_->SetTransform(D3DTS_TEXTURE0, &m);
    device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    // u runs from 0 to 2 across 32 pixels, so pixel x has u ≈ (x + 0.5) / 16. After the transform,
    // u' = 0.5u + 0.25, which is texel (x + 0.5) / 2 + 4, rounded down to x / 2 + 4. v gains 2
    // texels in the same way, and wrapping gives the % 16.
    Quad(8, 8, 40, 24, 0.5f, 0xFFFFFFFF, 0.0f, 0.0f, 2.0f, 1.0f);
    // The transform is switched off before the second quad, so that quad shows the texture
    // untransformed, with texel (0, 0) at its top-left.
    device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    Quad(8, 32, 24, 48, 0.5f, 0xFFFFFFFF);
    plat::Image frame = BackBuffer();
    for (UINT y = 0; y < 16; ++y)
        for (UINT x = 0; x < 32; ++x)
            ASSERT_EQ(Pattern((x / 2 + 4) % 16, (y + 2) % 16), frame.At(8 + x, 8 + y)) << x << "," << y;
    EXPECT_EQ(Pattern(0, 0), frame.At(8, 32));
    ExpectGolden("texcoord_transform", frame);
}

} // namespace
} // namespace d3dtest
