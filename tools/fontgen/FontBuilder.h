// Rasterizing a recipe's font with FreeType into glyph atlas pages, and writing the pages as PNG files and the
// font's declaration element in the engine's font format.
#pragma once

#include "FontRecipe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

// One glyph as the engine's font stores it: a texel rectangle in one page (x2 exclusive; y2 = y1 + line height,
// the row under the cell left blank), and the space before and after the image in pixels.
struct GlyphRecord {
    uint32_t code = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int page = 0;
    int left = 0;
    int right = 0;
};

struct AtlasPage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb; // white everywhere, alpha = coverage; an outline's dark edge is black under the ink
};

struct BuiltFont {
    std::string name;
    int lineHeight = 0; // rows from the highest ink above the baseline to the lowest below it
    int space = 0;      // advance of a blank
    std::vector<GlyphRecord> glyphs;
    std::vector<AtlasPage> pages;
    std::vector<uint32_t> missing; // requested codes the TrueType file has no glyph for
};

// Rasterizes and packs the recipe's characters. The TrueType path is resolved by the caller. False with a
// reason in error when FreeType cannot open or size the file.
bool BuildFont(const FontRecipe& recipe, const std::string& ttfPath, BuiltFont& font, std::string& error);

// The font's "resource" element of a declaration file, with its "texture" and "symbol" children.
std::string FontElement(const BuiltFont& font);

// The file name of a page: "<name>_<page>.png".
std::string PageFileName(const BuiltFont& font, int page);

} // namespace fontgen
