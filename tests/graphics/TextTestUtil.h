// Shared helpers of the font and text tests: fonts made from declaration text, and reading laid-out glyph
// quads back as lines of characters.
#pragma once

#include "graphics/text/TextLayout.h"
#include "graphics/text/cResourceFont.h"
#include "platform/d3d9/DeviceSeams.h"

#include <memory>
#include <string>
#include <vector>

// A font read from the XML of its declaration element (the resource named "test_font").
std::unique_ptr<cResourceFont> FontFromXml(const std::string& xml);

// The layout tests' font. Texture 0 (512 x 256) holds "a".."z": glyph c at x1 = (c - 'a') * 10, 8 texels wide,
// left 1, right 1, so every letter advances 10. "." lies at x1 = 300, 2 wide, left 1, right 1 (advance 4).
// Texture 1 (256 x 256) holds "A".."Z" laid out like the small letters. Blank 5, line height 20, no "#".
std::unique_ptr<cResourceFont> MakeLayoutFont();
extern const std::vector<cTextTextureSize> kLayoutFontSizes;

// One laid-out line: its characters (blanks leave no quad) and the left edge of its first quad.
struct LaidOutLine {
    float y = 0.0f;
    std::string text;
    float firstX = 0.0f;
};
// The quads of every batch, grouped into lines from the top; characters are recognised by their texture
// coordinates in the layout font.
std::vector<LaidOutLine> ReadLines(const cTextGeometry& geometry);

// A part of an image.
plat::Image Crop(const plat::Image& image, int x, int y, int width, int height);
// Compares with golden/<name>.png exactly; with KARVEL_UPDATE_GOLDEN set (or the file missing) writes it instead.
void ExpectTextGolden(const std::string& name, const plat::Image& image);
