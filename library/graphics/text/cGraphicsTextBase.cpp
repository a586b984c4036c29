// Drawing laid-out text with the service's material.
#include "graphics/text/cGraphicsTextBase.h"

#include "framework/cMatrix.h"
#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXGraphics.h"
#include "graphics/mesh/cMaterial.h"
#include "graphics/shader/cDirectXShaderEffect.h"
#include "graphics/text/cResourceFont.h"

cGraphicsTextBase::cGraphicsTextBase() = default;

cGraphicsTextBase::~cGraphicsTextBase() = default;

void cGraphicsTextBase::Draw(cTextMesh& mesh, const cColor& colour) {
    cResourceFont* font = mesh.GetFont();
    // Without a font or a device nothing is drawn and unfiltered_ keeps its last value.
    if (!font || !g_device)
        return;
    cDirectXGraphics* graphics = cDirectXGraphics::Instance();
    unfiltered_ = !font->GetFilter();
    cMaterialLayer& layer = material_->GetLayers().front();
    layer.SetFilter(font->GetFilter() ? 2 : 0);

    // Both buffers are selected once for all batches. Each batch's firstIndex points into the
    // shared quad index buffer.
    mesh.vertices.Select();
    graphics->GetQuadIndexBuffer().Select();

    // Only the low four bits align. For example, dx = 10 moves every glyph 10 units right before
    // the current world transform applies.
    if (mesh.flags & 0x0F) {
        float dx = 0.0f, dy = 0.0f;
        ComputeTextAlignment(mesh.flags, mesh.bounds, box_, mirror_, dx, dy);
        cMatrix move, world;
        move.InitTranslation(cVector3{dx, dy, 0.0f});
        move.Multiply(world, g_worldMatrix);
        graphics->SetWorldTransform(world);
    }

    if (cDirectXShaderEffect* effect = material_->GetShaderEffect()) {
        effect->SetColour(colour);
    } else {
        g_device->SetRenderState(D3DRS_TEXTUREFACTOR, PackColorArgb(colour.a, colour.r, colour.g, colour.b));
        // The fixed-function path disables every stage after the first, so the result is texture
        // times factor only.
        for (int stage = 1; stage < kTextureStageCount; ++stage)
            cDirectXTexture::DisableTextureStage(stage);
    }

    const UINT vertexCount = mesh.vertices.GetCount();
    for (const cTextBatch& batch : mesh.batches) {
        // A batch with no primitives would issue a draw call with nothing to draw.
        if (batch.primitiveCount == 0)
            continue;
        layer.SetTextureResource(batch.texture);
        material_->Apply();
        ++g_drawCallCount;
        g_triangleCount += batch.primitiveCount;
        // Base vertex 0 and the whole vertex count are passed because the batches' index ranges
        // address the full buffer.
        g_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertexCount, static_cast<UINT>(batch.firstIndex),
                                       static_cast<UINT>(batch.primitiveCount));
        material_->Finish();
    }
}
