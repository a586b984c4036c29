// The text layout: tokens, wrapping, line breaks, alignment, the one-line ellipsis, missing glyphs, batches per
// font texture and the block alignment of drawing.
#include "TextTestUtil.h"

#include <gtest/gtest.h>

namespace {

struct TokenCase {
    const char16_t* text;
    const char* expected; // per token: "w<count>" word, "b<count>" blanks, "n" line break
};

std::string DescribeTokens(const char16_t* text) {
    std::vector<cTextToken> tokens;
    SplitTextTokens(tokens, text);
    std::string out;
    for (const cTextToken& t : tokens) {
        if (!out.empty())
            out += ' ';
        out += t.lineBreak ? "n" : (t.blank ? "b" : "w") + std::to_string(t.count);
    }
    return out;
}

TEST(TextTokens, SplitsWordsBlankRunsAndLineBreaks) {
    const TokenCase cases[] = {
        {u"", ""},
        {u"word", "w4"},
        {u"ab  cd", "w2 b2 w2"},
        {u" \t x", "b3 w1"},
        {u"ab\r\ncd", "w2 n n w2"}, // CR LF is two line breaks
        {u"a\n\nb\t", "w1 n n w1 b1"},
        {u"x\0y", "w1"},                // the text ends at its first 0
        {u"\x0416\x0430\x2026.", "w4"}, // any other character is part of a word
    };
    for (const TokenCase& c : cases)
        EXPECT_EQ(DescribeTokens(c.text), c.expected) << std::string(c.expected);
}

TEST(TextTokens, ReadTokenStopsAtTheEnd) {
    const char16_t* position = u"ab";
    cTextToken token;
    ASSERT_TRUE(ReadTextToken(token, position));
    EXPECT_EQ(token.count, 2);
    EXPECT_FALSE(ReadTextToken(token, position));
    EXPECT_EQ(*position, 0);
}

struct WrapCase {
    const char* name;
    const char16_t* text;
    int boxWidth;
    int meshFlags;
    int flags;
    std::vector<std::string> lines; // characters of each line with quads, from the top
    std::vector<float> firstX;      // left edge of each such line's first quad
    int lineCount;                  // lines including empty ones
    bool mirror = false;
    bool noWrap = false;
};

void PrintTo(const WrapCase& c, std::ostream* out) {
    *out << c.name;
}

class TextWrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapping, LaysOutAsExpected) {
    const WrapCase& c = GetParam();
    auto font = MakeLayoutFont();
    cTextLayoutOptions options;
    options.meshFlags = c.meshFlags;
    options.flags = c.flags;
    options.mirror = c.mirror;
    options.noWrap = c.noWrap;
    cTextGeometry geometry;
    ASSERT_TRUE(LayoutText(font.get(), kLayoutFontSizes, {0, 0, c.boxWidth, 100}, c.text, options, geometry));
    std::vector<LaidOutLine> lines = ReadLines(geometry);
    ASSERT_EQ(lines.size(), c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, c.lines[i]) << "line " << i;
        EXPECT_FLOAT_EQ(lines[i].firstX, c.firstX[i]) << "line " << i;
    }
    EXPECT_FLOAT_EQ(geometry.bounds.max.y, 20.0f * float(c.lineCount));
    EXPECT_FLOAT_EQ(geometry.lineHeight, 20.0f);
    // Lines are stacked from the top, the last one at y = 0.
    if (!lines.empty()) {
        EXPECT_FLOAT_EQ(lines.front().y, 20.0f * float(c.lineCount - 1));
    }
}

// Letters advance 10 (image at pen + 1), a blank 5, "." 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapping,
    ::testing::Values(WrapCase{"fits", u"abc def", 100, 0, 0, {"abcdef"}, {1}, 1},
                      // "abc " fits (35 < 60) and keeps its blank; "def" would reach 65.
                      WrapCase{"wrapAtBlank", u"abc def", 60, 0, 0, {"abc", "def"}, {1, 1}, 2},
                      // Right-aligned: the kept blank counts in the first line's width (35), so it starts at 25.
                      WrapCase{"keptBlankCounts", u"abc def", 60, kTextAlignRight, 0, {"abc", "def"}, {26, 31}, 2},
                      // The blank does not fit (30 + 5 = 35 is not below 34): dropped at the break.
                      WrapCase{"droppedBlank", u"abc def", 34, kTextAlignRight, 0, {"abc", "def"}, {5, 5}, 2},
                      // The width must be strictly below the box.
                      WrapCase{"exactWidthBreaks", u"ab cd", 45, 0, 0, {"ab", "cd"}, {1, 1}, 2},
                      // Too wide for any line: alone on its line; the blank after it starts the next line.
                      WrapCase{"wideWord", u"abcdefgh ij", 50, 0, 0, {"abcdefgh", "ij"}, {1, 6}, 2},
                      // ...and its line is aligned by its width, overhanging the box on the left.
                      WrapCase{"wideWordRight", u"abcdefgh", 50, kTextAlignRight, 0, {"abcdefgh"}, {-29}, 2},
                      WrapCase{"crlf", u"ab\r\ncd", 100, 0, 0, {"ab", "cd"}, {1, 1}, 3},
                      WrapCase{"lineBreaks", u"a\nb\n", 100, 0, 0, {"a", "b"}, {1, 1}, 3},
                      WrapCase{"tabIsBlank", u"a\tb", 100, 0, 0, {"ab"}, {1}, 1},
                      // "#" has no glyph: no quad, no advance.
                      WrapCase{"missingGlyph", u"a#b", 100, 0, 0, {"ab"}, {1}, 1},
                      WrapCase{"centred", u"ab", 100, kTextAlignCentre, 0, {"ab"}, {41}, 1},
                      WrapCase{"centredLines", u"abcd ef", 60, kTextAlignCentre, 0, {"abcd", "ef"}, {8.5f, 21}, 2},
                      // Right wins over centre.
                      WrapCase{"rightOverCentre", u"ab", 100, kTextAlignRight | kTextAlignCentre, 0, {"ab"}, {81}, 1},
                      WrapCase{"mirrorLeft", u"ab", 100, 0, 0, {"ab"}, {81}, 1, true},
                      WrapCase{"mirrorRight", u"ab", 100, kTextAlignRight, 0, {"ab"}, {1}, 1, true},
                      WrapCase{"noWrap", u"abc def", 10, 0, 0, {"abcdef"}, {1}, 1, false, true},
                      // One line: the first break ends the line with "..."; the dots stay out of the line's width.
                      WrapCase{
                          "ellipsisAtWrap", u"abc def ghi", 70, kTextAlignRight, kTextOneLine, {"abcdef..."}, {6}, 1},
                      WrapCase{"ellipsisAtLineBreak", u"ab\ncd", 100, 0, kTextOneLine, {"ab..."}, {1}, 1},
                      WrapCase{"oneLineFits", u"abc", 100, 0, kTextOneLine, {"abc"}, {1}, 1},
                      // A word wider than the box keeps its line and still gets the dots after it.
                      WrapCase{"ellipsisAfterWideWord", u"abcdefghij", 50, 0, kTextOneLine, {"abcdefghij..."}, {1}, 1},
                      WrapCase{"capitalsInTheirTexture", u"aB c", 100, 0, 0, {"aBc"}, {1}, 1}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(TextLayout, QuadGeometryAndTextureCoordinates) {
    auto font = MakeLayoutFont();
    cTextGeometry wrapped, single;
    cTextLayoutOptions options;
    ASSERT_TRUE(LayoutText(font.get(), kLayoutFontSizes, {0, 0, 100, 100}, u"b", options, wrapped));
    options.flags = kTextNoLayout;
    ASSERT_TRUE(LayoutText(font.get(), kLayoutFontSizes, {0, 0, 100, 100}, u"b", options, single));
    // Bottom-left, top-left, top-right, bottom-right; "b" lies at x 10..18 of the 512 x 256 texture.
    const cTextVertex* q = wrapped.vertices.data();
    EXPECT_FLOAT_EQ(q[0].x, 1);
    EXPECT_FLOAT_EQ(q[0].y, 0);
    EXPECT_FLOAT_EQ(q[1].y, 20);
    EXPECT_FLOAT_EQ(q[2].x, 9);
    EXPECT_FLOAT_EQ(q[0].u, 10.0f / 512);
    EXPECT_FLOAT_EQ(q[2].u, 18.0f / 512);
    EXPECT_FLOAT_EQ(q[1].v, 0.0f);
    // The wrapped layout reaches one row below the rectangle, the single-line form does not.
    EXPECT_FLOAT_EQ(q[0].v, 21.0f / 256);
    EXPECT_FLOAT_EQ(single.vertices[0].v, 20.0f / 256);
}

TEST(TextLayout, SingleLineFormAdvancesBlanksBySpaceAndIgnoresBreaks) {
    auto font = MakeLayoutFont();
    cTextLayoutOptions options;
    options.flags = kTextNoLayout | kTextOneLine;
    options.meshFlags = kTextAlignRight;
    cTextGeometry geometry;
    geometry.lineHeight = -1;
    ASSERT_TRUE(LayoutText(font.get(), kLayoutFontSizes, {0, 0, 10, 100}, u"ab c\nd", options, geometry));
    std::vector<LaidOutLine> lines = ReadLines(geometry);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "abcd");
    EXPECT_FLOAT_EQ(lines[0].firstX, 1);
    EXPECT_FLOAT_EQ(geometry.bounds.min.x, 0);
    EXPECT_FLOAT_EQ(geometry.bounds.max.x, 45); // 10 + 10 + 5 + 10 + 10, the line feed adds nothing
    EXPECT_FLOAT_EQ(geometry.bounds.max.y, 20);
    EXPECT_FLOAT_EQ(geometry.lineHeight, -1); // only the wrapped layout sets it
    // No room for dots in this form: one region of n quads per texture.
    EXPECT_EQ(geometry.vertices.size(), 2u * 6 * 4);
}

TEST(TextLayout, BatchesPerTextureInTheirRegions) {
    auto font = MakeLayoutFont();
    cTextGeometry geometry;
    ASSERT_TRUE(LayoutText(font.get(), kLayoutFontSizes, {0, 0, 100, 100}, u"aBcD", {}, geometry));
    EXPECT_EQ(geometry.vertices.size(), 2u * 4 * 4);
    ASSERT_EQ(geometry.batches.size(), 2u);
    EXPECT_EQ(geometry.batches[0].firstIndex, 0);
    EXPECT_EQ(geometry.batches[0].primitiveCount, 4);
    EXPECT_EQ(geometry.batches[1].firstIndex, 4 * 6);
    EXPECT_EQ(geometry.batches[1].primitiveCount, 4);

    // Glyphs all in texture 1: the empty batch of texture 0 is dropped.
    ASSERT_TRUE(LayoutText(font.get(), kLayoutFontSizes, {0, 0, 100, 100}, u"BC", {}, geometry));
    ASSERT_EQ(geometry.batches.size(), 1u);
    EXPECT_EQ(geometry.batches[0].firstIndex, 2 * 6);
    EXPECT_EQ(geometry.batches[0].primitiveCount, 4);
}

TEST(TextLayout, OneLineReservesRoomForTheDots) {
    // Ten letters and three dots in a region sized for the text: the region must hold thirteen quads.
    auto font = MakeLayoutFont();
    cTextLayoutOptions options;
    options.flags = kTextOneLine;
    cTextGeometry geometry;
    ASSERT_TRUE(LayoutText(font.get(), kLayoutFontSizes, {0, 0, 50, 100}, u"abcdefghij", options, geometry));
    ASSERT_EQ(geometry.batches.size(), 1u);
    EXPECT_EQ(geometry.batches[0].primitiveCount, 13 * 2);
    EXPECT_EQ(geometry.vertices.size(), 2u * 13 * 4);
    EXPECT_FLOAT_EQ(geometry.bounds.max.x, 112); // 100 for the word, 12 for the dots
}

TEST(TextLayout, EllipsisWithoutDotGlyphAddsNothing) {
    auto font = FontFromXml("<resource><texture name=\"t\"/>"
                            "<symbol char=\"97\" rect=\"0 0 8 10\" left=\"1\" right=\"1\"/></resource>");
    cTextLayoutOptions options;
    options.flags = kTextOneLine;
    cTextGeometry geometry;
    const cTextTextureSize size{64, 64};
    ASSERT_TRUE(LayoutText(font.get(), {&size, 1}, {0, 0, 25, 10}, u"aa aa", options, geometry));
    ASSERT_EQ(geometry.batches.size(), 1u);
    EXPECT_EQ(geometry.batches[0].primitiveCount, 4);
    EXPECT_FLOAT_EQ(geometry.bounds.max.x, 23); // the kept blank, no dots
}

TEST(TextLayout, EmptyTextAndMissingFont) {
    auto font = MakeLayoutFont();
    cTextGeometry geometry;
    geometry.vertices.resize(8);
    geometry.batches.push_back({0, 2, nullptr});
    ASSERT_TRUE(LayoutText(font.get(), kLayoutFontSizes, {0, 0, 100, 100}, u"", {}, geometry));
    EXPECT_TRUE(geometry.vertices.empty());
    EXPECT_TRUE(geometry.batches.empty());

    geometry.vertices.resize(8);
    geometry.batches.push_back({0, 2, nullptr});
    EXPECT_FALSE(LayoutText(nullptr, kLayoutFontSizes, {0, 0, 100, 100}, u"ab", {}, geometry));
    EXPECT_EQ(geometry.vertices.size(), 8u); // left as it was
    EXPECT_TRUE(geometry.batches.empty());
    EXPECT_GT(geometry.bounds.min.x, geometry.bounds.max.x); // empty
}

TEST(TextLayout, TextLongerThanTheQuadLimitIsCut) {
    auto font = MakeLayoutFont();
    cTextLayoutOptions options;
    options.maxQuads = 20; // two textures: ten quads each
    cTextGeometry geometry;
    ASSERT_TRUE(
        LayoutText(font.get(), kLayoutFontSizes, {0, 0, 1000, 100}, std::u16string(30, u'a'), options, geometry));
    EXPECT_EQ(geometry.vertices.size(), 20u * 4);
    ASSERT_EQ(geometry.batches.size(), 1u);
    EXPECT_EQ(geometry.batches[0].primitiveCount, 20);
}

struct AlignCase {
    int flags;
    bool mirror;
    float dx, dy;
};

TEST(TextAlignment, MovesTheBlockByTheMeshFlags) {
    // A block from x 10 to 50 and y 0 to 40 in the box (100, 200) - (300, 600).
    cBoundingBox bounds;
    bounds.min = cVector3{10, 0, 0};
    bounds.max = cVector3{50, 40, 0};
    const cTextBox box{100, 200, 300, 600};
    const AlignCase cases[] = {
        {0, false, 0, 0},
        {0, true, 250, 0},
        {kTextAlignRight, false, 250, 0},
        {kTextAlignRight, true, 0, 0},
        {kTextAlignCentre, false, 70, 0}, // (200 - 40) / 2 - 10
        {kTextAlignCentre, true, 70, 0},
        {3, false, 0, 0},
        {3, true, 250, 0},
        {kTextAlignTop, false, 0, 560}, // the upper edge at the box's bottom value
        {0x08, false, 0, 0},
        {kTextAlignMiddle, false, 0, 180}, // 400 / 2 - 40 / 2
        {kTextAlignMiddle | kTextAlignCentre, false, 70, 180},
    };
    for (const AlignCase& c : cases) {
        float dx = -1, dy = -1;
        ComputeTextAlignment(c.flags, bounds, box, c.mirror, dx, dy);
        EXPECT_FLOAT_EQ(dx, c.dx) << "flags " << c.flags << " mirror " << c.mirror;
        EXPECT_FLOAT_EQ(dy, c.dy) << "flags " << c.flags << " mirror " << c.mirror;
    }
    // The vertical centre halves the box height as an integer.
    float dx = 0, dy = 0;
    ComputeTextAlignment(kTextAlignMiddle, bounds, {0, 0, 10, 5}, false, dx, dy);
    EXPECT_FLOAT_EQ(dy, 2 - 20);
}

TEST(TextAlignment, CentredLayoutNeedsNoMoveInItsOwnBox) {
    auto font = MakeLayoutFont();
    cTextLayoutOptions options;
    options.meshFlags = kTextAlignCentre;
    cTextGeometry geometry;
    const cTextBox box{0, 0, 80, 100}; // two lines of different widths
    ASSERT_TRUE(LayoutText(font.get(), kLayoutFontSizes, box, u"abc defgh ij", options, geometry));
    float dx = -1, dy = -1;
    ComputeTextAlignment(kTextAlignCentre, geometry.bounds, box, false, dx, dy);
    EXPECT_NEAR(dx, 0.0f, 1e-4f);
}

} // namespace
