// FreeType rendering of label texts.
#include "LabelRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <vector>

namespace imggen {

// Holds the FreeType library and the faces opened from it, keyed by the font name as passed to
// Draw; the destructor closes the faces first and then the library.
struct LabelRenderer::Faces {
    FT_Library library = nullptr;
    std::map<std::string, FT_Face> byFile;
    ~Faces() {
        for (auto& [name, face] : byFile)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

namespace {

// UTF-8 to code points; a broken sequence gives U+FFFD for its first byte.
std::vector<uint32_t> Decode(const std::string& text) {
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();) {
        const uint8_t c = uint8_t(text[i]);
        // The lead byte gives the number of continuation bytes: none for 0xxxxxxx, one for
        // 110xxxxx, two for 1110xxxx, three for 11110xxx. Any other byte, including a stray
        // continuation byte, counts as broken.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // A sequence that would run past the end of the text is also broken.
        if (extra < 0 || i + size_t(extra) >= text.size()) {
            codes.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: 0x1F for two-byte sequences, 0x0F for three,
        // 0x07 for four.
        uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const uint8_t next = uint8_t(text[i + k]);
            ok = ok && (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        codes.push_back(ok ? code : 0xFFFD);
        // After a bad continuation byte only the lead byte is consumed, so the following bytes are
        // decoded again on their own.
        i += ok ? size_t(extra) + 1 : 1;
    }
    return codes;
}

} // namespace

LabelRenderer::LabelRenderer(std::string fontFolder)
    : fontFolder_(std::move(fontFolder)), faces_(std::make_unique<Faces>()) {
}

LabelRenderer::~LabelRenderer() = default;

bool LabelRenderer::Draw(Canvas& canvas, float x, float y, float w, float h, int pixelSize, const std::string& ttf,
                         const Colour& colour, Align align, const std::string& text, std::string& error) {
    // FreeType starts on the first Draw; after a failure the library stays null, so the next call
    // tries again.
    if (!faces_->library && FT_Init_FreeType(&faces_->library) != 0) {
        error = "FreeType could not start";
        return false;
    }
    // operator[] inserts a null entry for a new name; if the font fails to open, the entry is
    // erased so that later calls retry.
    FT_Face& face = faces_->byFile[ttf];
    if (!face) {
        // A name without a slash is joined to the font folder; a name with a slash is used as
        // given.
        const std::string path = ttf.find('/') == std::string::npos ? fontFolder_ + "/" + ttf : ttf;
        if (FT_New_Face(faces_->library, path.c_str(), 0, &face) != 0) {
            face = nullptr;
            faces_->byFile.erase(ttf);
            error = "cannot open the font " + path;
            return false;
        }
    }
    if (pixelSize < 1 || pixelSize > 512 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
        error = "the font cannot take the size " + std::to_string(pixelSize);
        return false;
    }
    const std::vector<uint32_t> codes = Decode(text);
    // The width first, for the alignment.
    long advance = 0;
    // The first pass sums advances in 26.6 fixed point (1/64 pixel); a glyph that fails to load
    // adds nothing.
    for (uint32_t code : codes)
        if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) == 0)
            advance += face->glyph->advance.x;
    const float width = float(advance) / 64.0f;
    const float ascender = float(face->size->metrics.ascender) / 64.0f;
    const float descender = float(face->size->metrics.descender) / 64.0f; // negative
    // Centres the ascender-to-descender height in the box. Example: y 0, h 40, ascender 15,
    // descender -5 give (40 - 20) / 2 + 15 = 25; the result is rounded so glyph bitmaps land on
    // whole pixels.
    const float baseline = std::round(y + (h - (ascender - descender)) * 0.5f + ascender);
    float pen = align == Align::kLeft ? x : align == Align::kRight ? x + w - width : x + (w - width) * 0.5f;
    pen = std::round(pen);
    for (uint32_t code : codes) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        const int left = int(pen) + glyph->bitmap_left;
        const int top = int(baseline) - glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col) {
                // Rows step by pitch rather than width; each coverage byte from 0 to 255 becomes
                // the blend amount, and zero bytes are skipped.
                const uint8_t value = bitmap.buffer[row * bitmap.pitch + col];
                if (value)
                    canvas.Blend(left + int(col), top + int(row), value / 255.0f, colour);
            }
        // The pen keeps fractional advances, while each glyph's position truncates it with int().
        pen += float(glyph->advance.x) / 64.0f;
    }
    return true;
}

} // namespace imggen
