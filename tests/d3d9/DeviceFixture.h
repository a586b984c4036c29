// Helpers of the device tests: a headless device, textures filled by a function, quads and matrices, and golden
// frame comparison.
#pragma once

#include "platform/d3d9/DeviceSeams.h"
#include "platform/d3d9/d3d9.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace d3dtest {

struct Vertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
constexpr DWORD kVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

inline D3DMATRIX Identity() {
    D3DMATRIX m;
    std::memset(&m, 0, sizeof(m));
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// Left-handed orthographic projection of the box (l..r, b..t, zn..zf).
inline D3DMATRIX OrthoOffCenter(float l, float r, float b, float t, float zn, float zf) {
    D3DMATRIX m = Identity();
    m._11 = 2.0f / (r - l);
    m._22 = 2.0f / (t - b);
    m._33 = 1.0f / (zf - zn);
    m._41 = (l + r) / (l - r);
    m._42 = (t + b) / (b - t);
    m._43 = zn / (zn - zf);
    return m;
}

// Pixel coordinates (y down) through the half-pixel camera: vertex (x, y) covers the pixel whose top-left corner
// it names, so texture texels land 1:1 on pixels.
inline D3DMATRIX PixelCamera(UINT width, UINT height) {
    return OrthoOffCenter(0.5f, static_cast<float>(width) + 0.5f, static_cast<float>(height) + 0.5f, 0.5f, 0.0f, 1.0f);
}

inline D3DMATRIX PerspectiveFov(float fovY, float aspect, float zn, float zf) {
    D3DMATRIX m;
    std::memset(&m, 0, sizeof(m));
    float yScale = 1.0f / std::tan(fovY / 2.0f);
    m._11 = yScale / aspect;
    m._22 = yScale;
    m._33 = zf / (zf - zn);
    m._34 = 1.0f;
    m._43 = -zn * zf / (zf - zn);
    return m;
}

class DeviceTest : public ::testing::Test {
public:
    void SetUp() override { CreateDevice(64, 64); }
    void TearDown() override { ReleaseDevice(); }

    void CreateDevice(UINT width, UINT height, const plat::AdapterConfig* config = nullptr) {
        if (config)
            plat::SetAdapterConfig(*config);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        if (config)
            plat::SetAdapterConfig(plat::DefaultAdapterConfig());
        std::memset(&pp_, 0, sizeof(pp_));
        pp_.BackBufferWidth = width;
        pp_.BackBufferHeight = height;
        pp_.BackBufferFormat = D3DFMT_A8R8G8B8;
        pp_.SwapEffect = D3DSWAPEFFECT_FLIP;
        pp_.Windowed = TRUE;
        pp_.EnableAutoDepthStencil = TRUE;
        pp_.AutoDepthStencilFormat = D3DFMT_D24S8;
        pp_.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        ASSERT_EQ(D3D_OK,
                  d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                     D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &pp_, &device_));
        width_ = width;
        height_ = height;
    }

    void ReleaseDevice() {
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

    // A managed texture whose texel (x, y) is fill(x, y); released with the fixture.
    IDirect3DTexture9* MakeTexture(UINT w, UINT h, const std::function<D3DCOLOR(UINT, UINT)>& fill,
                                   D3DFORMAT format = D3DFMT_A8R8G8B8) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(D3D_OK, device_->CreateTexture(w, h, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr));
        D3DLOCKED_RECT locked;
        EXPECT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, 0));
        for (UINT y = 0; y < h; ++y) {
            for (UINT x = 0; x < w; ++x)
                reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] = fill(x, y);
        }
        texture->UnlockRect(0);
        owned_.push_back(texture);
        return texture;
    }

    // Draws indexed triangles from the vertices (three indices per triangle) with the current states.
    void Draw(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices, DWORD fvf = kVertexFvf) {
        IDirect3DVertexBuffer9* vb = nullptr;
        IDirect3DIndexBuffer9* ib = nullptr;
        const UINT vbBytes = static_cast<UINT>(vertices.size() * sizeof(Vertex));
        ASSERT_EQ(D3D_OK, device_->CreateVertexBuffer(vbBytes, D3DUSAGE_WRITEONLY, fvf, D3DPOOL_MANAGED, &vb, nullptr));
        ASSERT_EQ(D3D_OK, device_->CreateIndexBuffer(static_cast<UINT>(indices.size() * 2), D3DUSAGE_WRITEONLY,
                                                     D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr));
        void* p = nullptr;
        vb->Lock(0, 0, &p, 0);
        std::memcpy(p, vertices.data(), vbBytes);
        vb->Unlock();
        ib->Lock(0, 0, &p, 0);
        std::memcpy(p, indices.data(), indices.size() * 2);
        ib->Unlock();
        device_->SetStreamSource(0, vb, 0, sizeof(Vertex));
        device_->SetIndices(ib);
        device_->SetFVF(fvf);
        EXPECT_EQ(D3D_OK, device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, static_cast<UINT>(vertices.size()), 0,
                                                        static_cast<UINT>(indices.size() / 3)));
        device_->SetStreamSource(0, nullptr, 0, 0);
        device_->SetIndices(nullptr);
        vb->Release();
        ib->Release();
    }

    // A quad in the current transform's space, wound clockwise on screen for a y-down camera.
    void Quad(float x0, float y0, float x1, float y1, float z, D3DCOLOR colour, float u0 = 0, float v0 = 0,
              float u1 = 1, float v1 = 1) {
        Draw({{x0, y0, z, colour, u0, v0},
              {x1, y0, z, colour, u1, v0},
              {x1, y1, z, colour, u1, v1},
              {x0, y1, z, colour, u0, v1}},
             {0, 1, 2, 2, 3, 0});
    }

    // 2D drawing in pixel coordinates: lighting and depth off, stage 0 texture x diffuse.
    void Setup2D() {
        D3DMATRIX id = Identity(), proj = PixelCamera(width_, height_);
        device_->SetTransform(D3DTS_WORLD, &id);
        device_->SetTransform(D3DTS_VIEW, &id);
        device_->SetTransform(D3DTS_PROJECTION, &proj);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    }

    plat::Image BackBuffer() {
        plat::Image image;
        EXPECT_TRUE(plat::ReadBackBuffer(device_, image));
        return image;
    }

    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    D3DPRESENT_PARAMETERS pp_{};
    UINT width_ = 0;
    UINT height_ = 0;
    std::vector<IUnknownLike*> owned_;
};

// Compares with the golden PNG of that name next to the tests. A missing golden is written (and the test fails,
// so that someone looks at it); with KARVEL_UPDATE_GOLDEN set, every golden is rewritten.
void ExpectGolden(const std::string& name, const plat::Image& image);

} // namespace d3dtest
