// Reading and writing the binary form of fonts.
#include "graphics/text/FontFile.h"

#include "framework/BinaryArchive.h"
#include "platform/BinaryReader.h"

#include <algorithm>

namespace {

// Code and the glyph record: eight 4-byte values.
constexpr uint32_t kGlyphRecordSize = 32;

} // namespace

bool ReadFontFile(plat::BinaryReader& reader, cFontFile& font) {
    // The fields are read in the exact order WriteFontFile writes them. Changing one side means
    // changing the other.
    if (!ReadStringVector(reader, font.textureNames))
        return false;
    font.lineHeight = reader.I32();
    // The glyph count is taken with the 32-byte record size. The loop also stops as soon as the
    // reader is no longer Ok.
    const uint32_t count = reader.Count(kGlyphRecordSize);
    for (uint32_t i = 0; reader.Ok() && i < count; ++i) {
        // Each glyph is decoded from its own 32-byte record reader, so the fields stay within that
        // record.
        plat::BinaryReader record = reader.Record(kGlyphRecordSize);
        const int32_t code = record.I32();
        cFontGlyph glyph;
        glyph.x1 = record.I32();
        glyph.y1 = record.I32();
        glyph.x2 = record.I32();
        glyph.y2 = record.I32();
        glyph.textureIndex = record.I32();
        glyph.left = record.F32();
        glyph.right = record.F32();
        // A glyph is stored only when its record reports Done. A later record with the same code
        // replaces the earlier one.
        if (record.Done())
            font.glyphs[code] = glyph;
    }
    font.space = reader.I32();
    font.scale = reader.F32();
    // Any nonzero byte reads as true.
    font.upper = reader.U8() != 0;
    return reader.Ok();
}

void WriteFontFile(cStream& stream, const cFontFile& font) {
    WriteStringVector(stream, font.textureNames);
    WriteInt32(stream, font.lineHeight);
    // Each glyph takes 32 bytes: the code and five integers at 4 bytes each (24), plus two floats
    // (8). This matches kGlyphRecordSize on reading.
    WriteInt32(stream, static_cast<int32_t>(font.glyphs.size()));
    std::vector<int32_t> codes;
    codes.reserve(font.glyphs.size());
    for (const auto& entry : font.glyphs)
        codes.push_back(entry.first);
    // The codes are sorted because the iteration order of an unordered_map is not fixed, and the
    // output must not depend on it.
    std::sort(codes.begin(), codes.end());
    for (int32_t code : codes) {
        const cFontGlyph& glyph = font.glyphs.at(code);
        WriteInt32(stream, code);
        WriteInt32(stream, glyph.x1);
        WriteInt32(stream, glyph.y1);
        WriteInt32(stream, glyph.x2);
        WriteInt32(stream, glyph.y2);
        WriteInt32(stream, glyph.textureIndex);
        WriteFloat(stream, glyph.left);
        WriteFloat(stream, glyph.right);
    }
    WriteInt32(stream, font.space);
    WriteFloat(stream, font.scale);
    const uint8_t upper = font.upper ? 1 : 0;
    // A single raw byte, so byte order does not affect it.
    stream.Write(&upper, 1);
}
