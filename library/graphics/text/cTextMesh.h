// The laid-out geometry of one text, owned by value by whoever shows the text: glyph quads in a vertex buffer,
// one draw range per font texture, the bounds of the block, and the alignment flags used when it is drawn.
#pragma once

#include "framework/cBoundingBox.h"
#include "graphics/directx/cDirectXVertexBuffer.h"
#include "graphics/text/TextLayout.h"
#include "graphics/text/cResourceFont.h"
#include "resource_man/cResourceHandle.h"

#include <cstdint>
#include <vector>

class cTextMesh {
public:
    // Vertex format XYZ | TEX1, no vertices, no font, empty bounds.
    static constexpr int32_t kVertexFormat = D3DFVF_XYZ | D3DFVF_TEX1;

    cTextMesh();
    // Releases the font reference.
    ~cTextMesh();
    cTextMesh(const cTextMesh&) = delete;
    cTextMesh& operator=(const cTextMesh&) = delete;

    // Takes a counted reference to the font (loading it on its first one), then releases the old one; null
    // leaves the mesh without a font, which lays out nothing.
    void SetFont(cResourceFont* font);
    cResourceFont* GetFont() const { return font_.GetAs<cResourceFont>(); }

    cDirectXVertexBuffer vertices;
    std::vector<cTextBatch> batches;
    cBoundingBox bounds;
    // The font's line height times its scale, set by the wrapped layout.
    float lineHeight = 0.0f;
    // The alignment bits (kTextAlignRight ... kTextAlignMiddle), set by the user before drawing.
    int32_t flags = 0;

private:
    cResourceHandle font_;
};
