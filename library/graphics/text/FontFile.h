// The binary form of a font as packs store it (texture names, line height, glyph records, space, scale and the
// upper-case flag), read and written apart from the font resource.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class cStream;
namespace plat {
class BinaryReader;
}

// One glyph: its texel rectangle (x2 and y2 are the right and bottom edges), the texture it lies in, and the
// space before and after it in screen units (not scaled).
struct cFontGlyph {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    int32_t textureIndex = 0;
    float left = 0.0f;
    float right = 0.0f;

    bool operator==(const cFontGlyph&) const = default;
};

struct cFontFile {
    std::vector<std::string> textureNames;
    int32_t lineHeight = 0;
    std::unordered_map<int32_t, cFontGlyph> glyphs;
    int32_t space = 3;
    float scale = 1.0f;
    bool upper = false;
};

// False when the data is damaged (a count or length larger than what is left, or the data ends early); the font
// then holds what was read.
bool ReadFontFile(plat::BinaryReader& reader, cFontFile& font);
// Glyphs in code order, so the same font always gives the same bytes; every 4-byte value follows g_bigEndian, the
// upper byte and the name bytes do not.
void WriteFontFile(cStream& stream, const cFontFile& font);
