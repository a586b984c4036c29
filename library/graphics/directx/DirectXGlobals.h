// The process-wide render state every renderer class reads: the device, the current matrices, texture-stage
// flags, the buffers bound last, the device's own depth surface, the frame's draw counters, the viewport picked
// for the screen and the shader flag.
#pragma once

#include "framework/cMatrix.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/D3DXMath.h"

#include <atomic>

class cDirectXVertexBuffer;
class cDirectXIndexBuffer;

constexpr int kTextureStageCount = 8;
constexpr int kSamplerCount = 16;

// Null until the graphics device exists, and again after it is gone.
extern IDirect3DDevice9* g_device;

// Identity at process start; the camera and world setters keep them current.
extern cMatrix g_worldMatrix;
extern cMatrix g_viewMatrix;
extern cMatrix g_projectionMatrix;
extern cMatrix g_viewProjectionMatrix;
extern cMatrix g_worldViewProjectionMatrix;
extern cMatrix g_textureMatrices[kTextureStageCount];

// Whether a texture was selected on the stage since the frame began. Textures destroyed on the loader thread
// clear their stages' flags, hence atomic.
extern std::atomic<bool> g_stageHasTexture[kTextureStageCount];

// The buffers the device had selected last; Select skips the device when asked for the same one again.
extern const cDirectXVertexBuffer* g_boundVertexBuffer;
extern const cDirectXIndexBuffer* g_boundIndexBuffer;

// The device's own depth-stencil surface, fetched after creation and after every reset.
extern IDirect3DSurface9* g_deviceDepthSurface;

// Triangles and draw calls of the current frame.
extern int g_triangleCount;
extern int g_drawCallCount;

// The area SetFullViewport picked: the whole back buffer or the centred 4:3 part.
extern D3DVIEWPORT9 g_deviceViewport;

// Set once the device proved it runs vertex and pixel shader model 2.0.
extern bool g_shadersEnabled;

// cMatrix and the Direct3D matrices share one layout: row-major, translation in the fourth row.
D3DMATRIX ToD3DMatrix(const cMatrix& matrix);
D3DXMATRIX ToD3DXMatrix(const cMatrix& matrix);
cMatrix FromD3DXMatrix(const D3DXMATRIX& matrix);
