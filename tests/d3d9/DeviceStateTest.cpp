// State defaults, numeric codes, resource locks, device loss and reset, queries, recording and configuration of
// the software device.
#include "DeviceFixture.h"

#include <cstring>
#include <utility>
#include <vector>

namespace d3dtest {
namespace {

using DeviceStateTest = DeviceTest;

TEST_F(DeviceStateTest, StatesStartAtDirect3DDefaultsAndResetRestoresThem) {
    struct Case {
        D3DRENDERSTATETYPE state;
        DWORD value;
    };
    const Case renderStates[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},
        {D3DRS_ZWRITEENABLE, TRUE},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_FILLMODE, D3DFILL_SOLID},
        {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRS_LIGHTING, TRUE},
        {D3DRS_AMBIENT, 0},
        {D3DRS_COLORVERTEX, TRUE},
        {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
        {D3DRS_SPECULARENABLE, FALSE},
        {D3DRS_FOGENABLE, FALSE},
        {D3DRS_ALPHATESTENABLE, FALSE},
        {D3DRS_ALPHAREF, 0},
        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRS_ALPHABLENDENABLE, FALSE},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_BLENDOP, D3DBLENDOP_ADD},
        {D3DRS_SEPARATEALPHABLENDENABLE, FALSE},
        {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
        {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
        {D3DRS_SCISSORTESTENABLE, FALSE},
        {D3DRS_COLORWRITEENABLE, 0xF},
        {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
        {D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE},
    };
    // Each value starts at 0xDEAD, so a getter that writes nothing fails the comparison instead of
    // passing by chance.
    auto check = [&] {
        for (const Case& c : renderStates) {
            DWORD value = 0xDEAD;
            EXPECT_EQ(D3D_OK, device_->GetRenderState(c.state, &value));
            EXPECT_EQ(c.value, value) << "render state " << c.state;
        }
        // All eight stages are checked. Only stage 0 modulates colour and selects the texture for
        // alpha, and the others are disabled. Each stage's coordinate index equals its number, and
        // samplers start with wrap addressing and point filtering without mipmaps.
        for (DWORD stage = 0; stage < 8; ++stage) {
            DWORD v;
            device_->GetTextureStageState(stage, D3DTSS_COLOROP, &v);
            EXPECT_EQ(stage == 0 ? DWORD(D3DTOP_MODULATE) : DWORD(D3DTOP_DISABLE), v);
            device_->GetTextureStageState(stage, D3DTSS_ALPHAOP, &v);
            EXPECT_EQ(stage == 0 ? DWORD(D3DTOP_SELECTARG1) : DWORD(D3DTOP_DISABLE), v);
            device_->GetTextureStageState(stage, D3DTSS_COLORARG1, &v);
            EXPECT_EQ(D3DTA_TEXTURE, v);
            device_->GetTextureStageState(stage, D3DTSS_COLORARG2, &v);
            EXPECT_EQ(D3DTA_CURRENT, v);
            device_->GetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, &v);
            EXPECT_EQ(stage, v);
            device_->GetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, &v);
            EXPECT_EQ(DWORD(D3DTTFF_DISABLE), v);
            device_->GetSamplerState(stage, D3DSAMP_ADDRESSU, &v);
            EXPECT_EQ(DWORD(D3DTADDRESS_WRAP), v);
            device_->GetSamplerState(stage, D3DSAMP_MINFILTER, &v);
            EXPECT_EQ(DWORD(D3DTEXF_POINT), v);
            device_->GetSamplerState(stage, D3DSAMP_MAGFILTER, &v);
            EXPECT_EQ(DWORD(D3DTEXF_POINT), v);
            device_->GetSamplerState(stage, D3DSAMP_MIPFILTER, &v);
            EXPECT_EQ(DWORD(D3DTEXF_NONE), v);
        }
        // The viewport starts out covering the whole back buffer, with a depth range ending at 1.
        D3DVIEWPORT9 vp;
        device_->GetViewport(&vp);
        EXPECT_EQ(0u, vp.X);
        EXPECT_EQ(width_, vp.Width);
        EXPECT_EQ(height_, vp.Height);
        EXPECT_EQ(1.0f, vp.MaxZ);
    };
    check();
    // One change of each kind (render state, stage state and sampler state) is made, on stages
    // other than 0 too, so the second check shows that Reset undoes all of them.
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetSamplerState(3, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    ASSERT_EQ(D3D_OK, device_->Reset(&pp_));
    check();
}

// Each constant must carry the same number it has in Direct3D 9 itself. D3DPS_VERSION puts the
// major version in bits 8..15 and the minor in bits 0..7 of its low word, so 2.0 gives 0x200.
TEST(D3D9Codes, NumericValuesAreDirect3Ds) {
    EXPECT_EQ(0x33545844u, static_cast<unsigned>(D3DFMT_DXT3));
    EXPECT_EQ(0x31545844u, static_cast<unsigned>(D3DFMT_DXT1));
    EXPECT_EQ(21, D3DFMT_A8R8G8B8);
    EXPECT_EQ(75, D3DFMT_D24S8);
    EXPECT_EQ(0x88760868u, static_cast<uint32_t>(D3DERR_DEVICELOST));
    EXPECT_EQ(0x88760869u, static_cast<uint32_t>(D3DERR_DEVICENOTRESET));
    EXPECT_EQ(0x8876086Cu, static_cast<uint32_t>(D3DERR_INVALIDCALL));
    EXPECT_EQ(256, D3DTS_WORLD);
    EXPECT_EQ(174, D3DRS_SCISSORTESTENABLE);
    EXPECT_EQ(209, D3DRS_BLENDOPALPHA);
    EXPECT_EQ(8u, sizeof(D3DVERTEXELEMENT9));
    EXPECT_EQ(0x200u, D3DPS_VERSION(2, 0) & 0xFFFF);
}

// Sizes add 12 bytes for XYZ, 16 for XYZRHW, 12 for a normal, 4 for diffuse and 8 per two-float
// texture set. So XYZ|TEX2 is 12+8+8=28, and a three-float set 0 makes XYZ|TEX1 12+12=24. XYZB3
// adds three blend weights for 24 before the normal's 12, giving 36, and an empty code gives 0.
TEST(D3D9Codes, FvfVertexSizes) {
    const std::pair<DWORD, UINT> cases[] = {
        {0x102, 20},                                       // XYZ | TEX1
        {0x142, 24},                                       // XYZ | DIFFUSE | TEX1
        {0x112, 32},                                       // XYZ | NORMAL | TEX1
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE, 28}, //
        {D3DFVF_XYZ | D3DFVF_TEX2, 28},                    //
        {D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0), 24},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, 20},
        {D3DFVF_XYZB3 | D3DFVF_NORMAL, 36},
        {0, 0},
    };
    for (const auto& [fvf, size] : cases)
        EXPECT_EQ(size, D3DXGetFVFVertexSize(fvf)) << std::hex << fvf;
}

TEST_F(DeviceStateTest, VertexDeclarationsKeepTheirElements) {
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_UBYTE4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END(),
    };
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(D3D_OK, device_->CreateVertexDeclaration(elements, &declaration));
    UINT count = 0;
    // Asked with a null array, GetDeclaration returns only the count, which includes the
    // D3DDECL_END terminator, so three elements give 4. The second call copies them back byte for
    // byte.
    declaration->GetDeclaration(nullptr, &count);
    ASSERT_EQ(4u, count);
    D3DVERTEXELEMENT9 back[4];
    declaration->GetDeclaration(back, &count);
    EXPECT_EQ(0, std::memcmp(elements, back, sizeof(back)));

    // Drawn through the declaration: the UBYTE4 colour is the packed ARGB the engine stores.
    Setup2D();
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->SetTexture(0, nullptr);
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    // The buffer has no FVF code, so its layout comes only from the declaration. Offsets 0, 12 and
    // 16 match Vertex, making the stride 24, and six 16-bit indices take 12 bytes.
    device_->CreateVertexBuffer(4 * 24, 0, 0, D3DPOOL_MANAGED, &vb, nullptr);
    device_->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr);
    Vertex quad[4] = {{4, 4, 0.5f, 0xFF336699, 0, 0},
                      {20, 4, 0.5f, 0xFF336699, 1, 0},
                      {20, 20, 0.5f, 0xFF336699, 1, 1},
                      {4, 20, 0.5f, 0xFF336699, 0, 1}};
    const uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
    void* p;
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, quad, sizeof(quad));
    vb->Unlock();
    ib->Lock(0, 0, &p, 0);
    std::memcpy(p, indices, sizeof(indices));
    ib->Unlock();
    device_->SetVertexDeclaration(declaration);
    device_->SetStreamSource(0, vb, 0, 24);
    device_->SetIndices(ib);
    EXPECT_EQ(D3D_OK, device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2));
    // Pixel (10, 10) lies inside the quad spanning 4..20; with no texture bound, the stage-0
    // result equals the vertex colour.
    EXPECT_EQ(0xFF336699u, BackBuffer().At(10, 10));
    // Reading past the index buffer is refused.
    EXPECT_EQ(D3DERR_INVALIDCALL, device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2));
    EXPECT_EQ(D3DERR_INVALIDCALL, device_->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, 4, 0, 2));
    device_->SetStreamSource(0, nullptr, 0, 0);
    device_->SetIndices(nullptr);
    device_->SetVertexDeclaration(nullptr);
    vb->Release();
    ib->Release();
    declaration->Release();
}

TEST_F(DeviceStateTest, EachDrawReadsItsVerticesInTheLayoutBoundForIt) {
    Setup2D();
    device_->SetTexture(0, nullptr);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // Quads side by side in the fixture's vertices: colour at byte 12, texture coordinates at 16 holding the bits of
    // another colour, so that each layout shows which bytes it read.
    float other;
    // The u and v floats of every vertex carry these bits, copied through memcpy, so a layout that
    // reads a colour at byte 16 yields exactly this value.
    const uint32_t otherBits = 0x7F00FF00;
    std::memcpy(&other, &otherBits, 4);
    const D3DCOLOR colours[] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF203040};
    std::vector<Vertex> vertices;
    // Quad i covers x from 10i to 10i+8 and y from 0 to 8 with four vertices, so draw i starts at
    // base vertex 4i and the shared six indices address it.
    for (int i = 0; i < 6; ++i) {
        const float x = static_cast<float>(10 * i);
        for (const auto& [px, py] : {std::pair{x, 0.0f}, {x + 8, 0.0f}, {x + 8, 8.0f}, {x, 8.0f}})
            vertices.push_back({px, py, 0.5f, colours[i], other, other});
    }
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    const UINT bytes = static_cast<UINT>(vertices.size() * sizeof(Vertex));
    ASSERT_EQ(D3D_OK, device_->CreateVertexBuffer(bytes, 0, 0, D3DPOOL_MANAGED, &vb, nullptr));
    ASSERT_EQ(D3D_OK, device_->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr));
    void* p;
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, vertices.data(), bytes);
    vb->Unlock();
    const uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
    ib->Lock(0, 0, &p, 0);
    std::memcpy(p, indices, sizeof(indices));
    ib->Unlock();
    device_->SetStreamSource(0, vb, 0, sizeof(Vertex));
    device_->SetIndices(ib);
    // Position is read at byte 0 and a colour at the given offset; u and v are not declared.
    auto declaration = [&](WORD colourOffset) {
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, colourOffset, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
            D3DDECL_END(),
        };
        IDirect3DVertexDeclaration9* d = nullptr;
        EXPECT_EQ(D3D_OK, device_->CreateVertexDeclaration(elements, &d));
        return d;
    };
    // FVF codes and declarations in turn; a declaration released and another made in its place, which may take
    // the same address.
    const DWORD withColour = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, withoutColour = D3DFVF_XYZ | D3DFVF_TEX1;
    // Draws 1 and 5 use an FVF without diffuse, so the vertex colour defaults to opaque white.
    // Draw 3 reads its colour at byte 16 and so shows the bits of u. Draw 4 returns to an FVF
    // after declarations, so the layout set last must win.
    IDirect3DVertexDeclaration9* first = declaration(12);
    const struct {
        DWORD fvf;
        WORD declarationColourAt; // 0: the FVF code
        uint32_t expected;
    } draws[] = {
        {withColour, 0, colours[0]}, {withoutColour, 0, 0xFFFFFFFF}, {0, 12, colours[2]},
        {0, 16, otherBits},          {withColour, 0, colours[4]},    {withoutColour, 0, 0xFFFFFFFF},
    };
    for (int i = 0; i < 6; ++i) {
        if (draws[i].declarationColourAt == 12) {
            device_->SetVertexDeclaration(first);
        } else if (draws[i].declarationColourAt == 16) {
            // The first declaration is unbound before its release, and the second is released
            // while still bound. The draw that follows must still read its colour at offset 16,
            // not use the layout of a released declaration that may share its address.
            device_->SetVertexDeclaration(nullptr);
            first->Release();
            IDirect3DVertexDeclaration9* second = declaration(16);
            device_->SetVertexDeclaration(second);
            second->Release();
        } else {
            device_->SetFVF(draws[i].fvf);
        }
        EXPECT_EQ(D3D_OK, device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4 * i, 0, 4, 0, 2));
    }
    plat::Image frame = BackBuffer();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(draws[i].expected, frame.At(10 * i + 4, 4)) << "draw " << i;
    device_->SetStreamSource(0, nullptr, 0, 0);
    device_->SetIndices(nullptr);
    device_->SetVertexDeclaration(nullptr);
    vb->Release();
    ib->Release();
}

TEST_F(DeviceStateTest, LockSemantics) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3D_OK, device_->CreateTexture(16, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr));
    D3DLOCKED_RECT whole, part;
    ASSERT_EQ(D3D_OK, texture->LockRect(0, &whole, nullptr, 0));
    // A row of 16 four-byte texels gives a pitch of 64.
    EXPECT_EQ(64, whole.Pitch);
    EXPECT_EQ(D3DERR_INVALIDCALL, texture->LockRect(0, &part, nullptr, 0)); // already locked
    ASSERT_EQ(D3D_OK, texture->UnlockRect(0));
    // A texture level holds one lock at a time, and unlocking twice is refused.
    EXPECT_EQ(D3DERR_INVALIDCALL, texture->UnlockRect(0));
    RECT r{3, 2, 8, 5};
    ASSERT_EQ(D3D_OK, texture->LockRect(0, &part, &r, 0));
    // A rectangle lock points into the same memory as the whole-level lock. It starts at row 2 of
    // 64 bytes plus texel 3 of 4 bytes, so base + 140.
    EXPECT_EQ(static_cast<uint8_t*>(whole.pBits) + 2 * 64 + 3 * 4, part.pBits);
    *static_cast<DWORD*>(part.pBits) = 0x12345678;
    texture->UnlockRect(0);
    RECT outside{0, 0, 17, 8};
    // A right edge of 17 passes the 16-texel width, and level 1 does not exist in a one-level
    // texture.
    EXPECT_EQ(D3DERR_INVALIDCALL, texture->LockRect(0, &part, &outside, 0));
    EXPECT_EQ(D3DERR_INVALIDCALL, texture->LockRect(1, &part, nullptr, 0));
    plat::Image image;
    ASSERT_TRUE(plat::ReadTexture(texture, 0, image));
    EXPECT_EQ(0x12345678u, image.At(3, 2));
    // A surface of the level shares the texture's pixels and reference count.
    IDirect3DSurface9* surface = nullptr;
    texture->GetSurfaceLevel(0, &surface);
    D3DSURFACE_DESC desc;
    surface->GetDesc(&desc);
    EXPECT_EQ(16u, desc.Width);
    EXPECT_EQ(D3DPOOL_MANAGED, desc.Pool);
    EXPECT_EQ(1u, texture->Release()); // the surface keeps it alive
    EXPECT_EQ(D3D_OK, surface->LockRect(&part, nullptr, 0));
    surface->UnlockRect();
    EXPECT_EQ(0u, surface->Release());

    IDirect3DVertexBuffer9* vb = nullptr;
    // Buffer locks nest: a second lock of bytes 40..99 points 40 bytes into the first. 40 plus 61
    // passes the 100-byte size, and an offset of 101 starts past it. Each of the two locks needs
    // its own unlock, after which a third unlock is refused.
    ASSERT_EQ(D3D_OK, device_->CreateVertexBuffer(100, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &vb, nullptr));
    void* p = nullptr;
    EXPECT_EQ(D3D_OK, vb->Lock(0, 0, &p, 0));
    void* q = nullptr;
    EXPECT_EQ(D3D_OK, vb->Lock(40, 60, &q, 0));
    EXPECT_EQ(static_cast<uint8_t*>(p) + 40, q);
    EXPECT_EQ(D3DERR_INVALIDCALL, vb->Lock(40, 61, &q, 0));
    EXPECT_EQ(D3DERR_INVALIDCALL, vb->Lock(101, 0, &q, 0));
    vb->Unlock();
    vb->Unlock();
    EXPECT_EQ(D3DERR_INVALIDCALL, vb->Unlock());
    vb->Release();
}

TEST_F(DeviceStateTest, TextureFormatsReadAsArgb) {
    struct Case {
        D3DFORMAT format;
        std::vector<uint8_t> bytes; // one texel (or one 4x4 block)
        D3DCOLOR first;
    };
    // Texel (0, 0) reads back as 32-bit ARGB. Formats without alpha get 0xFF, and 5- and 6-bit
    // fields at full scale become 0xFF. Each 4-bit field of A4R4G4B4 is repeated, so 0x4321
    // becomes 0x44332211. In the DXT blocks, index 0 selects colour endpoint 0.
    const Case cases[] = {
        {D3DFMT_X8R8G8B8, {0x10, 0x20, 0x30, 0x00}, 0xFF302010},
        {D3DFMT_R8G8B8, {0x10, 0x20, 0x30}, 0xFF302010},
        {D3DFMT_R5G6B5, {0x1F, 0xF8}, 0xFFFF00FF},   // red and blue full
        {D3DFMT_A1R5G5B5, {0xE0, 0x03}, 0x0000FF00}, // green, alpha bit clear
        {D3DFMT_A4R4G4B4, {0x21, 0x43}, 0x44332211}, //
        {D3DFMT_DXT1, {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, 0xFFFF0000},
        // DXT3: explicit alpha 0x8 for the first texel, colour block red.
        {D3DFMT_DXT3, {0x08, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, 0x88FF0000},
        // DXT5: alpha endpoints 0x20 and 0x10 with index 0.
        {D3DFMT_DXT5, {0x20, 0x10, 0, 0, 0, 0, 0, 0, 0xE0, 0x07, 0x1F, 0x00, 0, 0, 0, 0}, 0x2000FF00},
    };
    for (const Case& c : cases) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(D3D_OK, device_->CreateTexture(4, 4, 1, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr));
        D3DLOCKED_RECT locked;
        ASSERT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, 0));
        std::memcpy(locked.pBits, c.bytes.data(), c.bytes.size());
        texture->UnlockRect(0);
        plat::Image image;
        ASSERT_TRUE(plat::ReadTexture(texture, 0, image));
        EXPECT_EQ(c.first, image.At(0, 0)) << "format " << c.format;
        texture->Release();
    }
    // Drawing samples the converted texels, and sees them again after a later lock.
    IDirect3DTexture9* texture = MakeTexture(
        4, 4, [](UINT, UINT) { return 0xFF102030; }, D3DFMT_X8R8G8B8);
    Setup2D();
    device_->SetTexture(0, texture);
    Quad(0, 0, 8, 8, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(0xFF102030u, BackBuffer().At(1, 1));
    IDirect3DTexture9* r565 = nullptr;
    // A new R5G6B5 texture that was never written draws opaque black. After a lock writes green
    // into its first row, the same bound texture draws green. Pixel (1, 1) of the 8-pixel quad
    // maps to texel (0, 0) under the default point filtering.
    device_->CreateTexture(4, 4, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &r565, nullptr);
    device_->SetTexture(0, r565);
    Quad(0, 0, 8, 8, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(0xFF000000u, BackBuffer().At(1, 1));
    D3DLOCKED_RECT locked;
    r565->LockRect(0, &locked, nullptr, 0);
    for (int i = 0; i < 4; ++i)
        static_cast<uint16_t*>(locked.pBits)[i] = 0x07E0;
    r565->UnlockRect(0);
    Quad(0, 0, 8, 8, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(0xFF00FF00u, BackBuffer().At(1, 1));
    device_->SetTexture(0, nullptr);
    r565->Release();
}

TEST_F(DeviceStateTest, LostDeviceAndResetSequence) {
    IDirect3DTexture9* target = nullptr;
    IDirect3DVertexBuffer9* dynamic = nullptr;
    IDirect3DSurface9* depth = nullptr;
    IDirect3DSurface9* back = nullptr;
    // The render-target texture, the dynamic buffer and the depth surface are default-pool
    // objects, and the back-buffer reference is a swap-chain surface. The managed texture is owned
    // by the fixture.
    device_->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr);
    device_->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &dynamic, nullptr);
    device_->CreateDepthStencilSurface(32, 32, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE, &depth, nullptr);
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    IDirect3DTexture9* managed = MakeTexture(2, 2, [](UINT, UINT) { return 0xFFABCDEF; });
    device_->SetTexture(0, target);

    EXPECT_EQ(D3D_OK, device_->TestCooperativeLevel());
    // While the device is lost, TestCooperativeLevel, Present and Reset report the loss.
    plat::SetDeviceLoss(device_, plat::DeviceLoss::Lost);
    EXPECT_EQ(D3DERR_DEVICELOST, device_->TestCooperativeLevel());
    EXPECT_EQ(D3DERR_DEVICELOST, device_->Present(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(D3DERR_DEVICELOST, device_->Reset(&pp_));
    EXPECT_EQ(D3D_OK, device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0)); // calls still succeed
    plat::SetDeviceLoss(device_, plat::DeviceLoss::NotReset);
    EXPECT_EQ(D3DERR_DEVICENOTRESET, device_->TestCooperativeLevel());

    // Each default-pool object and each held swap-chain surface keeps Reset from succeeding.
    EXPECT_EQ(D3DERR_INVALIDCALL, device_->Reset(&pp_));
    // Each release removes one holder. Reset stays refused until the back-buffer reference is gone
    // too, and refused resets leave the device not reset.
    target->Release();
    EXPECT_EQ(D3DERR_INVALIDCALL, device_->Reset(&pp_));
    dynamic->Release();
    depth->Release();
    EXPECT_EQ(D3DERR_INVALIDCALL, device_->Reset(&pp_));
    EXPECT_EQ(D3DERR_DEVICENOTRESET, device_->TestCooperativeLevel());
    back->Release();

    // With every holder gone, a scripted E_FAIL makes one Reset fail and the device stays not
    // reset. The next Reset, at a new 48x40 size, succeeds.
    plat::FailNextReset(device_, E_FAIL);
    EXPECT_EQ(E_FAIL, device_->Reset(&pp_));
    EXPECT_EQ(D3DERR_DEVICENOTRESET, device_->TestCooperativeLevel());
    pp_.BackBufferWidth = 48;
    pp_.BackBufferHeight = 40;
    ASSERT_EQ(D3D_OK, device_->Reset(&pp_));
    EXPECT_EQ(D3D_OK, device_->TestCooperativeLevel());
    // The fixture's size follows the reset so that BackBuffer and later checks use 48x40.
    width_ = 48;
    height_ = 40;
    plat::Image frame = BackBuffer();
    EXPECT_EQ(48, frame.width);
    EXPECT_EQ(40, frame.height);
    D3DVIEWPORT9 vp;
    device_->GetViewport(&vp);
    EXPECT_EQ(48u, vp.Width);
    // Managed textures keep their contents.
    plat::Image texels;
    ASSERT_TRUE(plat::ReadTexture(managed, 0, texels));
    EXPECT_EQ(0xFFABCDEFu, texels.At(1, 1));
    // Stage 0, which held the render-target texture before the loss, is empty after the reset.
    IDirect3DTexture9* bound = nullptr;
    device_->GetTexture(0, &bound);
    EXPECT_EQ(nullptr, bound);
}

TEST_F(DeviceStateTest, EventQueriesAnswerAsScripted) {
    IDirect3DQuery9* query = nullptr;
    ASSERT_EQ(D3D_OK, device_->CreateQuery(D3DQUERYTYPE_EVENT, &query));
    BOOL done = FALSE;
    // A query that was never issued reports finished without using the scripted answers. Once
    // issued, the two S_FALSE answers are used in turn, even by a call with no data buffer, and
    // then S_OK follows.
    plat::SetQueryAnswers(device_, {S_FALSE, S_FALSE});
    EXPECT_EQ(S_OK, query->GetData(&done, sizeof(done), D3DGETDATA_FLUSH)); // never issued: finished
    EXPECT_EQ(TRUE, done);
    query->Issue(D3DISSUE_END);
    EXPECT_EQ(S_FALSE, query->GetData(&done, sizeof(done), D3DGETDATA_FLUSH));
    EXPECT_EQ(S_FALSE, query->GetData(nullptr, 0, D3DGETDATA_FLUSH));
    EXPECT_EQ(S_OK, query->GetData(nullptr, 0, D3DGETDATA_FLUSH));
    query->Release();
}

TEST_F(DeviceStateTest, QueryCallsAreRecordedAndCreationCanBeMadeToFail) {
    plat::StartRecording(device_);
    IDirect3DQuery9* query = nullptr;
    ASSERT_EQ(D3D_OK, device_->CreateQuery(D3DQUERYTYPE_EVENT, &query));
    query->Issue(D3DISSUE_END);
    BOOL done = FALSE;
    query->GetData(&done, sizeof(done), D3DGETDATA_FLUSH);
    query->Release();
    plat::FailCreateQuery(device_, D3DERR_NOTAVAILABLE);
    // The pointer is set to non-null so the null check below proves the failing call wrote the
    // output.
    query = reinterpret_cast<IDirect3DQuery9*>(&done); // overwritten by the failing call
    EXPECT_EQ(D3DERR_NOTAVAILABLE, device_->CreateQuery(D3DQUERYTYPE_EVENT, &query));
    EXPECT_EQ(nullptr, query);
    // Only requests for an object fail; asking with a null pointer still reports the type as
    // supported.
    EXPECT_EQ(D3D_OK, device_->CreateQuery(D3DQUERYTYPE_EVENT, nullptr)) << "the type itself stays supported";
    // Passing S_OK to FailCreateQuery lets creation succeed again.
    plat::FailCreateQuery(device_, S_OK);
    ASSERT_EQ(D3D_OK, device_->CreateQuery(D3DQUERYTYPE_EVENT, &query));
    query->Release();
    std::vector<std::string> calls;
    // Releasing queries does not appear among the recorded calls, but all four CreateQuery calls
    // do, including the failed one and the null-pointer one.
    for (const plat::RecordedCall& call : plat::StopRecording(device_))
        calls.push_back(call.ToString());
    // Recorded arguments are doubles, so the expected type is converted the same way. GetData
    // records its size and flags but not its buffer.
    const double event = D3DQUERYTYPE_EVENT;
    EXPECT_EQ((std::vector<std::string>{plat::RecordedCall{"CreateQuery", {event}}.ToString(),
                                        plat::RecordedCall{"Issue", {D3DISSUE_END}}.ToString(),
                                        plat::RecordedCall{"GetData", {sizeof(BOOL), D3DGETDATA_FLUSH}}.ToString(),
                                        plat::RecordedCall{"CreateQuery", {event}}.ToString(),
                                        plat::RecordedCall{"CreateQuery", {event}}.ToString(),
                                        plat::RecordedCall{"CreateQuery", {event}}.ToString()}),
              calls);
}

TEST_F(DeviceStateTest, BackBufferFormatsAskedForAreKeptAndDrawnIn32Bits) {
    for (D3DFORMAT format :
         {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8}) {
        // Each format is requested full-screen on a second device made from the fixture's
        // IDirect3D9. A copy of the request is kept to show that CreateDevice and Reset leave the
        // caller's parameters untouched.
        D3DPRESENT_PARAMETERS pp = pp_;
        pp.Windowed = FALSE;
        pp.BackBufferFormat = format;
        pp.BackBufferCount = 1;
        const D3DPRESENT_PARAMETERS asked = pp;
        IDirect3DDevice9* device = nullptr;
        ASSERT_EQ(D3D_OK, d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &pp, &device)) << format;
        EXPECT_EQ(0, std::memcmp(&asked, &pp, sizeof(pp))) << format << ": the parameters are the caller's";
        D3DDISPLAYMODE mode{};
        // The display mode reports the format that was asked for.
        device->GetDisplayMode(0, &mode);
        EXPECT_EQ(format, mode.Format);
        // Drawing keeps every bit; only the display shows fewer.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123457, 1.0f, 0);
        plat::Image frame;
        ASSERT_TRUE(plat::ReadBackBuffer(device, frame));
        // The clear colour reads back unchanged even for the 16- and 24-bit formats.
        EXPECT_EQ(0xFF123457u, frame.At(0, 0)) << format;
        EXPECT_EQ(D3D_OK, device->Reset(&pp)) << format;
        EXPECT_EQ(0, std::memcmp(&asked, &pp, sizeof(pp))) << format;
        device->Release();
    }
    // Formats nothing can be shown in are refused, not replaced.
    for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_D24S8, D3DFMT_A4R4G4B4}) {
        D3DPRESENT_PARAMETERS pp = pp_;
        pp.BackBufferFormat = format;
        IDirect3DDevice9* device = nullptr;
        EXPECT_EQ(D3DERR_INVALIDCALL, d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &pp, &device)) << format;
        EXPECT_EQ(format, pp.BackBufferFormat);
        EXPECT_EQ(nullptr, device);
    }
}

TEST_F(DeviceStateTest, RecordingListsStateWritesAndDraws) {
    plat::StartRecording(device_);
    // Four writes, each recorded as the call's name plus its arguments as numbers; ToString prints
    // them as name(a, b).
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    D3DMATRIX m = Identity();
    m._41 = 2.5f;
    device_->SetTransform(D3DTS_WORLD, &m);
    device_->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device_->LightEnable(2, TRUE);
    std::vector<plat::RecordedCall> calls = plat::StopRecording(device_);
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ("SetRenderState(15, 1)", calls[0].ToString());
    EXPECT_EQ("SetTransform", calls[1].name);
    // SetTransform records the state number, then the 16 matrix elements row by row. So _41 lands
    // at index 13, after the state and the 12 elements of the first three rows.
    ASSERT_EQ(17u, calls[1].args.size());
    EXPECT_EQ(256.0, calls[1].args[0]);
    EXPECT_EQ(2.5, calls[1].args[13]);
    EXPECT_EQ("SetSamplerState(1, 1, 3)", calls[2].ToString());
    EXPECT_EQ("LightEnable(2, 1)", calls[3].ToString());
    // Writes after StopRecording are not recorded, so a second StopRecording returns nothing.
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    EXPECT_TRUE(plat::StopRecording(device_).empty());
}

TEST(AdapterConfigTest, CapabilitiesModesAndTextureMemoryAreConfigurable) {
    plat::AdapterConfig config = plat::DefaultAdapterConfig();
    config.caps.MaxTextureWidth = config.caps.MaxTextureHeight = 256;
    config.caps.PixelShaderVersion = D3DPS_VERSION(1, 4);
    config.modes = {{800, 600, 60, D3DFMT_X8R8G8B8}, {1024, 768, 75, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_R5G6B5}};
    config.textureMemory = 64u << 20;
    // The configuration is taken when Direct3DCreate9 runs. It is put back to the default right
    // after, yet this IDirect3D9 still answers with the modes and caps given here.
    plat::SetAdapterConfig(config);
    IDirect3D9* d3d = Direct3DCreate9(31);
    plat::SetAdapterConfig(plat::DefaultAdapterConfig());
    // Modes are counted per format, so only the two X8R8G8B8 modes count. Index 1 is the second of
    // them in list order, 1024x768 at 75 Hz, and index 2 is past the end.
    EXPECT_EQ(2u, d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8));
    EXPECT_EQ(0u, d3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X1R5G5B5));
    D3DDISPLAYMODE mode;
    ASSERT_EQ(D3D_OK, d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, 1, &mode));
    EXPECT_EQ(1024u, mode.Width);
    EXPECT_EQ(75u, mode.RefreshRate);
    EXPECT_EQ(D3DERR_INVALIDCALL, d3d->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, 2, &mode));
    D3DCAPS9 caps;
    d3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps);
    // Version 1.4 reads back as 0x104 in the low word.
    EXPECT_EQ(0x104u, caps.PixelShaderVersion & 0xFFFF);

    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 32;
    pp.BackBufferHeight = 32;
    pp.Windowed = TRUE;
    IDirect3DDevice9* device = nullptr;
    // The request leaves the back-buffer format unknown and automatic depth off. The device fills
    // in X8R8G8B8 and starts with depth testing off.
    ASSERT_EQ(D3D_OK, d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device));
    EXPECT_EQ(D3DFMT_X8R8G8B8, pp.BackBufferFormat);
    DWORD zenable;
    device->GetRenderState(D3DRS_ZENABLE, &zenable);
    EXPECT_EQ(DWORD(D3DZB_FALSE), zenable); // no automatic depth buffer
    // Available memory stays within the configured 64 MiB. A 512-wide texture passes the 256-texel
    // cap and is refused. A 256x256 ARGB texture takes 256*256*4 = 262144 bytes, which is 256 <<
    // 10, and its release gives them back.
    const UINT before = device->GetAvailableTextureMem();
    EXPECT_LE(before, 64u << 20);
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3DERR_INVALIDCALL,
              device->CreateTexture(512, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr));
    ASSERT_EQ(D3D_OK, device->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr));
    EXPECT_EQ(before - (256u << 10), device->GetAvailableTextureMem());
    texture->Release();
    EXPECT_EQ(before, device->GetAvailableTextureMem());
    device->Release();
    d3d->Release();
}

} // namespace
} // namespace d3dtest
