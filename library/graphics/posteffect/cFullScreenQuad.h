// The one quad every post-effect pass draws: four vertices already in clip space covering the whole target, with
// texture coordinates from the top-left corner (0, 0) to the bottom-right (1, 1).
#pragma once

#include "framework/cSingletonInstance.h"
#include "graphics/directx/cDirectXVertexBuffer.h"

#include "platform/d3d9/d3d9.h"

class cFullScreenQuad : public cSingletonInstance<cFullScreenQuad> {
public:
    // Vertex format: position and one coordinate set.
    static constexpr int32_t kFvf = D3DFVF_XYZ | D3DFVF_TEX1;

    cFullScreenQuad();
    ~cFullScreenQuad() override;

    // Draws the quad with the shared quad indices and the depth test off; the depth-test switch is restored.
    void Draw();

    const cDirectXVertexBuffer& GetVertexBuffer() const { return vertices_; }

private:
    // Fills the buffer on the current device; again when the device was replaced since.
    void Build();

    cDirectXVertexBuffer vertices_;
    IDirect3DDevice9* builtFor_ = nullptr;
};
