// Drawing a mesh instance part by part.
#include "graphics/mesh/cDeviceMeshInstance.h"

#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/directx/cDirectXIndexBuffer.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "graphics/mesh/cMeshAnimator.h"
#include "graphics/shader/cDirectXShaderEffect.h"

#include <cstring>

namespace {

// Writes a render state only when the device holds another value.
void SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // current starts at 0 and a failed read counts as different, so the state is written whenever
    // it cannot be confirmed.
    DWORD current = 0;
    if (FAILED(g_device->GetRenderState(state, &current)) || current != value)
        g_device->SetRenderState(state, value);
}

} // namespace

void cDeviceMeshInstance::Draw(const cColor& colour) {
    // Nothing is drawn or counted when a buffer or the device is missing, or when there are no
    // parts.
    if (!vertexBuffer_ || parts_.empty() || !indexBuffer_ || !g_device)
        return;
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    vertexBuffer_->Select();
    indexBuffer_->Select();

    cDirectXShaderEffect* effect = GetShaderEffect();
    if (effect) {
        if (animator_)
            animator_->Apply(effect);
        effect->SetColour(colour);
    } else {
        if (animator_)
            animator_->Apply(nullptr);
        // Without an effect the colour goes to the fixed pipeline. When lit, it becomes a material
        // whose diffuse and ambient both hold it, with vertex colours turned off. When unlit, it
        // becomes the texture factor in ARGB form.
        if (graphics->IsLightingEnabled()) {
            D3DMATERIAL9 material{};
            material.Diffuse = D3DCOLORVALUE{colour.r, colour.g, colour.b, colour.a};
            material.Ambient = material.Diffuse;
            D3DMATERIAL9 current{};
            if (FAILED(g_device->GetMaterial(&current)) || std::memcmp(&current, &material, sizeof(material)) != 0)
                g_device->SetMaterial(&material);
            SetRenderState(D3DRS_COLORVERTEX, FALSE);
        } else {
            SetRenderState(D3DRS_TEXTUREFACTOR, colour.ToArgb());
        }
    }
    // The animator may have switched the buffer the instance draws from.
    vertexBuffer_->Select();

    // The vertices drawn run from firstVertex_ to vertexEnd_, and the count is 0 when the end is
    // not past the start; 10 to 40 gives 30.
    const UINT vertexCount = vertexEnd_ > firstVertex_ ? vertexEnd_ - firstVertex_ : 0;
    for (cMeshPart& part : parts_) {
        cSharedPtr<cMaterial> material = part.GetMaterial();
        if (material)
            material->Apply();
        ++g_drawCallCount;
        g_triangleCount += int(part.GetPrimitiveCount());
        // firstVertex_ is the base added to every index, so part indices count from the instance's
        // first vertex.
        g_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, INT(firstVertex_), 0, vertexCount, part.GetFirstIndex(),
                                       part.GetPrimitiveCount());
        if (material)
            material->Finish();
    }
    // On the fixed-function path, indexed vertex blending that is still on after drawing is
    // switched off, so it does not carry over to the next draw.
    DWORD blending = FALSE;
    if (!effect && SUCCEEDED(g_device->GetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, &blending)) && blending)
        graphics->EnableVertexBlend(false);
}
