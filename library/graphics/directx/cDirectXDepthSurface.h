// A depth-stencil surface like the device's own, for render targets; it lives in the default pool and is
// rebuilt after every device reset. ClearDepth clears the current target's depth and stencil.
#pragma once

#include "graphics/directx/cDirectXDeviceObject.h"
#include "platform/d3d9/d3d9.h"

#include <cstdint>

class cDirectXDepthSurface : public cDirectXDeviceObject {
public:
    // Copies the description of the device's own depth-stencil surface and creates an equal one.
    cDirectXDepthSurface();
    ~cDirectXDepthSurface() override;

    // Makes the device's own surface current before letting go of this one.
    void OnLostDevice() override;
    void OnResetDevice() override;

    IDirect3DSurface9* GetSurface() const { return surface_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }

private:
    void Create();

    IDirect3DSurface9* surface_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t format_ = D3DFMT_UNKNOWN;
    int32_t multiSampleType_ = 0;
    int32_t multiSampleQuality_ = 0;
};

// Depth 1.0 and stencil 0 over the current render target's viewport; the colour stays.
void ClearDepth();
