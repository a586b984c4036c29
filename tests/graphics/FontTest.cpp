// Font resources: the declaration element, the binary form and its round trip, damaged forms, glyph lookup.
#include "TextTestUtil.h"

#include "cByteOrderScope.h"
#include "framework/XmlDocument.h"
#include "framework/cMemoryStream.h"
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Collects the log lines written while it lives.
class FontLog {
public:
    // The hook captures this and appends each debug-output line to text_, so every log line
    // written while the object lives ends up in one string; the destructor removes the hook before
    // text_ goes away.
    FontLog() {
        plat::SetDebugOutputHook([this](const char* text) { text_ += text; });
    }
    ~FontLog() { plat::SetDebugOutputHook(nullptr); }
    // Searches the joined text, so a part that spans two separate writes still matches.
    bool Contains(const std::string& part) const { return text_.find(part) != std::string::npos; }

private:
    std::string text_;
};

// Copies every byte written so far, from the start of the buffer, whatever the current stream
// position is.
std::vector<uint8_t> ContentsOf(cMemoryStream& stream) {
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

// Compares what the declaration and the binary form both carry; the filter flag and the loaded
// textures are left out.
void ExpectSameFont(const cResourceFont& a, const cResourceFont& b) {
    EXPECT_EQ(a.GetTextureNames(), b.GetTextureNames());
    EXPECT_EQ(a.GetLineHeight(), b.GetLineHeight());
    EXPECT_EQ(a.GetGlyphs(), b.GetGlyphs());
    EXPECT_EQ(a.GetSpace(), b.GetSpace());
    EXPECT_EQ(a.GetScale(), b.GetScale());
    EXPECT_EQ(a.IsUpper(), b.IsUpper());
}

TEST(FontXml, DefaultsAndOneSymbol) {
    // An element with no attributes and no children gives the defaults checked below: space 3,
    // scale 1, not upper, line height 0, filter on.
    auto empty = FontFromXml("<resource/>");
    EXPECT_EQ(empty->GetSpace(), 3);
    EXPECT_FLOAT_EQ(empty->GetScale(), 1.0f);
    EXPECT_FALSE(empty->IsUpper());
    EXPECT_EQ(empty->GetLineHeight(), 0);
    EXPECT_TRUE(empty->GetFilter());
    EXPECT_EQ(empty->GetTypeName(), "font");

    auto font = FontFromXml("<resource space=\"7\" scale=\"1.5\" upper=\"true\"><texture name=\"page\"/>"
                            "<symbol char=\"65\" rect=\"0 0 10 20\" left=\"1\" right=\"2\"/></resource>");
    EXPECT_EQ(font->GetSpace(), 7);
    EXPECT_FLOAT_EQ(font->GetScale(), 1.5f);
    EXPECT_TRUE(font->IsUpper());
    // Char 65 is 'A'. With no tex_id the glyph uses texture 0, and its width is 10 - 0 = 10 from
    // the rect "0 0 10 20".
    const cResourceFont::Glyph* a = font->FindGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x2 - a->x1, 10);
    EXPECT_EQ(a->textureIndex, 0);
    EXPECT_FLOAT_EQ(a->left, 1.0f);
    EXPECT_FLOAT_EQ(a->right, 2.0f);
    // With one glyph the line height equals that glyph's rect height, 20 - 0.
    EXPECT_EQ(font->GetLineHeight(), 20);
    EXPECT_EQ(font->FindGlyph('B'), nullptr);
    // A texture name without a texture keeps its place in the list, empty.
    EXPECT_EQ(font->GetTextureCount(), 1u);
    EXPECT_EQ(font->GetTexture(0), nullptr);
}

TEST(FontXml, LaterSymbolWinsAndBadSymbolsAreSkipped) {
    // Two symbols for char 66, the second replacing the first, then one with three rect numbers,
    // one without right, and a non-symbol element: only 'B' survives, taken from the second
    // symbol.
    FontLog log;
    auto font = FontFromXml("<resource><texture name=\"a\"/><texture name=\"b\"/>"
                            "<symbol char=\"66\" rect=\"0 0 4 30\" left=\"0\" right=\"0\"/>"
                            "<symbol char=\"66\" rect=\"5 0 9 12\" left=\"0.5\" right=\"0\" tex_id=\"1\"/>"
                            "<symbol char=\"67\" rect=\"1 2 3\" left=\"0\" right=\"0\"/>"
                            "<symbol char=\"68\" rect=\"1 2 3 4\" left=\"0\"/>"
                            "<other char=\"69\"/></resource>");
    const cResourceFont::Glyph* b = font->FindGlyph('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x1, 5);
    EXPECT_EQ(b->textureIndex, 1);
    EXPECT_FLOAT_EQ(b->left, 0.5f);
    EXPECT_EQ(font->GetLineHeight(), 30); // the overwritten glyph still counted
    EXPECT_EQ(font->GetGlyphs().size(), 1u);
    // At least one of the skipped symbols writes a line containing this text.
    EXPECT_TRUE(log.Contains("symbol without"));
}

TEST(FontXml, GlyphOutsideTheTextureListFailsTheFont) {
    // With a single texture only index 0 is valid, so both 1 and -1 lie outside the list.
    for (const char* texId : {"1", "-1"}) {
        FontLog log;
        auto font = FontFromXml(std::string("<resource><texture name=\"only\"/>"
                                            "<symbol char=\"65\" rect=\"0 0 4 10\" left=\"0\" right=\"0\"/>"
                                            "<symbol char=\"66\" rect=\"0 0 4 10\" left=\"0\" right=\"0\" tex_id=\"") +
                                texId + "\"/></resource>");
        // One bad glyph fails the whole font: 'A', declared first and valid, is dropped too, and
        // the line height stays 0.
        EXPECT_TRUE(font->GetGlyphs().empty()) << texId;
        EXPECT_EQ(font->GetLineHeight(), 0);
        EXPECT_TRUE(log.Contains("glyph 66 names texture")) << texId;
    }
}

TEST(FontXml, ReadingAgainReplacesTheDeclaration) {
    // A declared font reads its element again after every unload; texture names must not pile up.
    const std::string xml = "<resource><texture name=\"page\"/>"
                            "<symbol char=\"65\" rect=\"0 0 4 10\" left=\"0\" right=\"0\"/></resource>";
    auto font = FontFromXml(xml);
    // A second font read once from the same text is the reference the reloaded one must match.
    auto again = FontFromXml(xml);
    // Unload, then read the same element into the same object; afterwards the texture list must
    // hold one name, not two.
    font->Unload();
    cMemoryStream stream;
    stream.Write(xml.data(), uint32_t(xml.size()));
    stream.Seek(0, cStream::kSeekBegin);
    XmlDocument document;
    ASSERT_TRUE(document.Read(stream));
    font->LoadFromXml(document.GetRoot());
    ExpectSameFont(*font, *again);
    EXPECT_EQ(font->GetTextureCount(), 1u);
}

TEST(FontBinary, RoundTripThroughTheBinaryForm) {
    auto source = FontFromXml("<resource space=\"6\" scale=\"0.75\" upper=\"1\">"
                              "<texture name=\"font_a_0\"/><texture name=\"font_a_1\"/>"
                              "<symbol char=\"1046\" rect=\"37 199 57 220\" left=\"0\" right=\"-1\"/>"
                              "<symbol char=\"46\" rect=\"119 1 122 22\" left=\"1.25\" right=\"2\"/>"
                              "<symbol char=\"8230\" rect=\"196 23 210 44\" left=\"2\" right=\"2\" tex_id=\"1\"/>"
                              "</resource>");
    cMemoryStream bytes;
    source->WriteToStream(bytes);
    // Names (4 + 2 × (4 + 8)), line height, count, three 32-byte records, space, scale, upper.
    EXPECT_EQ(bytes.GetSize(), 28u + 4 + 4 + 3 * 32 + 4 + 4 + 1);
    bytes.Seek(0, cStream::kSeekBegin);
    cResourceFont copy("copy", cResourceSource());
    ASSERT_TRUE(copy.ReadBinary(bytes));
    ExpectSameFont(*source, copy);
    // All three rects are 21 high: 220 - 199, 22 - 1 and 44 - 23.
    EXPECT_EQ(copy.GetLineHeight(), 21);

    // Written in code order: the same font always gives the same bytes, and they read back the same.
    cMemoryStream second;
    copy.WriteToStream(second);
    // Writing the copy must give exactly the first font's bytes.
    EXPECT_EQ(ContentsOf(bytes), ContentsOf(second));
}

TEST(FontBinary, BigEndianReversesFourByteValuesOnly) {
    auto font = FontFromXml("<resource space=\"6\"><texture name=\"ab\"/>"
                            "<symbol char=\"65\" rect=\"1 2 3 4\" left=\"0\" right=\"0\"/></resource>");
    cMemoryStream little, big;
    font->WriteToStream(little);
    cByteOrderScope bigEndian(true);
    font->WriteToStream(big);
    bigEndian.Restore();
    ASSERT_EQ(little.GetSize(), big.GetSize());
    const uint8_t* l = little.GetData();
    const uint8_t* b = big.GetData();
    // Name count and length reversed, the name's bytes not; the final upper byte not.
    EXPECT_EQ(b[3], l[0]);
    EXPECT_EQ(b[7], l[4]);
    EXPECT_EQ(std::memcmp(b + 8, "ab", 2), 0);
    EXPECT_EQ(b[big.GetSize() - 1], l[little.GetSize() - 1]);
    // With one two-letter name the form is 4 + 4 + 2 + 4 + 4 + 32 + 4 + 4 + 1 = 59 bytes. The loop
    // checks the words at 10, 14, ... 54 and stops before the final byte at 58.
    for (uint32_t offset = 10; offset + 1 < little.GetSize(); offset += 4)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(b[offset + k], l[offset + 3 - k]) << offset;
}

// A form with no names and no glyphs: the line height comes from the stored value, since there are
// no glyph rects to take it from.
TEST(FontBinary, NoGlyphsKeepsTheStoredLineHeight) {
    cMemoryStream bytes;
    const uint8_t form[] = {0, 0, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0x80, 0x3f, 0};
    bytes.Write(form, sizeof form);
    bytes.Seek(0, cStream::kSeekBegin);
    cResourceFont font("f", cResourceSource());
    ASSERT_TRUE(font.ReadBinary(bytes));
    EXPECT_EQ(font.GetLineHeight(), 17);
    EXPECT_TRUE(font.GetGlyphs().empty());
    EXPECT_EQ(font.GetSpace(), 4);
    EXPECT_FLOAT_EQ(font.GetScale(), 1.0f);
}

// Each damaged form is read into a font already loaded from different XML. A failed read must
// leave space 9, glyph 'B' and texture "keep" as they were.
TEST(FontBinary, DamagedFormsFailAndChangeNothing) {
    auto good = FontFromXml("<resource space=\"6\"><texture name=\"t\"/>"
                            "<symbol char=\"65\" rect=\"0 0 4 10\" left=\"0\" right=\"0\"/></resource>");
    cMemoryStream whole;
    good->WriteToStream(whole);
    const std::vector<uint8_t> bytes = ContentsOf(whole);

    std::vector<std::vector<uint8_t>> damaged;
    // Truncations at 0, 3, 10 and 20 bytes, and one byte short of the whole form.
    for (size_t cut : {size_t(0), size_t(3), size_t(10), size_t(20), bytes.size() - 1})
        damaged.emplace_back(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
    std::vector<uint8_t> hugeCount = bytes;
    // The count was 1; setting its high byte makes it 0x7f000001 records, far more than the
    // remaining bytes hold.
    hugeCount[16] = 0x7f; // the glyph count (bytes 13-16, after the name list and the line height)
    damaged.push_back(hugeCount);
    std::vector<uint8_t> badTexture = bytes;
    // The single glyph record starts at byte 17, right after the count.
    badTexture[17 + 20] = 1; // the glyph's texture index: the font lists one texture
    damaged.push_back(badTexture);

    for (size_t i = 0; i < damaged.size(); ++i) {
        FontLog log;
        auto font = FontFromXml("<resource space=\"9\"><texture name=\"keep\"/>"
                                "<symbol char=\"66\" rect=\"0 0 4 12\" left=\"0\" right=\"0\"/></resource>");
        cMemoryStream stream;
        stream.Write(damaged[i].data(), uint32_t(damaged[i].size()));
        stream.Seek(0, cStream::kSeekBegin);
        EXPECT_FALSE(font->ReadBinary(stream)) << "case " << i;
        EXPECT_EQ(font->GetSpace(), 9) << "case " << i;
        EXPECT_NE(font->FindGlyph('B'), nullptr) << "case " << i;
        EXPECT_EQ(font->GetTextureNames(), std::vector<std::string>{"keep"}) << "case " << i;
    }
}

} // namespace
