// The process-wide render state and the matrix conversions.
#include "graphics/directx/DirectXGlobals.h"

#include <cstring>

// g_device is the one pointer the other classes test before touching the device; cDirectXGraphics
// sets it after creation and clears it when it releases the device.
IDirect3DDevice9* g_device = nullptr;

cMatrix g_worldMatrix;
cMatrix g_viewMatrix;
cMatrix g_projectionMatrix;
cMatrix g_viewProjectionMatrix;
cMatrix g_worldViewProjectionMatrix;
cMatrix g_textureMatrices[kTextureStageCount];

// Static storage starts every flag false; ResetDevice then marks only stage 0 as textured.
std::atomic<bool> g_stageHasTexture[kTextureStageCount];

const cDirectXVertexBuffer* g_boundVertexBuffer = nullptr;
const cDirectXIndexBuffer* g_boundIndexBuffer = nullptr;

IDirect3DSurface9* g_deviceDepthSurface = nullptr;

int g_triangleCount = 0;
int g_drawCallCount = 0;

// Zero-sized until SetFullViewport measures the back buffer.
D3DVIEWPORT9 g_deviceViewport = {0, 0, 0, 0, 0.0f, 1.0f};

bool g_shadersEnabled = false;

static_assert(sizeof(cMatrix) == sizeof(D3DMATRIX), "cMatrix must keep the Direct3D matrix layout");

// The static_assert above is what lets each conversion copy the 4x4 floats unchanged, with no
// transposition: the translation stays in the fourth row on both sides.
D3DMATRIX ToD3DMatrix(const cMatrix& matrix) {
    D3DMATRIX out;
    std::memcpy(out.m, matrix.m, sizeof(out.m));
    return out;
}

D3DXMATRIX ToD3DXMatrix(const cMatrix& matrix) {
    D3DXMATRIX out;
    std::memcpy(out.m, matrix.m, sizeof(out.m));
    return out;
}

cMatrix FromD3DXMatrix(const D3DXMATRIX& matrix) {
    cMatrix out;
    std::memcpy(out.m, matrix.m, sizeof(out.m));
    return out;
}
