// FreeType rasterizing and shelf packing of glyph atlases.
#include "FontBuilder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace fontgen {

namespace {

// One texel of empty space around every cell keeps filtered sampling from reaching a neighbour.
constexpr int kMargin = 1;

struct Bitmap {
    uint32_t code = 0;
    int width = 0;
    int rows = 0;
    int top = 0;  // rows above the baseline
    int left = 0; // bearing before the image
    int advance = 0;
    std::vector<uint8_t> coverage;
    // The dark edge's coverage, the size of the glyph's; empty without an outline.
    std::vector<uint8_t> edge;
};

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeLibrary() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

int RoundedPixels(FT_Pos value26_6) {
    return static_cast<int>((value26_6 + 32) >> 6);
}

// Grows the glyph's image by the outline on every side and gives it a dark edge: the ink spread over a disc of the
// outline's radius, its rim smoothed over a pixel. The advance stays, so outlined text is laid out as plain text.
void AddOutline(Bitmap& bitmap, int radius) {
    if (bitmap.width == 0 || bitmap.rows == 0)
        return;
    const int width = bitmap.width + 2 * radius, rows = bitmap.rows + 2 * radius;
    std::vector<uint8_t> ink(size_t(width) * rows, 0), edge(size_t(width) * rows, 0);
    for (int y = 0; y < bitmap.rows; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            ink[size_t(y + radius) * width + size_t(x + radius)] = bitmap.coverage[size_t(y) * bitmap.width + x];
    const int reach = radius + 1;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            float best = 0.0f;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= width || sy >= rows)
                        continue;
                    const float weight =
                        std::clamp(float(radius) + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
                    best = std::max(best, weight * float(ink[size_t(sy) * width + sx]));
                }
            // A thin stroke covers its pixels only in part; its edge is solid all the same.
            edge[size_t(y) * width + x] = static_cast<uint8_t>(std::min(255L, std::lround(2.0f * best)));
        }
    bitmap.coverage = std::move(ink);
    bitmap.edge = std::move(edge);
    bitmap.width = width;
    bitmap.rows = rows;
    bitmap.top += radius;
    bitmap.left -= radius;
}

// A texel of the atlas: white ink over the dark edge, with straight alpha (the grey is the ink's share of it).
uint32_t Texel(uint32_t ink, uint32_t edge) {
    if (edge == 0 && ink == 0)
        return 0;
    const uint32_t alpha = ink + edge * (255 - ink) / 255;
    const uint32_t grey = alpha == 0 ? 0 : std::min<uint32_t>(255, (ink * 255 + alpha / 2) / alpha);
    return (alpha << 24) | (grey << 16) | (grey << 8) | grey;
}

int NextPowerOfTwo(int value) {
    int result = 16;
    while (result < value)
        result *= 2;
    return result;
}

} // namespace

bool BuildFont(const FontRecipe& recipe, const std::string& ttfPath, BuiltFont& font, std::string& error) {
    font = BuiltFont();
    font.name = recipe.name;
    FreeTypeLibrary ft;
    if (FT_Init_FreeType(&ft.library) != 0) {
        error = "FreeType could not start";
        return false;
    }
    if (FT_New_Face(ft.library, ttfPath.c_str(), 0, &ft.face) != 0) {
        error = "cannot open the TrueType file " + ttfPath;
        return false;
    }
    if (FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(recipe.pixelSize)) != 0) {
        error = "cannot size " + ttfPath + " to " + std::to_string(recipe.pixelSize) + " pixels";
        return false;
    }

    std::vector<Bitmap> bitmaps;
    int ascent = 0, descent = 0;
    for (uint32_t code : recipe.characters) {
        const FT_UInt index = FT_Get_Char_Index(ft.face, code);
        if (index == 0 || FT_Load_Glyph(ft.face, index, FT_LOAD_RENDER) != 0) {
            font.missing.push_back(code);
            continue;
        }
        const FT_GlyphSlot slot = ft.face->glyph;
        const FT_Bitmap& source = slot->bitmap;
        if (source.pixel_mode != FT_PIXEL_MODE_GRAY && source.rows != 0) {
            font.missing.push_back(code);
            continue;
        }
        Bitmap bitmap;
        bitmap.code = code;
        bitmap.width = static_cast<int>(source.width);
        bitmap.rows = static_cast<int>(source.rows);
        bitmap.top = slot->bitmap_top;
        bitmap.left = slot->bitmap_left;
        bitmap.advance = RoundedPixels(slot->advance.x);
        bitmap.coverage.resize(size_t(bitmap.width) * bitmap.rows);
        for (int y = 0; y < bitmap.rows; ++y) {
            const uint8_t* row = source.buffer + static_cast<ptrdiff_t>(y) * source.pitch;
            std::copy(row, row + bitmap.width, bitmap.coverage.begin() + static_cast<ptrdiff_t>(y) * bitmap.width);
        }
        if (recipe.outline > 0)
            AddOutline(bitmap, recipe.outline);
        if (code == 0x20)
            font.space = bitmap.advance;
        if (bitmap.rows > 0) {
            ascent = std::max(ascent, bitmap.top);
            descent = std::max(descent, bitmap.rows - bitmap.top);
        }
        bitmaps.push_back(std::move(bitmap));
    }
    if (font.space == 0) {
        // Without a blank in the set, a blank is as wide as FreeType says the blank of the face is.
        const FT_UInt index = FT_Get_Char_Index(ft.face, 0x20);
        if (index != 0 && FT_Load_Glyph(ft.face, index, FT_LOAD_DEFAULT) == 0)
            font.space = RoundedPixels(ft.face->glyph->advance.x);
        else
            font.space = std::max(1, recipe.pixelSize / 4);
    }
    font.lineHeight = ascent + descent;

    // Shelf packing in code order: every cell is one line high, so rows of glyphs stack at a fixed pitch.
    const int size = recipe.atlasSize;
    const int pitch = font.lineHeight + kMargin;
    if (pitch + kMargin > size) {
        error =
            "atlas size " + std::to_string(size) + " is smaller than one line of " + std::to_string(pitch) + " rows";
        return false;
    }
    int page = 0, x = kMargin, y = kMargin;
    std::vector<int> pageHeights(1, 0);
    for (const Bitmap& bitmap : bitmaps) {
        if (bitmap.width + 2 * kMargin > size) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", bitmap.code);
            error = std::string("glyph ") + code + " is wider than the atlas";
            return false;
        }
        if (x + bitmap.width + kMargin > size) {
            x = kMargin;
            y += pitch;
        }
        if (y + pitch > size) {
            ++page;
            pageHeights.push_back(0);
            x = kMargin;
            y = kMargin;
        }
        GlyphRecord glyph;
        glyph.code = bitmap.code;
        glyph.x1 = x;
        glyph.x2 = x + bitmap.width;
        glyph.y1 = y;
        glyph.y2 = y + font.lineHeight;
        glyph.page = page;
        glyph.left = bitmap.left;
        glyph.right = bitmap.advance - bitmap.left - bitmap.width;
        font.glyphs.push_back(glyph);
        pageHeights[page] = y + pitch;
        x += bitmap.width + kMargin;
    }

    for (size_t i = 0; i < pageHeights.size(); ++i) {
        AtlasPage atlas;
        atlas.width = size;
        atlas.height = i + 1 < pageHeights.size() ? size : NextPowerOfTwo(pageHeights[i]);
        // An outlined font's empty texels are black, so that filtering at a glyph's rim does not lighten its edge.
        atlas.argb.assign(size_t(atlas.width) * atlas.height, recipe.outline > 0 ? 0u : 0x00FFFFFFu);
        font.pages.push_back(std::move(atlas));
    }
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& bitmap = bitmaps[i];
        const GlyphRecord& glyph = font.glyphs[i];
        AtlasPage& atlas = font.pages[size_t(glyph.page)];
        const int baseline = glyph.y1 + ascent;
        for (int row = 0; row < bitmap.rows; ++row) {
            const int ty = baseline - bitmap.top + row;
            for (int column = 0; column < bitmap.width; ++column) {
                const size_t at = size_t(row) * bitmap.width + column;
                const uint32_t alpha = bitmap.coverage[at];
                atlas.argb[size_t(ty) * atlas.width + size_t(glyph.x1 + column)] =
                    bitmap.edge.empty() ? (alpha << 24) | 0x00FFFFFFu : Texel(alpha, bitmap.edge[at]);
            }
        }
    }
    return true;
}

std::string PageFileName(const BuiltFont& font, int page) {
    return font.name + "_" + std::to_string(page) + ".png";
}

std::string FontElement(const BuiltFont& font) {
    std::string text = "\t<resource name=\"" + font.name + "\" type=\"font\" space=\"" + std::to_string(font.space) +
                       "\" scale=\"1\">\n";
    for (size_t page = 0; page < font.pages.size(); ++page)
        text += "\t\t<texture name=\"" + font.name + "_" + std::to_string(page) + "\"/>\n";
    char line[160];
    for (const GlyphRecord& glyph : font.glyphs) {
        std::snprintf(line, sizeof line,
                      "\t\t<symbol char=\"%u\" rect=\"%d %d %d %d\" left=\"%d\" right=\"%d\" tex_id=\"%d\"/>\n",
                      glyph.code, glyph.x1, glyph.y1, glyph.x2, glyph.y2, glyph.left, glyph.right, glyph.page);
        text += line;
    }
    text += "\t</resource>\n";
    return text;
}

} // namespace fontgen
