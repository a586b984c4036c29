// The text layout: tokens of a wide string, wrapped lines, glyph quads grouped by font texture, and the
// alignment of a laid-out block in a box. Pure code; the text service copies the result into a vertex buffer.
#pragma once

#include "framework/cBoundingBox.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class cResource;
class cResourceFont;

// Layout and alignment flags: the alignment bits 0x01 to 0x0F live in a text mesh, 0x10 and 0x40 are passed to
// the layout.
enum : int32_t {
    kTextAlignRight = 0x01,  // lines end at the box's right edge (start at the left edge when mirrored)
    kTextAlignCentre = 0x02, // lines centred in the box, unless kTextAlignRight is set too
    kTextAlignTop = 0x04,    // the block's upper edge at the box's bottom value (with 0x08 too: centred vertically)
    kTextAlignMiddle = 0x0C, // the block centred vertically in the box
    kTextOneLine = 0x10,     // only the first line, ended by "..." when anything was left out
    kTextNoLayout = 0x40,    // one line from x = 0, no breaking and no line alignment
};

// One token of a text: a line break (one character), a run of blanks, or a word.
struct cTextToken {
    bool lineBreak = false;
    bool blank = false;
    const char16_t* first = nullptr;
    int32_t count = 0;
    float width = 0.0f;
};

// Reads the token at position and moves position past it; false (position unchanged) at a 0 character.
bool ReadTextToken(cTextToken& token, const char16_t*& position);
// Appends the tokens of the text up to its first 0 character.
void SplitTextTokens(std::vector<cTextToken>& tokens, const char16_t* text);

// An alignment box in screen units.
struct cTextBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const cTextBox&) const = default;
};

// A glyph vertex: position and texture coordinates (the vertex format XYZ | TEX1).
struct cTextVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f, u = 0.0f, v = 0.0f;
};

// One draw range: indices from firstIndex in the shared quad index buffer, with one font texture (not counted).
struct cTextBatch {
    int32_t firstIndex = 0;
    int32_t primitiveCount = 0;
    cResource* texture = nullptr;
};

// The image size of one font texture; 0 for a missing texture (its glyphs get texture coordinates 0).
struct cTextTextureSize {
    int32_t width = 0;
    int32_t height = 0;
};

struct cTextLayoutOptions {
    int32_t meshFlags = 0; // the mesh's alignment bits
    int32_t flags = 0;     // kTextOneLine, kTextNoLayout
    bool mirror = false;   // left and right line alignment swapped
    bool noWrap = false;   // every token stays on the current line
    uint32_t maxQuads = 0; // the most quads the vertex buffer may hold (0: no limit); longer text is cut
};

// What a layout makes: the vertices (one region of quads per font texture), the non-empty batches, the bounds
// of the block and, from the wrapped layout, the line height in screen units.
struct cTextGeometry {
    std::vector<cTextVertex> vertices;
    std::vector<cTextBatch> batches;
    cBoundingBox bounds;
    float lineHeight = 0.0f;
};

// Lays the text out with the font (textureSizes: one entry per font texture). Batches and bounds are always
// reset. Returns false when there is no font: the vertices (and line height) are left as they were.
bool LayoutText(const cResourceFont* font, std::span<const cTextTextureSize> textureSizes, const cTextBox& box,
                const std::u16string& text, const cTextLayoutOptions& options, cTextGeometry& geometry);

// The move that places a laid-out block in the box by the mesh's alignment bits.
void ComputeTextAlignment(int32_t meshFlags, const cBoundingBox& bounds, const cTextBox& box, bool mirror, float& dx,
                          float& dy);
