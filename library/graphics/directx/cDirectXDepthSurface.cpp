// Depth surfaces of render targets and the depth clear.
#include "graphics/directx/cDirectXDepthSurface.h"

#include "graphics/directx/DirectXGlobals.h"

cDirectXDepthSurface::cDirectXDepthSurface() {
    D3DSURFACE_DESC desc{};
    // With no device depth surface, or a failed GetDesc, the size stays 0 and Create never makes a
    // surface. Not even OnResetDevice makes one, since the size is read only here.
    if (g_deviceDepthSurface && SUCCEEDED(g_deviceDepthSurface->GetDesc(&desc))) {
        width_ = static_cast<int32_t>(desc.Width);
        height_ = static_cast<int32_t>(desc.Height);
        format_ = desc.Format;
        multiSampleType_ = desc.MultiSampleType;
        multiSampleQuality_ = static_cast<int32_t>(desc.MultiSampleQuality);
    }
    // Create runs before Register, so the first surface comes from the constructor and later ones
    // only from OnResetDevice.
    Create();
    Register(this);
}

cDirectXDepthSurface::~cDirectXDepthSurface() {
    // Leaving the list before the release means a reset walk cannot reach this surface afterwards.
    // The base destructor's second Unregister then finds nothing.
    Unregister(this);
    if (surface_)
        surface_->Release();
}

void cDirectXDepthSurface::OnLostDevice() {
    if (g_device)
        g_device->SetDepthStencilSurface(g_deviceDepthSurface);
    if (surface_)
        surface_->Release();
    // Nulled so that Create's guard lets OnResetDevice build a new surface.
    surface_ = nullptr;
}

void cDirectXDepthSurface::OnResetDevice() {
    Create();
}

void cDirectXDepthSurface::Create() {
    // Skips when there is no device, a surface already exists or the size is unknown.
    if (!g_device || surface_ || width_ <= 0 || height_ <= 0)
        return;
    // Discard is TRUE: the depth contents are not kept once another depth surface is made current.
    g_device->CreateDepthStencilSurface(static_cast<UINT>(width_), static_cast<UINT>(height_),
                                        static_cast<D3DFORMAT>(format_),
                                        static_cast<D3DMULTISAMPLE_TYPE>(multiSampleType_),
                                        static_cast<DWORD>(multiSampleQuality_), TRUE, &surface_, nullptr);
}

void ClearDepth() {
    if (g_device)
        g_device->Clear(0, nullptr, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
}
