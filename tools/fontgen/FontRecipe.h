// The recipe of the font generator: one font per line (name, TrueType file, pixel size, character sets, atlas
// size, and optionally "outline=" with the width of a dark edge round the glyphs), read into plain records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

struct FontRecipe {
    std::string name;                 // resource name of the font; atlas pages are "<name>_<page>.png"
    std::string ttf;                  // TrueType file, relative to the font folder unless absolute
    int pixelSize = 0;                // nominal height in pixels
    std::vector<uint32_t> characters; // character codes in ascending order, no duplicates
    int atlasSize = 0;                // width of every page and height of every full page (a power of two)
    int outline = 0;                  // width in pixels of a dark edge round every glyph; 0 for none
    int line = 0;                     // recipe line, for messages
};

// The codes of one named set ("ascii", "latin1", "cyrillic", "ellipsis"); false for an unknown name.
bool AppendCharacterSet(const std::string& setName, std::vector<uint32_t>& codes);

// Reads the recipe text. Blank lines and lines starting with "#" are skipped. On a bad line returns false with
// the reason (naming the line) in error.
bool ParseRecipe(const std::string& text, std::vector<FontRecipe>& fonts, std::string& error);

} // namespace fontgen
