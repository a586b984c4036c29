// Each built-in program pinned by a tiny golden frame, drawn through the demo data's effect files with their
// parameters set by name, the way the engine's materials, post effects and movie player drive them.
#include "D3DXDeviceFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using d3dxtest::D3DXDeviceTest;
using d3dxtest::ExpectGolden;

D3DCOLOR Checker(UINT x, UINT y) {
    // 2 x 2 squares alternate: an odd x/2 + y/2 gives opaque ARGB(255, 240, 200, 40), an even one
    // translucent ARGB(160, 30, 60, 160); e.g. (0, 0) is translucent and (2, 0) opaque.
    return ((x / 2 + y / 2) & 1) ? D3DCOLOR_ARGB(255, 240, 200, 40) : D3DCOLOR_ARGB(160, 30, 60, 160);
}

class EffectGoldenTest : public D3DXDeviceTest {
protected:
    D3DXHANDLE P(ID3DXEffect* effect, const char* name) {
        // A null parent looks the name up among top-level parameters; a miss is reported with the
        // name, but the null handle is still returned and passed on to the setter.
        D3DXHANDLE h = effect->GetParameterByName(nullptr, name);
        EXPECT_NE(h, nullptr) << name;
        return h;
    }
    // One pass of the effect's current technique around the draw, as the engine's materials do.
    template <class DrawFn> void DrawWith(ID3DXEffect* effect, DrawFn draw) {
        // The pass count from Begin is not used; only pass 0 is drawn. An ASSERT failing in this
        // helper returns from the helper only, so the calling test carries on.
        UINT passes = 0;
        ASSERT_EQ(D3D_OK, effect->Begin(&passes, 0));
        ASSERT_EQ(D3D_OK, effect->Pass(0));
        draw();
        ASSERT_EQ(D3D_OK, effect->End());
    }
    // Standard over blending: source × source alpha + destination × (1 - source alpha).
    void AlphaBlending() {
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }
    // Clamped addressing keeps taps past an edge from wrapping to the other side; linear filtering
    // blends texels at fractional offsets.
    void ClampLinear(DWORD stage) {
        device_->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device_->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        device_->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device_->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    }
    void RenderInto(IDirect3DTexture9* target) {
        IDirect3DSurface9* surface = nullptr;
        // The device keeps its own reference to a bound render target, so this reference is
        // dropped at once; the target stays bound for the rest of the test.
        target->GetSurfaceLevel(0, &surface);
        device_->SetRenderTarget(0, surface);
        surface->Release();
    }
};

TEST_F(EffectGoldenTest, DefaultTexturesTimesColourWithAlphaLayers) {
    ID3DXEffect* effect = LoadEffect("default");
    ASSERT_NE(effect, nullptr);
    SetPixelCameraOn(effect);
    device_->SetTexture(0, MakeTexture(4, 4, Checker));
    // A second layer only multiplies the alpha: transparent on its left half.
    device_->SetTexture(1, MakeTexture(2, 1, [](UINT x, UINT) { return x ? 0xff0000ffu : 0x00ff0000u; }));
    D3DXMATRIX layer = d3dxtest::IdentityMatrix();
    // Scales u by 2 in the layer's texture transform.
    layer._11 = 2.0f; // the second layer repeats twice across the quad
    effect->SetMatrix(P(effect, "g_TextureOffset1"), &layer);
    // Green is halved; red, blue and alpha pass through.
    float colour[4] = {1.0f, 0.5f, 1.0f, 1.0f};
    effect->SetFloatArray(P(effect, "g_cColor"), colour, 4);
    AlphaBlending();
    DrawWith(effect, [&] { Quad(2, 2, 14, 14, 0xffffffffu, 0, 0, 1, 1); });
    plat::Image frame = BackBuffer();
    ExpectGolden("fx_default", frame);
}

TEST_F(EffectGoldenTest, DefaultLitByTwoPointLights) {
    ID3DXEffect* effect = LoadEffect("default");
    ASSERT_NE(effect, nullptr);
    SetPixelCameraOn(effect);
    // Two point lights in one pass, at the top-left and bottom-right corners and 8 units in front
    // of the quad, one orange-red and one blue.
    effect->SetTechnique(effect->GetTechniqueByName("RenderLight2"));
    D3DXMATRIX world = d3dxtest::IdentityMatrix();
    effect->SetMatrix(P(effect, "g_mWorld"), &world);
    const D3DXVECTOR4 positions[2] = {{0, 0, -8, 1}, {16, 16, -8, 1}};
    const D3DXVECTOR4 colours[2] = {{1, 0.2f, 0, 1}, {0, 0.2f, 1, 1}};
    effect->SetVectorArray(P(effect, "g_vLightPos"), positions, 2);
    effect->SetVectorArray(P(effect, "g_vLightColor"), colours, 2);
    // A white 1 x 1 texture, so the frame shows the lighting alone.
    device_->SetTexture(0, MakeTexture(1, 1, [](UINT, UINT) { return 0xffffffffu; }));
    DrawWith(effect, [&] { Quad(0, 0, 16, 16, 0xffffffffu); });
    ExpectGolden("fx_default_lit2", BackBuffer());
}

TEST_F(EffectGoldenTest, VertexColourEffects) {
    IDirect3DTexture9* checker = MakeTexture(4, 4, Checker);
    ID3DXEffect* plain = LoadEffect("default_color");
    ID3DXEffect* attr = LoadEffect("default_color_attr");
    ASSERT_TRUE(plain && attr);
    SetPixelCameraOn(plain);
    SetPixelCameraOn(attr);
    // default_color ignores the object colour; default_color_attr multiplies by it.
    float half[4] = {0.5f, 1.0f, 1.0f, 0.5f};
    attr->SetFloatArray(P(attr, "g_cColor"), half, 4);
    device_->SetTexture(0, checker);
    AlphaBlending();
    // Corners red, green, blue and half-transparent white; the indices {0, 1, 2, 2, 3, 0} make two
    // triangles.
    const d3dxtest::Vertex v[4] = {{1, 1, 0, 0xffff0000u, 0, 0},
                                   {15, 1, 0, 0xff00ff00u, 1, 0},
                                   {15, 8, 0, 0xff0000ffu, 1, 1},
                                   {1, 8, 0, 0x80ffffffu, 0, 1}};
    DrawWith(plain, [&] { DrawRaw(v, 4, sizeof(d3dxtest::Vertex), {0, 1, 2, 2, 3, 0}, d3dxtest::kVertexFvf); });
    d3dxtest::Vertex low[4];
    for (int i = 0; i < 4; ++i) {
        low[i] = v[i];
        // The copy sits 7 pixels lower, spanning y 8 to 15.
        low[i].y += 7;
    }
    DrawWith(attr, [&] { DrawRaw(low, 4, sizeof(d3dxtest::Vertex), {0, 1, 2, 2, 3, 0}, d3dxtest::kVertexFvf); });
    ExpectGolden("fx_vertex_colour", BackBuffer());
}

TEST_F(EffectGoldenTest, SkinMovesVerticesByTheBonePalette) {
    ID3DXEffect* effect = LoadEffect("skin");
    ASSERT_NE(effect, nullptr);
    SetPixelCameraOn(effect);
    // Field offsets must match the declaration: position 0, colour 12, texture 16, weights 24,
    // indices 36.
    struct SkinVertex {
        float x, y, z;
        D3DCOLOR colour;
        float u, v;
        float weights[3];
        uint8_t indices[4];
    };
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        {0, 24, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDWEIGHT, 0},
        {0, 36, D3DDECLTYPE_UBYTE4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDINDICES, 0},
        D3DDECL_END(),
    };
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(D3D_OK, device_->CreateVertexDeclaration(elements, &declaration));
    owned_.push_back(declaration);
    // Bone 0 stays, bone 1 moves 6 pixels right and 2 down; the right edge hangs on bone 1, the bottom-left
    // corner on both halves.
    D3DXMATRIX bones[2] = {d3dxtest::IdentityMatrix(), d3dxtest::IdentityMatrix()};
    // The translation sits in the fourth row, _41 and _42.
    bones[1]._41 = 6.0f;
    bones[1]._42 = 2.0f;
    ASSERT_EQ(D3D_OK, effect->SetMatrixArray(P(effect, "g_Bones"), bones, 2));
    device_->SetTexture(0, MakeTexture(4, 4, Checker));
    // Indices are (0, 1, 0, 0), so weight 0 selects bone 0 and weight 1 bone 1; weights of 0.5
    // each move the bottom-left corner half way, by (3, 1).
    const SkinVertex v[4] = {{1, 1, 0, 0xffffffffu, 0, 0, {1, 0, 0}, {0, 1, 0, 0}},
                             {8, 1, 0, 0xffffffffu, 1, 0, {0, 1, 0}, {0, 1, 0, 0}},
                             {8, 12, 0, 0xffffffffu, 1, 1, {0, 1, 0}, {0, 1, 0, 0}},
                             {1, 12, 0, 0xffffffffu, 0, 1, {0.5f, 0.5f, 0}, {0, 1, 0, 0}}};
    // Drawn with the declaration and an FVF of 0.
    DrawWith(effect, [&] { DrawRaw(v, 4, sizeof(SkinVertex), {0, 1, 2, 2, 3, 0}, 0, declaration); });
    ExpectGolden("fx_skin", BackBuffer());
}

TEST_F(EffectGoldenTest, GaussianBlurSpreadsALineByTheKernel) {
    ID3DXEffect* effect = LoadEffect("gaussblur");
    ASSERT_NE(effect, nullptr);
    // One white column at x = 8 on black.
    device_->SetTexture(0, MakeTexture(16, 16, [](UINT x, UINT) { return x == 8 ? 0xffffffffu : 0xff000000u; }));
    ClampLinear(0);
    // The engine's horizontal kernel for a 16-pixel source and its half-pixel shift for a 16-pixel target.
    float offsets[10], weights[20], sum = 0.0f;
    for (int i = -2; i <= 2; ++i) {
        // Offsets step one source texel, 1/16, in u, stored as (u, v) pairs with v 0.
        offsets[(i + 2) * 2] = float(i) * (1.0f / 16.0f);
        offsets[(i + 2) * 2 + 1] = 0.0f;
        // w(i) = exp(-i² / 1.28) times a constant that the normalisation cancels: w(0) = 1, w(±1)
        // ≈ 0.4578, w(±2) ≈ 0.0439, summing to about 2.0034, so the centre ends at 0.4991 and each
        // neighbour at 0.2285.
        float w = std::exp(float(i * i) / -1.28f) * (1.0f / std::sqrt(4.0212388f));
        sum += w;
        // Each weight fills all four components of its vector, one per colour channel.
        for (int k = 0; k < 4; ++k)
            weights[(i + 2) * 4 + k] = w;
    }
    for (float& w : weights)
        w /= sum;
    // Half a pixel of the 16-pixel target in each direction.
    float shift[2] = {-0.5f / 16.0f, 0.5f / 16.0f};
    effect->SetFloatArray(P(effect, "g_VerticesOffset"), shift, 2);
    effect->SetFloatArray(P(effect, "g_SampleOffsets"), offsets, 10);
    // The 20 floats are read as five four-component vectors.
    effect->SetVectorArray(P(effect, "g_SampleWeights"), reinterpret_cast<const D3DXVECTOR4*>(weights), 5);
    DrawWith(effect, [&] { ScreenQuad(); });
    plat::Image frame = BackBuffer();
    // Texel centres meet pixel centres: the weights appear as they are, symmetric around the line.
    EXPECT_EQ(frame.At(7, 5), frame.At(9, 5));
    EXPECT_EQ(frame.At(6, 5), frame.At(10, 5));
    EXPECT_NEAR(int(frame.At(8, 5) & 0xff), int(0.4991164f * 255), 1);
    EXPECT_NEAR(int(frame.At(7, 5) & 0xff), int(0.2285121f * 255), 1);
    // Pixel 5 lies three texels from the line, beyond the kernel's reach of two.
    EXPECT_EQ(frame.At(5, 5) & 0xff, 0u);
    ExpectGolden("fx_gaussblur", frame);
}

TEST_F(EffectGoldenTest, DownsampleAveragesFourByFourBlocks) {
    ID3DXEffect* effect = LoadEffect("downsample4");
    ASSERT_NE(effect, nullptr);
    // 16x16 source: each 4x4 block one colour, each pixel of it a little different around that colour.
    auto block = [](UINT x, UINT y) -> D3DCOLOR {
        // Pixels with an odd x + y, half of each block, get 8 added, so each channel of a block
        // averages its base plus 4.
        UINT bx = x / 4, by = y / 4, jitter = ((x + y) & 1) ? 8 : 0;
        return D3DCOLOR_ARGB(255, bx * 60 + jitter, by * 60 + jitter, 100 + jitter);
    };
    device_->SetTexture(0, MakeTexture(16, 16, block));
    ClampLinear(0);
    IDirect3DTexture9* target = MakeTarget(4, 4);
    RenderInto(target);
    // Four (u, v) taps, 0 or two texels of the 16-wide source in each direction.
    float offsets[8] = {0, 0, 2.0f / 16, 0, 0, 2.0f / 16, 2.0f / 16, 2.0f / 16};
    effect->SetFloatArray(P(effect, "g_TextureOffsets"), offsets, 8);
    DrawWith(effect, [&] { ScreenQuad(); });
    // Read from the 4 x 4 target, not the back buffer.
    plat::Image out = TextureImage(target);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // e.g. block (1, 2): red 60 + 4 = 64, green 120 + 4 = 124, blue 100 + 4 = 104.
            D3DCOLOR want = D3DCOLOR_ARGB(255, x * 60 + 4, y * 60 + 4, 104); // the mean of the block
            for (int k = 0; k < 32; k += 8)
                EXPECT_NEAR(int((out.At(x, y) >> k) & 0xff), int((want >> k) & 0xff), 1) << x << "," << y;
        }
    ExpectGolden("fx_downsample4", out);
}

TEST_F(EffectGoldenTest, MotionBlurStreaksAlongTheVelocity) {
    ID3DXEffect* effect = LoadEffect("pe_motionblur");
    ASSERT_NE(effect, nullptr);
    device_->SetTexture(0, MakeTexture(16, 16, [](UINT x, UINT y) {
                            // A white 4 x 4 square over x and y 6 to 9, on black.
                            return (x >= 6 && x < 10 && y >= 6 && y < 10) ? 0xffffffffu : 0xff000000u;
                        }));
    ClampLinear(0);
    // A u velocity of 0.25 spans four texels of the 16-wide texture.
    const D3DXVECTOR4 velocity(0.25f, 0.0f, 0.0f, 1.0f);
    effect->SetVector(P(effect, "g_velocity"), &velocity);
    DrawWith(effect, [&] { ScreenQuad(); });
    plat::Image frame = BackBuffer();
    EXPECT_GT(frame.At(12, 8) & 0xff, 0u); // the streak reaches right of the square
    EXPECT_EQ(frame.At(3, 8) & 0xff, 0u);  // and not left of it
    ExpectGolden("fx_motionblur", frame);
}

TEST_F(EffectGoldenTest, TextureBlenderWeighsTwoPictures) {
    ID3DXEffect* effect = LoadEffect("textureblender");
    ASSERT_NE(effect, nullptr);
    IDirect3DTexture9* a = MakeTexture(16, 16, [](UINT x, UINT) { return D3DCOLOR_ARGB(255, x * 16, 0, 200); });
    IDirect3DTexture9* b = MakeTexture(16, 16, [](UINT, UINT y) { return D3DCOLOR_ARGB(255, 0, y * 16, 40); });
    device_->SetTexture(0, a);
    device_->SetTexture(1, b);
    ClampLinear(0);
    ClampLinear(1);
    // Each channel is 0.25 × a + 0.75 × b: red x × 16 × 0.25, green y × 16 × 0.75, blue 0.25 × 200
    // + 0.75 × 40 = 50 + 30 = 80; e.g. x = 15 gives red 60.
    effect->SetFloat(P(effect, "g_BlendFactor1"), 0.25f);
    effect->SetFloat(P(effect, "g_BlendFactor2"), 0.75f);
    DrawWith(effect, [&] { ScreenQuad(); });
    plat::Image frame = BackBuffer();
    // Samples every fifth pixel, 0, 5, 10 and 15, on each axis.
    for (int y = 0; y < 16; y += 5)
        for (int x = 0; x < 16; x += 5) {
            uint32_t p = frame.At(x, y);
            EXPECT_NEAR(int((p >> 16) & 0xff), int(x * 16 * 0.25f), 1) << x << "," << y;
            EXPECT_NEAR(int((p >> 8) & 0xff), int(y * 16 * 0.75f), 1) << x << "," << y;
            EXPECT_NEAR(int(p & 0xff), 80, 1);
        }
    ExpectGolden("fx_textureblender", frame);
}

TEST_F(EffectGoldenTest, MovieShaderConvertsYuv) {
    ID3DXEffect* effect = LoadEffect("movie_shader");
    ASSERT_NE(effect, nullptr);
    SetPixelCameraOn(effect);
    // Y, U, V in red, green and blue: black, white, BT.601 red and a luma ramp.
    auto yuv = [](UINT x, UINT y) -> D3DCOLOR {
        // Studio range: luma 16 is black and 235 white, with chroma 128 neutral; the bottom rows
        // ramp luma by 14 per column from 16.
        if (y < 4)
            return x < 8 ? D3DCOLOR_ARGB(255, 16, 128, 128) : D3DCOLOR_ARGB(255, 235, 128, 128);
        if (y < 8)
            return D3DCOLOR_ARGB(255, 81, 90, 240);
        return D3DCOLOR_ARGB(255, 16 + x * 14, 128, 128);
    };
    device_->SetTexture(0, MakeTexture(16, 16, yuv));
    DrawWith(effect, [&] { Quad(0, 0, 16, 16, 0xffffffffu); });
    plat::Image frame = BackBuffer();
    EXPECT_EQ(frame.At(2, 2), 0xff000000u);
    EXPECT_GE(frame.At(12, 2) & 0xffffff, 0xfefefeu);
    EXPECT_GE((frame.At(4, 5) >> 16) & 0xff, 250u); // red
    EXPECT_LE((frame.At(4, 5) >> 8) & 0xff, 2u);
    ExpectGolden("fx_movie_shader", frame);
}

TEST_F(EffectGoldenTest, WaterShiftsTheSurfaceByTheChosenBumpFrame) {
    ID3DXEffect* effect = LoadEffect("water");
    ASSERT_NE(effect, nullptr);
    SetPixelCameraOn(effect);
    // Surface: vertical stripes. Bump grid 2x2 frames of 2x2 texels: frame (column 1, row 0) pushes u right.
    device_->SetTexture(0, MakeTexture(16, 1, [](UINT x, UINT) { return (x / 2) & 1 ? 0xffe0e0ffu : 0xff2040a0u; }));
    device_->SetTexture(1, MakeTexture(4, 4, [](UINT x, UINT y) {
                            // Only the top-right 2 x 2 frame has red 255, the push in u; every
                            // other texel is 128 in red and green.
                            return (x >= 2 && y < 2) ? D3DCOLOR_ARGB(255, 255, 128, 0)
                                                     : D3DCOLOR_ARGB(255, 128, 128, 0);
                        }));
    D3DXMATRIX bump = d3dxtest::IdentityMatrix();
    // Halving the texture coordinates covers one frame of the 2 x 2 grid, and the third row, _31
    // and _32, moves them to the chosen frame.
    bump._11 = bump._22 = 0.5f;
    bump._31 = 0.5f; // column 1
    bump._32 = 0.0f; // row 0
    effect->SetMatrix(P(effect, "g_BumpMatrix"), &bump);
    // One texel of the 16-wide surface.
    effect->SetFloat(P(effect, "g_BumpScale"), 1.0f / 16.0f);
    DrawWith(effect, [&] { Quad(0, 0, 16, 8, 0xffffffffu); });
    // The same quad without the shift, below, for comparison.
    bump._31 = 0.0f;
    // Column 0, row 1: a frame of neutral 128 texels.
    bump._32 = 0.5f;
    effect->SetMatrix(P(effect, "g_BumpMatrix"), &bump);
    DrawWith(effect, [&] { Quad(0, 8, 16, 16, 0xffffffffu); });
    plat::Image frame = BackBuffer();
    // The top quad's pixel at x 1 matches the lower one's at x 2, one texel further along the
    // stripes.
    EXPECT_EQ(frame.At(1, 2), frame.At(2, 10)); // shifted by one texel
    EXPECT_NE(frame.At(1, 2), frame.At(1, 10));
    ExpectGolden("fx_water", frame);
}

TEST_F(EffectGoldenTest, ObjectColourSetByNameReachesTheProgram) {
    ID3DXEffect* effect = LoadEffect("default");
    ASSERT_NE(effect, nullptr);
    SetPixelCameraOn(effect);
    device_->SetTexture(0, MakeTexture(1, 1, [](UINT, UINT) { return 0xffffffffu; }));
    const D3DXVECTOR4 red(1, 0, 0, 1);
    // With a white texture the drawn colour is the object colour itself.
    effect->SetVector(P(effect, "g_cColor"), &red);
    DrawWith(effect, [&] { Quad(0, 0, 8, 8, 0xffffffffu); });
    EXPECT_EQ(BackBuffer().At(4, 4), 0xffff0000u);
    // A change after the pass began reaches the next draw only through CommitChanges.
    UINT passes = 0;
    effect->Begin(&passes, 0);
    effect->BeginPass(0);
    const D3DXVECTOR4 green(0, 1, 0, 1);
    effect->SetVector(P(effect, "g_cColor"), &green);
    effect->CommitChanges();
    Quad(8, 0, 16, 8, 0xffffffffu);
    effect->EndPass();
    effect->End();
    // Green in the right half shows the committed value reached that draw.
    EXPECT_EQ(BackBuffer().At(12, 4), 0xff00ff00u);
}

} // namespace
