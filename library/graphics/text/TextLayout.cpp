// Tokenizing, wrapping and placing glyph quads; aligning the block.
#include "graphics/text/TextLayout.h"

#include "framework/cLog.h"
#include "graphics/text/cResourceFont.h"

#include <algorithm>

namespace {

// The dots added after a line that was cut. Its static storage lets tokens point at it until
// placing is done.
constexpr char16_t kEllipsis[] = u"...";

// Tab (9) or space (32).
bool IsBlank(char16_t c) {
    return c == 9 || c == 32;
}

// Line feed (10) or carriage return (13). Each one is its own token, so "\r\n" makes two breaks
// and an empty line between them.
bool IsLineBreak(char16_t c) {
    return c == 10 || c == 13;
}

// Places glyph quads into the per-texture regions of the vertex array.
class QuadWriter {
public:
    // The vertex array holds one region per texture, each of regionQuads quads with 4 vertices per
    // quad. used_ counts the quads written into each region.
    QuadWriter(const cResourceFont& font, std::span<const cTextTextureSize> sizes, size_t regionQuads,
               cTextGeometry& geometry)
        : font_(font), sizes_(sizes), regionQuads_(regionQuads), geometry_(geometry), used_(sizes.size(), 0) {}

    // The glyph of a character when it can be drawn: a glyph whose texture the font does not have is treated as
    // missing (a loaded font never has one).
    const cResourceFont::Glyph* Find(char16_t c) const {
        const cResourceFont::Glyph* glyph = font_.FindGlyph(static_cast<int32_t>(c));
        // Glyphs whose texture index is negative, or past the sizes given, are treated as missing,
        // so they are neither measured nor drawn.
        if (!glyph || glyph->textureIndex < 0 || static_cast<size_t>(glyph->textureIndex) >= sizes_.size())
            return nullptr;
        return glyph;
    }

    float QuadWidth(const cResourceFont::Glyph& glyph) const {
        // Texel width times the font scale. For example, x1 10 and x2 18 at scale 1.5 give 12.
        return (static_cast<float>(glyph.x2) - static_cast<float>(glyph.x1)) * font_.GetScale();
    }

    float Advance(char16_t c) const {
        const cResourceFont::Glyph* glyph = Find(c);
        // A missing glyph advances by 0.
        return glyph ? glyph->left + QuadWidth(*glyph) + glyph->right : 0.0f;
    }

    // Moves the pen by left, writes the quad, moves the pen by width and right.
    void Place(char16_t c, float& penX, float y, float height, bool wrapped) {
        const cResourceFont::Glyph* glyph = Find(c);
        if (!glyph)
            return;
        const size_t texture = static_cast<size_t>(glyph->textureIndex);
        const float w = QuadWidth(*glyph);
        penX += glyph->left;
        // When a region is full the quad is dropped, but the pen still advances below, so later
        // characters keep their positions.
        if (used_[texture] < regionQuads_) {
            const cTextTextureSize& size = sizes_[texture];
            float uL = 0, uR = 0, vT = 0, vB = 0;
            // A texture of zero width or height leaves all four coordinates at 0 instead of
            // dividing by zero.
            if (size.width > 0 && size.height > 0) {
                const float width = static_cast<float>(size.width), texHeight = static_cast<float>(size.height);
                uL = static_cast<float>(glyph->x1) / width;
                uR = static_cast<float>(glyph->x2) / width;
                vT = static_cast<float>(glyph->y1) / texHeight;
                // The wrapped layout reaches one texel row further down than the single-line form.
                vB = (static_cast<float>(glyph->y2) + (wrapped ? 1.0f : 0.0f)) / texHeight;
            }
            // For example, texture 1 with regionQuads 10 and 3 quads already used writes quad 13,
            // starting at vertex 52.
            cTextVertex* quad = &geometry_.vertices[(texture * regionQuads_ + used_[texture]) * 4];
            // The corners go bottom-left, top-left, top-right, bottom-right, with y growing
            // upward. vB goes with y and vT with y plus height.
            quad[0] = {penX, y, 0.0f, uL, vB};
            quad[1] = {penX, y + height, 0.0f, uL, vT};
            quad[2] = {penX + w, y + height, 0.0f, uR, vT};
            quad[3] = {penX + w, y, 0.0f, uR, vB};
            ++used_[texture];
            // Two triangles per quad.
            geometry_.batches[texture].primitiveCount += 2;
        }
        penX += w + glyph->right;
    }

private:
    const cResourceFont& font_;
    std::span<const cTextTextureSize> sizes_;
    size_t regionQuads_;
    cTextGeometry& geometry_;
    std::vector<size_t> used_;
};

struct Line {
    std::vector<cTextToken> tokens;
    float width = 0.0f;
};

} // namespace

// A token is one line-break character, a run of blanks, or a run of any other characters. For
// example, "ab  c\n" gives "ab" (2), a blank run of 2, "c" (1) and a break. At the terminating
// zero it returns false and leaves token and position untouched.
bool ReadTextToken(cTextToken& token, const char16_t*& position) {
    const char16_t c = *position;
    if (c == 0)
        return false;
    // The reset clears the flags and width left from the previous token.
    token = cTextToken();
    token.first = position;
    const char16_t* end = position + 1;
    if (IsLineBreak(c)) {
        token.lineBreak = true;
    } else if (IsBlank(c)) {
        token.blank = true;
        while (IsBlank(*end))
            ++end;
    } else {
        while (*end != 0 && !IsBlank(*end) && !IsLineBreak(*end))
            ++end;
    }
    token.count = static_cast<int32_t>(end - position);
    position = end;
    return true;
}

// Tokens are appended to the vector; existing entries are kept.
void SplitTextTokens(std::vector<cTextToken>& tokens, const char16_t* text) {
    cTextToken token;
    while (ReadTextToken(token, text))
        tokens.push_back(token);
}

bool LayoutText(const cResourceFont* font, std::span<const cTextTextureSize> textureSizes, const cTextBox& box,
                const std::u16string& text, const cTextLayoutOptions& options, cTextGeometry& geometry) {
    // Batches and bounds are cleared before the null check, so a null font leaves them empty. The
    // vertices are not cleared on that path.
    geometry.batches.clear();
    geometry.bounds.InitEmpty();
    if (!font)
        return false;

    const bool noLayout = (options.flags & kTextNoLayout) != 0;
    // kTextNoLayout takes precedence: with both flags set, no ellipsis room is reserved.
    const bool oneLine = !noLayout && (options.flags & kTextOneLine) != 0;
    const float lineHeight = static_cast<float>(font->GetLineHeight()) * font->GetScale();
    size_t n = text.size();
    if (n == 0) {
        geometry.vertices.clear();
        return true;
    }

    // Each texture gets a region for every character, plus the three dots a single line may end with.
    const size_t textures = std::min(textureSizes.size(), font->GetTextureCount());
    const size_t extra = oneLine ? 3 : 0;
    // For example, 2 textures, 100 characters, one line and maxQuads 150: 2 × 103 = 206 exceeds
    // 150. fit is then 75 and kept is 72, so the regions total 2 × 75 = 150 quads.
    if (options.maxQuads > 0 && textures > 0 && textures * (n + extra) > options.maxQuads) {
        const size_t fit = options.maxQuads / textures;
        const size_t kept = fit > extra ? fit - extra : 0;
        KLOG(kLogWarning, "text of %u characters cut to %u: the glyph buffer holds %u quads", unsigned(n),
             unsigned(kept), unsigned(options.maxQuads));
        n = kept;
    }
    const std::u16string_view characters(text.data(), n);
    const size_t regionQuads = n + extra;
    // All vertices start zeroed, and quads that are never written stay that way.
    geometry.vertices.assign(textures * regionQuads * 4, cTextVertex());
    for (size_t i = 0; i < textures; ++i)
        geometry.batches.push_back({static_cast<int32_t>(i * regionQuads * 6), 0, font->GetTexture(i)});
    QuadWriter writer(*font, textureSizes.first(textures), regionQuads, geometry);

    if (noLayout) {
        float penX = 0.0f;
        for (char16_t c : characters) {
            // Only character 32 advances by the unscaled space width. Tabs and breaks go to Place
            // and show only if the font has glyphs for them.
            if (c == 32)
                penX += static_cast<float>(font->GetSpace());
            else
                writer.Place(c, penX, 0.0f, lineHeight, false);
        }
        geometry.bounds.min = cVector3{0.0f, 0.0f, 0.0f};
        geometry.bounds.max = cVector3{std::max(penX, 0.0f), lineHeight, 0.0f};
    } else {
        // The subtraction is done in 64 bits, so the box width cannot overflow the 32-bit edge
        // values.
        const float boxWidth = static_cast<float>(int64_t(box.right) - int64_t(box.left));
        geometry.lineHeight = lineHeight;

        // A zero-terminated copy makes tokenizing stop at the cut length n. Tokens point into this
        // string, so it must outlive the placing loop.
        const std::u16string bounded(characters);
        std::vector<cTextToken> tokens;
        SplitTextTokens(tokens, bounded.c_str());
        std::vector<Line> lines(1);
        bool ellipsis = false;
        for (size_t t = 0; t < tokens.size();) {
            cTextToken token = tokens[t];
            if (token.lineBreak) {
                if (oneLine) {
                    ellipsis = true;
                    break;
                }
                lines.emplace_back();
                ++t;
                continue;
            }
            if (token.blank) {
                // A blank run is as wide as its count times the unscaled space width; a tab counts
                // the same as a space.
                token.width = static_cast<float>(int64_t(token.count) * font->GetSpace());
            } else {
                for (int32_t i = 0; i < token.count; ++i)
                    token.width += writer.Advance(token.first[i]);
            }
            Line& last = lines.back();
            // The test is strict. With a box of 100 and a line already at 60, a token of 40
            // reaches exactly 100 and still breaks.
            if (options.noWrap || last.width + token.width < boxWidth) {
                last.tokens.push_back(token);
                last.width += token.width;
                ++t;
                continue;
            }
            // A token too wide even for an empty line, blank or not, is taken anyway and then
            // closes its line.
            if (last.width == 0.0f) {
                // Too wide for any line: it stands alone, and counts for its line's alignment.
                last.tokens.push_back(token);
                last.width += token.width;
                ++t;
            } else if (token.blank) {
                // t is not advanced for a word, so the word is measured and tried again on the new
                // line.
                ++t; // a blank at a break is dropped
            }
            // A word that did not fit is taken again on the next line.
            if (oneLine) {
                ellipsis = true;
                break;
            }
            lines.emplace_back();
        }
        // An ellipsis appears only in one-line mode, after a break character or after a token that
        // did not fit.
        if (ellipsis) {
            cTextToken dots;
            dots.first = kEllipsis;
            dots.count = 3;
            // Only blanks move the pen by their stored width. The dots, like words, are placed
            // glyph by glyph from kEllipsis.
            dots.width = 3.0f * writer.Advance(u'.');
            // Its width stays out of the line's: the line is aligned as if it ended before the dots.
            lines.back().tokens.push_back(dots);
        }

        const size_t lineCount = lines.size();
        float smallestStart = 0.0f, largestEnd = 0.0f;
        for (size_t k = 0; k < lineCount; ++k) {
            const Line& line = lines[k];
            const float y = static_cast<float>(lineCount - 1 - k) * lineHeight;
            float start = 0.0f;
            // Mirroring swaps the start of left and right alignment; centring is the same either
            // way.
            if (options.meshFlags & kTextAlignRight)
                start = options.mirror ? 0.0f : boxWidth - line.width;
            else if (options.meshFlags & kTextAlignCentre)
                start = (boxWidth - line.width) * 0.5f;
            else
                start = options.mirror ? boxWidth - line.width : 0.0f;
            float penX = start;
            for (const cTextToken& token : line.tokens) {
                if (token.blank) {
                    penX += token.width;
                    continue;
                }
                for (int32_t i = 0; i < token.count; ++i)
                    writer.Place(token.first[i], penX, y, lineHeight, true);
            }
            // A line wider than the box, when right-aligned or centred, starts before 0, so
            // bounds.min.x can be negative.
            smallestStart = k == 0 ? start : std::min(smallestStart, start);
            largestEnd = k == 0 ? penX : std::max(largestEnd, penX);
        }
        geometry.bounds.min = cVector3{smallestStart, 0.0f, 0.0f};
        geometry.bounds.max = cVector3{std::max(largestEnd, 0.0f), static_cast<float>(lineCount) * lineHeight, 0.0f};
    }

    // Batches that received no quads are removed, so a batch's position no longer equals its
    // texture index.
    std::erase_if(geometry.batches, [](const cTextBatch& batch) { return batch.primitiveCount == 0; });
    return true;
}

// The low two bits pick horizontal alignment and bits 2 to 3 pick vertical alignment. Any value
// not matched falls to the default.
void ComputeTextAlignment(int32_t meshFlags, const cBoundingBox& bounds, const cTextBox& box, bool mirror, float& dx,
                          float& dy) {
    const float boundsWidth = bounds.max.x - bounds.min.x;
    const float boundsHeight = bounds.max.y - bounds.min.y;
    const float right = static_cast<float>(box.right);
    switch (meshFlags & 3) {
    case kTextAlignRight:
        // Right alignment moves the block so its right edge meets box.right. Mirroring swaps this
        // with the left-aligned case.
        dx = mirror ? 0.0f : right - bounds.max.x;
        break;
    case kTextAlignCentre:
        // For example, a box from 0 to 200 with bounds from 10 to 110: (200 − 100) / 2 − 10 = 40,
        // so the text spans 50 to 150.
        dx = (static_cast<float>(int64_t(box.right) - box.left) - boundsWidth) * 0.5f - bounds.min.x;
        break;
    default:
        dx = mirror ? right - bounds.max.x : 0.0f;
        break;
    }
    switch (meshFlags & 0x0C) {
    case kTextAlignTop:
        // For example, box.bottom 100 and bounds 40 high give dy 60.
        dy = static_cast<float>(box.bottom) - boundsHeight;
        break;
    case kTextAlignMiddle:
        // The box height is halved in integers before the float conversion. A box from 0 to 101
        // gives 50.
        dy = static_cast<float>((int64_t(box.bottom) - box.top) / 2) - bounds.max.y * 0.5f;
        break;
    default:
        dy = 0.0f;
        break;
    }
}
