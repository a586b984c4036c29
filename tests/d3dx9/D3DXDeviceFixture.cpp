// The device fixture of the D3DX tests.
#include "D3DXDeviceFixture.h"
#include "GoldenFrame.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace d3dxtest {

// D3DXMatrixIdentity fills m and returns its address, so dereferencing the result returns a copy
// of the identity matrix.
D3DXMATRIX IdentityMatrix() {
    D3DXMATRIX m;
    return *D3DXMatrixIdentity(&m);
}

// Maps pixel coordinates to clip space with the left edge at 0.5, the right at width+0.5, the top
// at 0.5 and the bottom at height+0.5, so y grows downward and z from 0 to 1 stays as is. With
// width 16, x = 0 maps to clip -1.0625 and lands at screen -0.5, and x = 16 lands at 15.5. Quad
// edges therefore fall on pixel borders rather than on pixel centres.
D3DXMATRIX PixelCamera(UINT width, UINT height) {
    D3DXMATRIX m;
    D3DXMatrixOrthoOffCenterLH(&m, 0.5f, float(width) + 0.5f, float(height) + 0.5f, 0.5f, 0.0f, 1.0f);
    return m;
}

// A failed device creation returns through ASSERT_EQ before width_, height_ or any state is set.
// Lighting is off so vertex diffuse colours pass through unchanged. Depth testing is off so later
// draws always cover earlier ones. The opaque dark-blue clear marks pixels that nothing drew,
// which keeps them distinct from the transparent black of MakeTarget.
void D3DXDeviceTest::CreateDevice(UINT width, UINT height) {
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = D3DFMT_A8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_FLIP;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    ASSERT_EQ(D3D_OK,
              d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_MULTITHREADED, &pp, &device_));
    width_ = width;
    height_ = height;
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_ARGB(255, 0, 0, 64), 1.0f, 0);
}

// Owned textures and effects are released before the device, because the device's final Release is
// expected to return 0 and any reference still alive would fail that expectation. The pointers are
// nulled so a later call releases nothing twice.
void D3DXDeviceTest::TearDown() {
    for (auto* r : owned_)
        r->Release();
    owned_.clear();
    if (device_) {
        EXPECT_EQ(0u, device_->Release());
    }
    if (d3d_)
        d3d_->Release();
    device_ = nullptr;
    d3d_ = nullptr;
}

// Only level 0 exists, and it is locked whole and filled row by row.
IDirect3DTexture9* D3DXDeviceTest::MakeTexture(UINT w, UINT h, const std::function<D3DCOLOR(UINT, UINT)>& fill) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3D_OK, device_->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr));
    D3DLOCKED_RECT locked;
    EXPECT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, 0));
    for (UINT y = 0; y < h; ++y)
        for (UINT x = 0; x < w; ++x)
            reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] = fill(x, y);
    texture->UnlockRect(0);
    owned_.push_back(texture);
    return texture;
}

IDirect3DTexture9* D3DXDeviceTest::MakeTarget(UINT w, UINT h) {
    IDirect3DTexture9* texture = nullptr;
    // Render-target textures must live in the default pool, unlike the managed textures of
    // MakeTexture.
    EXPECT_EQ(D3D_OK, device_->CreateTexture(w, h, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture,
                                             nullptr));
    IDirect3DSurface9* surface = nullptr;
    // GetSurfaceLevel adds a reference to the surface, which is dropped right after the fill to
    // transparent black (colour 0).
    texture->GetSurfaceLevel(0, &surface);
    device_->ColorFill(surface, nullptr, 0);
    surface->Release();
    owned_.push_back(texture);
    return texture;
}

// Fresh vertex and index buffers are built for every call and freed at its end. The draw is a
// triangle list of indices.size() / 3 triangles, so one or two leftover indices are ignored.
// Indices are 16-bit, two bytes each.
void D3DXDeviceTest::DrawRaw(const void* vertices, UINT count, UINT stride, const std::vector<uint16_t>& indices,
                             DWORD fvf, IDirect3DVertexDeclaration9* declaration) {
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(D3D_OK,
              device_->CreateVertexBuffer(count * stride, D3DUSAGE_WRITEONLY, fvf, D3DPOOL_MANAGED, &vb, nullptr));
    ASSERT_EQ(D3D_OK, device_->CreateIndexBuffer(static_cast<UINT>(indices.size() * 2), D3DUSAGE_WRITEONLY,
                                                 D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr));
    void* p = nullptr;
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, vertices, count * stride);
    vb->Unlock();
    ib->Lock(0, 0, &p, 0);
    std::memcpy(p, indices.data(), indices.size() * 2);
    ib->Unlock();
    device_->SetStreamSource(0, vb, 0, stride);
    device_->SetIndices(ib);
    // A declaration, when given, replaces the FVF for drawing; the FVF is still passed when the
    // vertex buffer is created.
    if (declaration)
        device_->SetVertexDeclaration(declaration);
    else
        device_->SetFVF(fvf);
    EXPECT_EQ(D3D_OK,
              device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, count, 0, static_cast<UINT>(indices.size() / 3)));
    // Unbinding the stream and indices before the Release calls leaves the device with no binding
    // to buffers that are about to be freed.
    device_->SetStreamSource(0, nullptr, 0, 0);
    device_->SetIndices(nullptr);
    vb->Release();
    ib->Release();
}

// The corners go (x0,y0), (x1,y0), (x1,y1), (x0,y1). Indices 0,1,2 and 2,3,0 split the quad into
// two triangles along the (x1,y0)-(x0,y1)… no, along the (x0,y0)-(x1,y1) diagonal. The default u,v
// of 0 to 1 spread the whole texture over the quad.
void D3DXDeviceTest::Quad(float x0, float y0, float x1, float y1, D3DCOLOR colour, float u0, float v0, float u1,
                          float v1) {
    const Vertex v[4] = {{x0, y0, 0, colour, u0, v0},
                         {x1, y0, 0, colour, u1, v0},
                         {x1, y1, 0, colour, u1, v1},
                         {x0, y1, 0, colour, u0, v1}};
    DrawRaw(v, 4, sizeof(Vertex), {0, 1, 2, 2, 3, 0}, kVertexFvf);
}

void D3DXDeviceTest::ScreenQuad() {
    struct ScreenVertex {
        float x, y, z, u, v;
    };
    // v is 1 at clip y = -1 and 0 at y = +1, because texture rows run downward while clip y runs
    // upward.
    const ScreenVertex v[4] = {{-1, -1, 0, 0, 1}, {-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {1, -1, 0, 1, 1}};
    DrawRaw(v, 4, sizeof(ScreenVertex), {0, 1, 2, 2, 3, 0}, D3DFVF_XYZ | D3DFVF_TEX1);
}

// On failure the test message carries the effect's name and the error text. Only an effect that
// was created is owned and later released.
ID3DXEffect* D3DXDeviceTest::LoadEffect(const std::string& name) {
    std::string text = EffectFileText(name);
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    HRESULT hr = D3DXCreateEffect(device_, text.data(), static_cast<UINT>(text.size()), nullptr, nullptr, 0, nullptr,
                                  &effect, &errors);
    EXPECT_EQ(D3D_OK, hr) << name << ": " << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    if (errors)
        errors->Release();
    if (effect)
        owned_.push_back(effect);
    return effect;
}

plat::Image D3DXDeviceTest::BackBuffer() {
    plat::Image image;
    EXPECT_TRUE(plat::ReadBackBuffer(device_, image));
    return image;
}

plat::Image D3DXDeviceTest::TextureImage(IDirect3DTexture9* texture, UINT level) {
    plat::Image image;
    EXPECT_TRUE(plat::ReadTexture(texture, level, image));
    return image;
}

// Uses the size recorded by CreateDevice and looks up g_mWorldViewProj by name on every call.
void D3DXDeviceTest::SetPixelCameraOn(ID3DXEffect* effect) {
    D3DXMATRIX camera = PixelCamera(width_, height_);
    effect->SetMatrix(effect->GetParameterByName(nullptr, "g_mWorldViewProj"), &camera);
}

// The path is resolved from the test directory. A file that cannot be opened records a failure but
// still returns whatever text was read, possibly none.
std::string EffectFileText(const std::string& name) {
    const std::string path = std::string(KARVEL_TEST_DIR) + "/../../content/data/fx/" + name + ".fx";
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Goldens are kept in the golden folder of the test directory.
void ExpectGolden(const std::string& name, const plat::Image& image) {
    testsupport::ExpectGoldenFrame(std::string(KARVEL_TEST_DIR) + "/golden", name, image);
}

} // namespace d3dxtest
