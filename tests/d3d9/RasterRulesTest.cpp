// Rasterization rules of the software device: fill rule, defaults for missing inputs, alpha test, clipping,
// programmable passes, and results that do not depend on the number of threads.
#include "DeviceFixture.h"

#include "platform/DebugOutput.h"
#include "platform/d3d9/Programs.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace d3dtest {
namespace {

using RasterRulesTest = DeviceTest;

void DiffuseOnly(IDirect3DDevice9* device) {
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
}

// Pixel coordinates, the diffuse colour added to the target: a pixel covered twice shows twice the colour.
void CountCoverage(DeviceTest& test) {
    test.Setup2D();
    DiffuseOnly(test.device_);
    test.device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    test.device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    test.device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    test.device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
}

TEST_F(RasterRulesTest, SharedEdgesCoverEveryPixelExactlyOnce) {
    CountCoverage(*this);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    // A mesh larger than the target whose inner vertices sit on pixel centres, on pixel corners and in between,
    // with triangles of both windings: every pixel must be counted exactly once.
    const int n = 9;
    std::vector<Vertex> vertices;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            float x = -4.0f + 72.0f * i / n, y = -4.0f + 72.0f * j / n;
            if (i > 0 && i < n && j > 0 && j < n) {
                const float jitter[4] = {0.5f, 0.0f, 0.37f, 0.8125f};
                x = static_cast<float>(static_cast<int>(x)) + jitter[(i + j) % 4];
                y = static_cast<float>(static_cast<int>(y)) + jitter[(i * 3 + j) % 4];
            }
            vertices.push_back({x, y, 0.5f, 0x01010101, 0, 0});
        }
    std::vector<uint16_t> indices;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            uint16_t a = static_cast<uint16_t>(j * (n + 1) + i), b = static_cast<uint16_t>(a + 1),
                     c = static_cast<uint16_t>(a + n + 1), d = static_cast<uint16_t>(c + 1);
            if ((i + j) & 1)
                indices.insert(indices.end(), {a, b, d, a, d, c});
            else
                indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    Draw(vertices, indices);
    plat::Image frame = BackBuffer();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(0x01010101u, frame.At(x, y)) << x << "," << y;
}

TEST_F(RasterRulesTest, AxisAlignedEdgesOnPixelCentresFollowTheTopLeftRule) {
    CountCoverage(*this);
    // Rectangles in screen positions (pixel centres at whole numbers): a pixel is covered when its centre lies
    // inside, or on the top or left edge; horizontal and vertical edges on centres decide whole rows and columns.
    struct Rect {
        float left, top, right, bottom;
    };
    const Rect rects[] = {
        {3, 5, 20, 30},
        {3.25f, 5.75f, 19.5f, 30.25f},
        {2.5f, 4.5f, 20.5f, 30.5f},
        {-10, -7, 70, 80},
        {10, 5, 30, 6},
        {10, 5, 30, 5.25f},
        {10, 4.75f, 30, 5},
        {10, 5, 30, 5},
        {10, 5, 11, 60},
        {10, -300, 11, 60},
        {-40, 40, 100, 41},
        {62.5f, 62.5f, 64, 64},
    };
    for (const Rect& r : rects) {
        const float l = r.left + 0.5f, t = r.top + 0.5f, rr = r.right + 0.5f, b = r.bottom + 0.5f;
        // Both diagonals, each triangle in both windings.
        const std::vector<Vertex> corners = {{l, t, 0.5f, 0x01010101, 0, 0},
                                             {rr, t, 0.5f, 0x01010101, 0, 0},
                                             {rr, b, 0.5f, 0x01010101, 0, 0},
                                             {l, b, 0.5f, 0x01010101, 0, 0}};
        const std::vector<uint16_t> splits[] = {
            {0, 1, 2, 2, 3, 0}, {0, 2, 1, 0, 3, 2}, {0, 1, 3, 1, 2, 3}, {3, 1, 0, 3, 2, 1}};
        for (const auto& indices : splits) {
            device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
            Draw(corners, indices);
            plat::Image frame = BackBuffer();
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const bool inside = x >= std::ceil(r.left) && x < std::ceil(r.right) && y >= std::ceil(r.top) &&
                                        y < std::ceil(r.bottom);
                    ASSERT_EQ(inside ? 0x01010101u : 0u, frame.At(x, y))
                        << "rectangle " << r.left << "," << r.top << " - " << r.right << "," << r.bottom << " split "
                        << indices[1] << " at " << x << "," << y;
                }
        }
    }
}
TEST_F(RasterRulesTest, MissingTextureAndMissingColourReadWhite) {
    Setup2D();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // Texture x diffuse without a texture: the diffuse colour.
    device_->SetTexture(0, nullptr);
    Quad(0, 0, 16, 16, 0.5f, 0xFF4080C0);
    // Texture x diffuse without a diffuse colour in the vertices: the texture.
    IDirect3DTexture9* texture = MakeTexture(4, 4, [](UINT, UINT) { return 0x80C08040; });
    device_->SetTexture(0, texture);
    struct Plain {
        float x, y, z, u, v;
    };
    std::vector<Plain> quad = {{20, 0, 0.5f, 0, 0}, {36, 0, 0.5f, 1, 0}, {36, 16, 0.5f, 1, 1}, {20, 16, 0.5f, 0, 1}};
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    device_->CreateVertexBuffer(sizeof(Plain) * 4, 0, D3DFVF_XYZ | D3DFVF_TEX1, D3DPOOL_MANAGED, &vb, nullptr);
    device_->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr);
    void* p;
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, quad.data(), sizeof(Plain) * 4);
    vb->Unlock();
    const uint16_t idx[6] = {0, 1, 2, 2, 3, 0};
    ib->Lock(0, 0, &p, 0);
    std::memcpy(p, idx, sizeof(idx));
    ib->Unlock();
    device_->SetStreamSource(0, vb, 0, sizeof(Plain));
    device_->SetIndices(ib);
    device_->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
    device_->SetStreamSource(0, nullptr, 0, 0);
    device_->SetIndices(nullptr);
    vb->Release();
    ib->Release();
    plat::Image frame = BackBuffer();
    EXPECT_EQ(0xFF4080C0u, frame.At(8, 8));
    EXPECT_EQ(0x80C08040u, frame.At(28, 8));
}

TEST_F(RasterRulesTest, IndicesOutsideTheVertexBufferDropTheirTriangle) {
    Setup2D();
    DiffuseOnly(device_);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // The second triangle names a vertex far past the buffer: it is skipped, the first is drawn.
    Draw({{0, 0, 0.5f, 0xFFFFFFFF, 0, 0}, {32, 0, 0.5f, 0xFFFFFFFF, 0, 0}, {0, 32, 0.5f, 0xFFFFFFFF, 0, 0}},
         {0, 1, 2, 1, 2, 60000});
    plat::Image frame = BackBuffer();
    EXPECT_EQ(0xFFFFFFFFu, frame.At(4, 4));
    EXPECT_EQ(0xFF000000u, frame.At(30, 30));
}

TEST_F(RasterRulesTest, AlphaTestDropsPixelsBeforeDepthWrite) {
    Setup2D();
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    IDirect3DTexture9* texture = MakeTexture(2, 1, [](UINT x, UINT) { return x == 0 ? 0x00FF0000 : 0xFFFF0000; });
    device_->SetTexture(0, texture);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device_->SetRenderState(D3DRS_ALPHAREF, 1);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    Quad(0, 0, 32, 32, 0.2f, 0xFFFFFFFF); // left half transparent: neither colour nor depth
    device_->SetTexture(0, nullptr);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    Quad(0, 0, 32, 32, 0.5f, 0xFF00FF00); // behind the opaque half, in front of nothing on the left
    plat::Image frame = BackBuffer();
    EXPECT_EQ(0xFF00FF00u, frame.At(8, 8));
    EXPECT_EQ(0xFFFF0000u, frame.At(24, 8));
}

TEST_F(RasterRulesTest, TrianglesCrossingTheNearPlaneAreClipped) {
    D3DMATRIX id = Identity(), proj = PerspectiveFov(1.2f, 1.0f, 1.0f, 50.0f);
    device_->SetTransform(D3DTS_WORLD, &id);
    device_->SetTransform(D3DTS_VIEW, &id);
    device_->SetTransform(D3DTS_PROJECTION, &proj);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    DiffuseOnly(device_);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // A floor running from behind the eye to far away, and a triangle wholly behind it.
    Draw({{-3, -1, -5, 0xFFFFFFFF, 0, 0}, {3, -1, -5, 0xFFFFFFFF, 0, 0}, {0, -1, 30, 0xFFFFFFFF, 0, 0}}, {0, 1, 2});
    Draw({{-3, 1, -5, 0xFFFF0000, 0, 0}, {3, 1, -5, 0xFFFF0000, 0, 0}, {0, 3, -2, 0xFFFF0000, 0, 0}}, {0, 1, 2});
    plat::Image frame = BackBuffer();
    EXPECT_EQ(0xFFFFFFFFu, frame.At(32, 63));
    EXPECT_EQ(0xFFFFFFFFu, frame.At(32, 34));
    EXPECT_EQ(0xFF000000u, frame.At(32, 20));
    for (uint32_t pixel : frame.pixels)
        ASSERT_NE(0xFFFF0000u, pixel);
}

// Positions straight in clip space (identity transforms), one colour, no culling.
void ClipSpaceDrawing(IDirect3DDevice9* device) {
    D3DMATRIX id = Identity();
    device->SetTransform(D3DTS_WORLD, &id);
    device->SetTransform(D3DTS_VIEW, &id);
    device->SetTransform(D3DTS_PROJECTION, &id);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    DiffuseOnly(device);
}

TEST_F(RasterRulesTest, TrianglesWithPositionsNotFiniteAreDropped) {
    ClipSpaceDrawing(device_);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    const float nan = std::nanf(""), inf = INFINITY;
    const float bad[][4] = {{nan, 0, 0.5f, 1}, {inf, 0, 0.5f, 1}, {-inf, 0, 0.5f, 1}, {0, nan, 0.5f, 1},
                            {0, 0, nan, 1},    {0, 0, 0.5f, nan}, {0, 0, 0.5f, inf}};
    for (const auto& b : bad) {
        // One bad corner of a triangle that would otherwise cover most of the target; w comes through a scaled
        // projection so that it can be made bad too.
        D3DMATRIX proj = Identity();
        proj._44 = b[3];
        device_->SetTransform(D3DTS_PROJECTION, &proj);
        Draw({{b[0] - 1, b[1] - 1, b[2], 0xFFFF0000, 0, 0},
              {3, -1, 0.5f, 0xFFFF0000, 0, 0},
              {-1, 3, 0.5f, 0xFFFF0000, 0, 0}},
             {0, 1, 2});
    }
    for (uint32_t pixel : BackBuffer().pixels)
        ASSERT_EQ(0xFF000000u, pixel);
}

TEST_F(RasterRulesTest, HugeTrianglesCoverTheWholeTarget) {
    ClipSpaceDrawing(device_);
    // Corners from ten thousand million to the largest floats, the screen deep inside: clipping to the guard band
    // must keep every pixel.
    for (float size : {1.0e4f, 1.0e10f, 1.0e30f, 1.0e38f}) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        Draw({{-size, -size, 0.5f, 0xFF00FF00, 0, 0},
              {3 * size, -size, 0.5f, 0xFF00FF00, 0, 0},
              {-size, 3 * size, 0.5f, 0xFF00FF00, 0, 0}},
             {0, 1, 2});
        plat::Image frame = BackBuffer();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(0xFF00FF00u, frame.At(x, y)) << "size " << size << " at " << x << "," << y;
        if (size > 1.0e10f)
            continue;
        // A long edge through the middle (y = x in clip space): the pixels either side of it, one pixel off.
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        Draw({{-size, -size, 0.5f, 0xFF00FF00, 0, 0},
              {size, size, 0.5f, 0xFF00FF00, 0, 0},
              {-size, size, 0.5f, 0xFF00FF00, 0, 0}},
             {0, 1, 2});
        frame = BackBuffer();
        EXPECT_EQ(0xFF00FF00u, frame.At(2, 60)) << size;
        EXPECT_EQ(0xFF00FF00u, frame.At(30, 32)) << size;
        EXPECT_EQ(0xFF000000u, frame.At(32, 32)) << size;
        EXPECT_EQ(0xFF000000u, frame.At(61, 60)) << size;
    }
}

TEST_F(RasterRulesTest, DeparturesFromDirect3DAreLoggedOnceEach) {
    std::vector<std::string> log;
    plat::SetDebugOutputHook([&log](const char* line) { log.emplace_back(line); });
    Setup2D();
    IDirect3DTexture9* texture = MakeTexture(4, 4, [](UINT, UINT) { return 0xFF808080; });
    device_->SetTexture(0, texture);
    device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_BORDER);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
    device_->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_SPECULAR);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, 7); // an operation the device does not know
    for (int i = 0; i < 3; ++i)
        Quad(0, 0, 8, 8, 0.5f, 0xFFFFFFFF);
    device_->SetTexture(0, nullptr);
    Quad(0, 0, 8, 8, 0.5f, 0xFFFFFFFF);
    Quad(0, 0, 8, 8, 0.5f, 0xFFFFFFFF);
    BackBuffer();
    plat::SetDebugOutputHook(nullptr);
    for (const char* text :
         {"fog", "BORDER", "anisotropic", "mip filter", "SPECULAR", "stage operations", "where none is bound"}) {
        int lines = 0;
        for (const std::string& line : log)
            lines +=
                line.find("departure from Direct3D 9") != std::string::npos && line.find(text) != std::string::npos;
        EXPECT_EQ(1, lines) << text;
    }
}

TEST_F(RasterRulesTest, LockingATextureFinishesTheDrawsThatUseIt) {
    Setup2D();
    IDirect3DTexture9* sampled = MakeTexture(4, 4, [](UINT, UINT) { return 0xFF0000FF; });
    IDirect3DTexture9* other = MakeTexture(4, 4, [](UINT, UINT) { return 0xFF00FF00; });
    device_->SetTexture(0, sampled);
    Quad(0, 0, 16, 16, 0.5f, 0xFFFFFFFF);
    // Locking another texture may leave the draw waiting; locking the one it samples must not.
    D3DLOCKED_RECT locked;
    ASSERT_EQ(D3D_OK, other->LockRect(0, &locked, nullptr, 0));
    other->UnlockRect(0);
    ASSERT_EQ(D3D_OK, sampled->LockRect(0, &locked, nullptr, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] = 0xFFFF0000;
    sampled->UnlockRect(0);
    EXPECT_EQ(0xFF0000FFu, BackBuffer().At(8, 8));
}

TEST_F(RasterRulesTest, DrawsHoldWhatTheyUseUntilTheirPixelsAreDone) {
    Setup2D();
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3D_OK, device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr));
    // Several frames, so that the waiting draws' records are used again; each frame a draw that waits for its
    // pixels, one wholly off the target and one culled: those two cover nothing and hold nothing.
    for (int frame = 0; frame < 3; ++frame) {
        device_->SetTexture(0, texture);
        Quad(0, 0, 16, 16, 0.5f, 0xFFFFFFFF);
        Quad(100, 0, 116, 16, 0.5f, 0xFFFFFFFF);
        Draw({{0, 0, 0.5f, 0xFFFFFFFF, 0, 0}, {0, 16, 0.5f, 0xFFFFFFFF, 0, 0}, {16, 0, 0.5f, 0xFFFFFFFF, 0, 0}},
             {0, 1, 2});
        device_->SetTexture(0, nullptr);
        // Ours, and the waiting draw's.
        EXPECT_EQ(3u, texture->AddRef()) << frame;
        EXPECT_EQ(2u, texture->Release());
        BackBuffer(); // reading the target finishes the draws
        EXPECT_EQ(2u, texture->AddRef()) << frame;
        EXPECT_EQ(1u, texture->Release());
    }
    EXPECT_EQ(0u, texture->Release());
}

TEST_F(RasterRulesTest, MipLevelsArePickedByTheTexelFootprint) {
    Setup2D();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3D_OK, device_->CreateTexture(16, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr));
    ASSERT_EQ(5u, texture->GetLevelCount());
    const D3DCOLOR colours[5] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF};
    for (UINT level = 0; level < 5; ++level) {
        D3DSURFACE_DESC desc;
        texture->GetLevelDesc(level, &desc);
        EXPECT_EQ(16u >> level, desc.Width);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(D3D_OK, texture->LockRect(level, &locked, nullptr, 0));
        for (UINT y = 0; y < desc.Height; ++y)
            for (UINT x = 0; x < desc.Width; ++x)
                reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] = colours[level];
        texture->UnlockRect(0 + level);
    }
    device_->SetTexture(0, texture);
    device_->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    Quad(0, 0, 16, 16, 0.5f, 0xFFFFFFFF); // one texel per pixel: level 0
    Quad(20, 0, 28, 8, 0.5f, 0xFFFFFFFF); // two texels per pixel: level 1
    Quad(32, 0, 36, 4, 0.5f, 0xFFFFFFFF); // four: level 2
    Quad(40, 0, 41, 1, 0.5f, 0xFFFFFFFF); // sixteen and beyond: the last level
    device_->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    Quad(48, 0, 52, 4, 0.5f, 0xFFFFFFFF); // no mip filter: level 0 always
    plat::Image frame = BackBuffer();
    EXPECT_EQ(colours[0], frame.At(8, 8));
    EXPECT_EQ(colours[1], frame.At(24, 4));
    EXPECT_EQ(colours[2], frame.At(34, 2));
    EXPECT_EQ(colours[4], frame.At(40, 0));
    EXPECT_EQ(colours[0], frame.At(50, 2));
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(RasterRulesTest, ScreenshotWritesTheBackBufferAsPng) {
    Setup2D();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456, 1.0f, 0);
    device_->SetTexture(0, nullptr);
    Quad(10, 10, 30, 20, 0.5f, 0x80FF0000);
    const std::string path = ::testing::TempDir() + "d3d9_screenshot.png";
    ASSERT_TRUE(plat::SaveScreenshot(device_, path));
    plat::Image written;
    ASSERT_TRUE(plat::ReadPng(path, written));
    EXPECT_TRUE(written.pixels == BackBuffer().pixels);
    EXPECT_EQ(0x80FF0000u, written.At(15, 15));
    EXPECT_FALSE(plat::SaveScreenshot(device_, "/nonexistent-folder/shot.png"));
}

// A pass of test programs: positions moved by "g_Offset", texture 0 times "g_Tint".
class OffsetProgram final : public plat::VertexProgram {
public:
    uint32_t OutputMask() const override { return plat::VaryingBit(plat::kVaryingColor0) | plat::TexcoordBit(0); }
    void Prepare(const plat::ParameterBlock& parameters, std::vector<float>& constants) const override {
        size_t n = 0;
        const float* offset = parameters.Find("g_Offset", &n);
        constants.assign(4, 0.0f);
        for (size_t i = 0; i < n && i < 4; ++i)
            constants[i] = offset[i];
    }
    void Run(const float* c, const plat::VertexInput& in, plat::VertexOutput& out) const override {
        plat::Float4 position, uv;
        in.Fetch(D3DDECLUSAGE_POSITION, 0, position);
        in.Fetch(D3DDECLUSAGE_TEXCOORD, 0, uv);
        in.Fetch(D3DDECLUSAGE_COLOR, 0, out.varyings[plat::kVaryingColor0]);
        out.position = {position.x + c[0], position.y + c[1], position.z, 1.0f};
        out.varyings[plat::kVaryingTexcoord0] = uv;
    }
};

class TintProgram final : public plat::PixelProgram {
public:
    void Prepare(const plat::ParameterBlock& parameters, std::vector<float>& constants) const override {
        const float* tint = parameters.Find("g_Tint");
        constants.assign(tint ? tint : kWhite, (tint ? tint : kWhite) + 4);
    }
    plat::Float4 Run(const float* c, const plat::PixelInput& in) const override {
        const plat::Float4& uv = in.varyings[plat::kVaryingTexcoord0];
        plat::Float4 t = in.sampler->Sample(0, uv.x, uv.y);
        return {t.x * c[0], t.y * c[1], t.z * c[2], t.w * c[3]};
    }

private:
    static constexpr float kWhite[4] = {1, 1, 1, 1};
};

TEST_F(RasterRulesTest, ProgrammablePassReplacesBothStages) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    IDirect3DTexture9* texture = MakeTexture(2, 2, [](UINT x, UINT) { return x ? 0xFF00FF00 : 0xFFFFFFFF; });
    device_->SetTexture(0, texture);
    auto pass = std::make_shared<plat::ProgrammablePass>();
    pass->vertex = std::make_shared<OffsetProgram>();
    pass->pixel = std::make_shared<TintProgram>();
    const float offset[2] = {0.5f, 0.0f}, tint[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    pass->parameters.Set("g_Offset", offset, 2);
    pass->parameters.Set("g_Tint", tint, 4);
    plat::SetProgrammablePass(device_, pass);
    // Clip-space quad over the left half, moved right by a quarter of the target.
    Quad(-1.0f, 1.0f, 0.0f, -1.0f, 0.5f, 0xFFFFFFFF);
    plat::Image frame = BackBuffer();
    EXPECT_EQ(0xFF000000u, frame.At(10, 32));
    EXPECT_EQ(0xFFFF8000u, frame.At(20, 32)); // white texel x tint
    EXPECT_EQ(0xFF008000u, frame.At(40, 32)); // green texel x tint
    // Parameters changed between draws reach the programs; null returns to the fixed function.
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    pass->parameters.Set("g_Tint", blue, 4);
    Quad(-1.0f, 1.0f, 0.0f, -1.0f, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(0xFF0000FFu, BackBuffer().At(20, 32));
    plat::SetProgrammablePass(device_, nullptr);
    Setup2D();
    Quad(0, 0, 8, 8, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(0xFFFFFFFFu, BackBuffer().At(2, 2));
}

// A busy scene: textured, blended, depth-tested triangles of every size over a large target.
plat::Image BusyScene(unsigned threads, bool fastSpans = true, int variant = 0) {
    plat::AdapterConfig config = plat::DefaultAdapterConfig();
    config.threads = threads;
    config.fastSpans = fastSpans;
    struct Fixture : DeviceTest {
        void TestBody() override {}
    } f;
    f.CreateDevice(320, 240, &config);
    f.Setup2D();
    f.device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    f.device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
    IDirect3DTexture9* texture = f.MakeTexture(32, 32, [](UINT x, UINT y) {
        // Runs of fully transparent and fully opaque texels between graded ones.
        const DWORD alpha = x < 8 ? 0 : (x >= 24 ? 255 : (x * 8) & 0xFF);
        return D3DCOLOR_ARGB(alpha, (x * 7 + y) & 0xFF, (y * 9) & 0xFF, ((x ^ y) * 13) & 0xFF);
    });
    f.device_->SetTexture(0, texture);
    f.device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    f.device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    f.device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    f.device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    f.device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    // Variants take the other states of the specialised loops: point sampling, clamping, additive and
    // separate-alpha blending, alpha test, texture factor, no texture, no depth, texels one to one; from 5 on,
    // the plain states of the widest loops (texel as the colour, no depth) blended, point-sampled and opaque.
    switch (variant) {
    case 1:
        f.device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        f.device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        f.device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        f.device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        f.device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        f.device_->SetRenderState(D3DRS_ALPHAREF, 0x40);
        f.device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        break;
    case 2:
        f.device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        f.device_->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
        f.device_->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX);
        f.device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        f.device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0xC080FF40);
        f.device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
        break;
    case 3:
        f.device_->SetTexture(0, nullptr);
        f.device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        f.device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        break;
    case 5:
        f.device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        break;
    case 6:
        f.device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        f.device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        f.device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        f.device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        break;
    case 7:
        f.device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        f.device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        break;
    default:
        break;
    }
    uint32_t seed = 12345;
    auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f * range;
    };
    for (int i = 0; i < 60; ++i) {
        const float x = next(360) - 20, y = next(280) - 20, w = next(200) + 2, h = next(150) + 2;
        DWORD colour = 0xFF000000 | static_cast<DWORD>(next(16777215.0f));
        if (variant >= 5)
            colour = 0xFFFFFFFF;
        if (variant == 4) {
            // Texels one to one at fractional offsets: runs of consecutive columns with every weight in play.
            const float z = next(1.0f);
            f.Quad(x, y, x + 32, y + 32, z, 0xFFFFFFFF, 0, 0, 1, 1);
            continue;
        }
        // Drawn in a fixed order of the random numbers (argument evaluation order is unspecified).
        const float z = next(1.0f), u0 = next(1), v0 = next(1), u1 = next(3), v1 = next(3);
        f.Quad(x, y, x + w, y + h, z, colour, u0, v0, u1, v1);
    }
    plat::Image frame = f.BackBuffer();
    f.ReleaseDevice();
    return frame;
}

TEST(RasterThreadsTest, OutputDoesNotDependOnTheNumberOfThreads) {
    plat::Image one = BusyScene(1), many = BusyScene(0), three = BusyScene(3);
    ASSERT_EQ(one.pixels.size(), many.pixels.size());
    EXPECT_TRUE(one.pixels == many.pixels);
    EXPECT_TRUE(one.pixels == three.pixels);
    ExpectGolden("busy_scene", one);
}

// One draw of 4000 small quads, each of its own colour, some rotated: set up, put through the vertex stage and
// rasterized in parts on the pool's threads.
plat::Image ManyQuadsScene(unsigned threads) {
    plat::AdapterConfig config = plat::DefaultAdapterConfig();
    config.threads = threads;
    struct Fixture : DeviceTest {
        void TestBody() override {}
    } f;
    f.CreateDevice(320, 240, &config);
    f.Setup2D();
    f.device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    f.device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    f.device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    f.device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    f.device_->SetTexture(
        0, f.MakeTexture(16, 16, [](UINT x, UINT y) { return D3DCOLOR_ARGB(x * 16, y * 16, 0x80, x ^ y); }));
    f.device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    f.device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    f.device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
    uint32_t seed = 7;
    auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f * range;
    };
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    for (uint16_t i = 0; i < 4000; ++i) {
        const float cx = next(340) - 10, cy = next(260) - 10, h = 1 + next(10), angle = i % 2 ? next(6.2832f) : 0;
        const float c = std::cos(angle), s = std::sin(angle);
        const D3DCOLOR colour = (static_cast<D3DCOLOR>(next(16777216.0f)) << 8) | 0xFF;
        const float corners[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
        for (int k = 0; k < 4; ++k)
            vertices.push_back({cx + corners[k][0] * c - corners[k][1] * s, cy + corners[k][0] * s + corners[k][1] * c,
                                0.5f, colour, u[k], v[k]});
        const uint16_t b = static_cast<uint16_t>(4 * i);
        indices.insert(indices.end(), {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                                       static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3), b});
    }
    f.Draw(vertices, indices);
    plat::Image frame = f.BackBuffer();
    f.ReleaseDevice();
    return frame;
}

TEST(RasterThreadsTest, ADrawOfManyTrianglesIsTheSameOnAnyNumberOfThreads) {
    const plat::Image one = ManyQuadsScene(1);
    for (unsigned threads : {0u, 3u}) {
        const plat::Image many = ManyQuadsScene(threads);
        ASSERT_EQ(one.pixels.size(), many.pixels.size());
        size_t differing = 0;
        for (size_t i = 0; i < one.pixels.size(); ++i)
            differing += one.pixels[i] != many.pixels[i];
        EXPECT_EQ(0u, differing) << threads << " threads";
    }
}

// Quads drawn into a texture, then the texture sampled one row down while it is still the target, twice over.
plat::Image SelfSamplingScene(unsigned threads) {
    plat::AdapterConfig config = plat::DefaultAdapterConfig();
    config.threads = threads;
    struct Fixture : DeviceTest {
        void TestBody() override {}
    } f;
    f.CreateDevice(320, 240, &config);
    f.Setup2D();
    IDirect3DTexture9* texture = nullptr;
    IDirect3DSurface9* surface = nullptr;
    EXPECT_EQ(D3D_OK, f.device_->CreateTexture(320, 240, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                               &texture, nullptr));
    texture->GetSurfaceLevel(0, &surface);
    IDirect3DSurface9* backBuffer = nullptr;
    f.device_->GetRenderTarget(0, &backBuffer);
    f.device_->SetRenderTarget(0, surface);
    f.device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    uint32_t seed = 99;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int pass = 0; pass < 2; ++pass) {
        f.device_->SetTexture(0, nullptr);
        for (int i = 0; i < 40; ++i) {
            const float x = static_cast<float>(next(300)), y = static_cast<float>(next(220));
            f.Quad(x, y, x + 20 + static_cast<float>(next(100)), y + 4 + static_cast<float>(next(60)), 0.5f,
                   0xFF000000u | next(0xFFFFFF));
        }
        f.device_->SetTexture(0, texture);
        const float down = 1.0f / 240.0f;
        f.Quad(0, 0, 320, 240, 0.5f, 0xFFE0C0A0, 0, down, 1, 1 + down);
    }
    plat::Image frame;
    EXPECT_TRUE(plat::ReadSurface(surface, frame));
    f.device_->SetTexture(0, nullptr);
    f.device_->SetRenderTarget(0, backBuffer);
    backBuffer->Release();
    surface->Release();
    texture->Release();
    f.ReleaseDevice();
    return frame;
}

TEST(RasterThreadsTest, ADrawSamplingItsOwnTargetGivesOneResultOnAnyNumberOfThreads) {
    const plat::Image one = SelfSamplingScene(1);
    for (int run = 0; run < 4; ++run) {
        const plat::Image many = SelfSamplingScene(0);
        ASSERT_EQ(one.pixels.size(), many.pixels.size());
        size_t differing = 0;
        for (size_t i = 0; i < one.pixels.size(); ++i)
            differing += one.pixels[i] != many.pixels[i];
        EXPECT_EQ(0u, differing) << "run " << run;
    }
}

TEST(RasterThreadsTest, SpecialisedLoopsMatchTheGeneralLoop) {
    for (int variant = 0; variant < 8; ++variant) {
        plat::Image general = BusyScene(1, false, variant), fast = BusyScene(1, true, variant);
        size_t differing = 0;
        for (size_t i = 0; i < general.pixels.size(); ++i)
            differing += general.pixels[i] != fast.pixels[i];
        EXPECT_EQ(0u, differing) << "variant " << variant;
    }
}

} // namespace
} // namespace d3dtest
