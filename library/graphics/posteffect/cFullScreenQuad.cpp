// The full-screen quad of the post-effect passes.
#include "graphics/posteffect/cFullScreenQuad.h"

#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"

namespace {

struct QuadVertex {
    float x, y, z;
    float u, v;
};

// Clockwise on screen, so the default culling keeps it.
const QuadVertex kQuad[4] = {{-1.0f, -1.0f, 0.0f, 0.0f, 1.0f},
                             {-1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
                             {1.0f, 1.0f, 0.0f, 1.0f, 0.0f},
                             {1.0f, -1.0f, 0.0f, 1.0f, 1.0f}};

} // namespace

cFullScreenQuad::cFullScreenQuad() {
    vertices_.SetFormat(kFvf, nullptr, 0);
}

cFullScreenQuad::~cFullScreenQuad() = default;

void cFullScreenQuad::Build() {
    if (builtFor_ == g_device && vertices_.GetBuffer())
        return;
    // A buffer of an earlier device is no use on this one.
    if (g_boundVertexBuffer == &vertices_)
        g_boundVertexBuffer = nullptr;
    vertices_.SetCapacity(0);
    vertices_.SetData(kQuad, 4);
    builtFor_ = g_device;
}

void cFullScreenQuad::Draw() {
    if (!g_device)
        return;
    Build();
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    vertices_.Select();
    graphics->GetQuadIndexBuffer().Select();
    const bool depthTest = graphics->IsDepthTestEnabled();
    graphics->EnableDepthTest(false);
    graphics->DrawIndexed(4, 2);
    graphics->EnableDepthTest(depthTest);
}
