// A headless software device for the D3DX texture and effect tests, with 2D drawing helpers and golden frames.
#pragma once

#include "platform/d3d9/DeviceSeams.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/D3DXEffect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace d3dxtest {

struct Vertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
constexpr DWORD kVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

D3DXMATRIX IdentityMatrix();
// Pixel coordinates (y down) through the half-pixel camera: texels land 1:1 on pixels.
D3DXMATRIX PixelCamera(UINT width, UINT height);

class D3DXDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { CreateDevice(16, 16); }
    void TearDown() override;

    void CreateDevice(UINT width, UINT height);
    // A managed A8R8G8B8 texture whose texel (x, y) is fill(x, y); released with the fixture.
    IDirect3DTexture9* MakeTexture(UINT w, UINT h, const std::function<D3DCOLOR(UINT, UINT)>& fill);
    // A render-target texture, cleared to transparent black; released with the fixture.
    IDirect3DTexture9* MakeTarget(UINT w, UINT h);
    // Indexed triangles from vertices of any layout (stride bytes each), with the FVF or the declaration.
    void DrawRaw(const void* vertices, UINT count, UINT stride, const std::vector<uint16_t>& indices, DWORD fvf,
                 IDirect3DVertexDeclaration9* declaration = nullptr);
    void Quad(float x0, float y0, float x1, float y1, D3DCOLOR colour, float u0 = 0, float v0 = 0, float u1 = 1,
              float v1 = 1);
    // The full-screen quad the post effects draw: clip-space corners, XYZ and one coordinate set.
    void ScreenQuad();

    ID3DXEffect* LoadEffect(const std::string& name);
    plat::Image BackBuffer();
    plat::Image TextureImage(IDirect3DTexture9* texture, UINT level = 0);
    void SetPixelCameraOn(ID3DXEffect* effect);

    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    UINT width_ = 0;
    UINT height_ = 0;
    std::vector<IUnknownLike*> owned_;
};

// The text of an effect file of the demo data.
std::string EffectFileText(const std::string& name);

// Compares with the golden PNG of that name next to the tests. A missing golden is written (and the test fails, so
// that someone looks at it); with KARVEL_UPDATE_GOLDEN set, every golden is rewritten.
void ExpectGolden(const std::string& name, const plat::Image& image);

} // namespace d3dxtest
