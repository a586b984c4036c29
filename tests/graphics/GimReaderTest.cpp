// The GIM reader on files built byte by byte: blocks, formats, palettes, swizzling, DXT blocks, edge filling and
// damaged files.
#include "TextureTestUtil.h"
#include "graphics/image/cGimPicture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace textest;

struct Decoded {
    bool opened = false;
    bool decoded = false;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(uint32_t x, uint32_t y) const { return pixels[size_t(y) * width + x]; }
};

Decoded Decode(const Bytes& file, int imageFrame = 0, int paletteFrame = 0) {
    Decoded out;
    cGimLoadRecord record;
    record.data = file;
    out.opened = OpenGimImage(record);
    if (!out.opened)
        return out;
    out.width = NextPowerOfTwo(record.width);
    out.height = NextPowerOfTwo(record.height);
    out.pixels.assign(size_t(out.width) * out.height, 0xDEADBEEF);
    out.decoded =
        DecodeGimPixels(*record.picture, imageFrame, paletteFrame, out.pixels.data(), out.width, out.width, out.height);
    return out;
}

} // namespace

TEST(GimReaderTest, ImageIsPlacedTopLeftAndItsEdgesRepeated) {
    GimImage image;
    image.width = 100;
    image.height = 50;
    image.pixels = Rgba8888(100, 50);
    const Decoded d = Decode(GimFile(image));
    ASSERT_TRUE(d.opened);
    ASSERT_TRUE(d.decoded);
    ASSERT_EQ(128u, d.width);
    ASSERT_EQ(64u, d.height);
    EXPECT_EQ(Colour(0, 0), d.At(0, 0));
    EXPECT_EQ(Colour(99, 49), d.At(99, 49));
    EXPECT_EQ(Colour(37, 21), d.At(37, 21));
    for (uint32_t y : {0u, 17u, 49u}) {
        EXPECT_EQ(d.At(99, y), d.At(100, y)) << "column 100 repeats column 99, row " << y;
        EXPECT_EQ(d.At(0, y), d.At(127, y)) << "column 127 repeats column 0, row " << y;
    }
    for (uint32_t x : {0u, 50u, 99u, 100u, 127u}) {
        EXPECT_EQ(d.At(x, 49), d.At(x, 50)) << "row 50 repeats row 49, column " << x;
        EXPECT_EQ(d.At(x, 0), d.At(x, 63)) << "row 63 repeats row 0, column " << x;
    }
}

TEST(GimReaderTest, SixteenBitFormats) {
    struct Case {
        uint16_t format;
        uint16_t value;
        uint32_t expected;
    };
    const Case cases[] = {
        {0, 0x001F, 0xFFFF0000},                          // 5650: red in the low bits
        {0, 0x07E0, 0xFF00FF00},                          // six bits of green
        {0, 0xF800, 0xFF0000FF}, {0, 0x0821, 0xFF080408}, // one step of each: 5 bits widen to 8, 6 bits to 4
        {1, 0x801F, 0xFFFF0000},                          // 5551: alpha bit 15
        {1, 0x7C00, 0x000000FF}, {2, 0x4321, 0x44112233}, // 4444: red in the low nibble, alpha in the top one
    };
    for (const Case& c : cases) {
        GimImage image;
        image.format = c.format;
        image.bpp = 16;
        image.pixels = {uint8_t(c.value), uint8_t(c.value >> 8)};
        const Decoded d = Decode(GimFile(image));
        ASSERT_TRUE(d.decoded) << c.format;
        EXPECT_EQ(c.expected, d.At(0, 0)) << "format " << c.format << " value " << std::hex << c.value;
    }
}

TEST(GimReaderTest, IndexedPixelsPickPaletteEntries) {
    GimImage palette;
    palette.format = 3;
    palette.width = 16;
    for (uint32_t i = 0; i < 16; ++i)
        palette.pixels.insert(palette.pixels.end(), {uint8_t(i * 16), uint8_t(i), 0x80, 0xFF});

    GimImage four;
    four.format = 4;
    four.bpp = 4;
    four.width = 4;
    four.pixels = {0x21, 0x43}; // low nibble first: 1, 2, 3, 4
    Decoded d = Decode(GimFile(four, palette));
    ASSERT_TRUE(d.decoded);
    for (uint32_t x = 0; x < 4; ++x)
        EXPECT_EQ(0xFF000080u | (x + 1) * 16 << 16 | (x + 1) << 8, d.At(x, 0)) << x;

    GimImage sixteen;
    sixteen.format = 6;
    sixteen.bpp = 16;
    sixteen.width = 2;
    sixteen.pixels = {0x05, 0x00, 0x0F, 0x01}; // 5, and 0x10F which the mask cuts to 0x0F
    d = Decode(GimFile(sixteen, palette));
    ASSERT_TRUE(d.decoded);
    EXPECT_EQ(0xFF500580u, d.At(0, 0));
    EXPECT_EQ(0xFFF00F80u, d.At(1, 0));

    // Entries past the palette's and pictures without a palette read as transparent black.
    GimImage eight;
    eight.format = 5;
    eight.bpp = 8;
    eight.width = 2;
    eight.pixels = {15, 200};
    d = Decode(GimFile(eight, palette));
    ASSERT_TRUE(d.decoded);
    EXPECT_EQ(0xFFF00F80u, d.At(0, 0));
    EXPECT_EQ(0u, d.At(1, 0));
    d = Decode(GimFile(eight));
    ASSERT_TRUE(d.decoded);
    EXPECT_EQ(0u, d.At(0, 0));
}

TEST(GimReaderTest, FramesAreTakenModuloTheirCount) {
    GimImage image;
    image.frames = 2;
    image.frameBytes = 4;
    image.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes file = GimFile(image);
    EXPECT_EQ(0x04010203u, Decode(file, 0).At(0, 0));
    EXPECT_EQ(0x08050607u, Decode(file, 1).At(0, 0));
    EXPECT_EQ(0x04010203u, Decode(file, 2).At(0, 0));
    EXPECT_EQ(0x08050607u, Decode(file, -1).At(0, 0)) << "made non-negative";
}

TEST(GimReaderTest, SwizzledPixelsAreUnswizzled) {
    // 8 x 8 RGBA 8888: rows of 32 bytes, so each band of 8 rows holds two blocks of 16 bytes x 8 rows.
    const Bytes plain = Rgba8888(8, 8);
    Bytes swizzled;
    for (uint32_t block = 0; block < 2; ++block)
        for (uint32_t row = 0; row < 8; ++row)
            swizzled.insert(swizzled.end(), plain.begin() + row * 32 + block * 16,
                            plain.begin() + row * 32 + block * 16 + 16);
    GimImage image;
    image.order = 1;
    image.width = 8;
    image.height = 8;
    image.pitchAlign = 16;
    image.heightAlign = 8;
    image.pixels = swizzled;
    const Decoded d = Decode(GimFile(image));
    ASSERT_TRUE(d.decoded);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            EXPECT_EQ(Colour(x, y), d.At(x, y)) << x << "," << y;
}

namespace {

// A colour part: row indices, then colours 0 and 1 (RGB 565).
Bytes ColourPart(uint16_t c0, uint16_t c1, std::array<uint8_t, 4> rows) {
    Bytes b(rows.begin(), rows.end());
    Put16(b, c0);
    Put16(b, c1);
    return b;
}

Decoded DecodeBlock(uint16_t format, const Bytes& block) {
    GimImage image;
    image.format = format;
    image.bpp = format == 8 ? 4 : 8;
    image.width = 4;
    image.height = 4;
    image.pixels = block;
    return Decode(GimFile(image));
}

} // namespace

TEST(GimReaderTest, DxtColourParts) {
    // Indices 0, 1, 2, 3 across each row.
    const std::array<uint8_t, 4> rows = {0xE4, 0xE4, 0xE4, 0xE4};
    Decoded d = DecodeBlock(8, ColourPart(0xF800, 0x001F, rows)); // colour 1 below colour 0: four colours
    ASSERT_TRUE(d.decoded);
    EXPECT_EQ(0xFFFF0000u, d.At(0, 2));
    EXPECT_EQ(0xFF0000FFu, d.At(1, 2));
    EXPECT_EQ(0xFFAA0055u, d.At(2, 2));
    EXPECT_EQ(0xFF5500AAu, d.At(3, 2));
    d = DecodeBlock(8, ColourPart(0x001F, 0xF800, rows)); // not below: three colours and transparent black
    ASSERT_TRUE(d.decoded);
    EXPECT_EQ(0xFF0000FFu, d.At(0, 0));
    EXPECT_EQ(0xFFFF0000u, d.At(1, 0));
    EXPECT_EQ(0xFF7F007Fu, d.At(2, 0));
    EXPECT_EQ(0x00000000u, d.At(3, 0));
}

TEST(GimReaderTest, DxtAlphaParts) {
    const std::array<uint8_t, 4> zero = {0, 0, 0, 0};
    Bytes dxt3 = ColourPart(0xFFFF, 0x0000, zero);
    for (int row = 0; row < 4; ++row)
        Put16(dxt3, 0xF950); // nibbles 0, 5, 9, 15 from the lowest
    Decoded d = DecodeBlock(9, dxt3);
    ASSERT_TRUE(d.decoded);
    EXPECT_EQ(0x00FFFFFFu, d.At(0, 3));
    EXPECT_EQ(0x55FFFFFFu, d.At(1, 3));
    EXPECT_EQ(0x99FFFFFFu, d.At(2, 3));
    EXPECT_EQ(0xFFFFFFFFu, d.At(3, 3));

    // DXT5: indices 0 to 7 for the first eight texels (3 bits each, lowest first), then alpha 0 and alpha 1.
    auto dxt5 = [&](uint8_t a0, uint8_t a1) {
        Bytes b = ColourPart(0xFFFF, 0x0000, zero);
        uint64_t bits = 0;
        for (uint64_t i = 0; i < 8; ++i)
            bits |= i << (3 * i);
        for (int i = 0; i < 6; ++i)
            b.push_back(uint8_t(bits >> (8 * i)));
        b.push_back(a0);
        b.push_back(a1);
        return DecodeBlock(10, b);
    };
    d = dxt5(20, 160); // alpha 1 not below alpha 0: six steps with 0 and 255
    ASSERT_TRUE(d.decoded);
    const uint32_t sixSteps[8] = {20, 160, 48, 76, 104, 132, 0, 255};
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(sixSteps[i], d.At(i % 4, i / 4) >> 24) << i;
    d = dxt5(160, 20); // eight steps
    ASSERT_TRUE(d.decoded);
    const uint32_t eightSteps[8] = {160, 20, 140, 120, 100, 80, 60, 40};
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(eightSteps[i], d.At(i % 4, i / 4) >> 24) << i;
}

TEST(GimReaderTest, DxtBlocksCutAtPartialEdges) {
    // 6 x 5 DXT1: 2 x 2 blocks, rows of blocks 16 bytes apart (row bytes 4, pitch alignment 4).
    GimImage image;
    image.format = 8;
    image.bpp = 4;
    image.width = 6;
    image.height = 5;
    image.pitchAlign = 4;
    const std::array<uint8_t, 4> zero = {0, 0, 0, 0};
    for (uint16_t colour : {0xF800, 0x07E0, 0x001F, 0xFFFF}) {
        const Bytes b = ColourPart(colour, 0, zero);
        image.pixels.insert(image.pixels.end(), b.begin(), b.end());
    }
    const Decoded d = Decode(GimFile(image));
    ASSERT_TRUE(d.decoded);
    EXPECT_EQ(0xFFFF0000u, d.At(3, 3));
    EXPECT_EQ(0xFF00FF00u, d.At(5, 0));
    EXPECT_EQ(0xFF0000FFu, d.At(0, 4));
    EXPECT_EQ(0xFFFFFFFFu, d.At(5, 4));
    EXPECT_EQ(d.At(5, 4), d.At(6, 4)) << "edge filling after the cut";
}

TEST(GimReaderTest, DamagedFilesFail) {
    GimImage good;
    good.width = 2;
    good.height = 2;
    good.pixels = Rgba8888(2, 2);
    const Bytes file = GimFile(good);
    ASSERT_TRUE(Decode(file).decoded);

    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        bool opens;
    };
    // Offsets into the file: root block at 16, the 0xFF block at 32 (20 bytes), the picture at 52, the image at
    // 68 with its data at 84.
    const Case cases[] = {
        {"wrong magic", [](Bytes& f) { f[0] = 'X'; }, false},
        {"shorter than 32 bytes", [](Bytes& f) { f.resize(31); }, false},
        {"root larger than the file", [](Bytes& f) { Set32(f, 20, uint32_t(f.size())); }, false},
        {"image block larger than the picture", [](Bytes& f) { Set32(f, 72, 100000); }, false},
        {"data offset past the child offset", [](Bytes& f) { Set32(f, 80, 0x1000); }, false},
        {"offset table past the data", [](Bytes& f) { Set32(f, 84 + 24, 0x1000); }, false},
        {"pixel offset past the data", [](Bytes& f) { Set32(f, 84 + 48, 0x1000); }, false},
        {"no frames", [](Bytes& f) { f[84 + 46] = 0; }, false},
        {"format 11", [](Bytes& f) { f[84 + 4] = 11; }, false},
        {"larger than any texture", [](Bytes& f) { f[84 + 9] = 0x80; }, false},
        {"pixels cut short", [](Bytes& f) { f[84 + 10] = 3; }, true},
        {"rows shorter than the format needs", [](Bytes& f) { f[84 + 12] = 8; }, true},
    };
    for (const Case& c : cases) {
        Bytes damaged = file;
        c.damage(damaged);
        const Decoded d = Decode(damaged);
        EXPECT_EQ(c.opens, d.opened) << c.name;
        EXPECT_FALSE(d.decoded) << c.name;
    }

    // Only the low byte of the format selects the decoder.
    Bytes high = file;
    high[84 + 5] = 0x01;
    EXPECT_TRUE(Decode(high).decoded);
}

TEST(GimReaderTest, SizeFieldsTheDataCannotFillAreRefusedBeforeAllocating) {
    // Swizzled images whose pitch and height alignments asked for 4 GB, 90 GB and 873 MB from under 200 bytes.
    for (const char* name :
         {"gim-swizzled-size-4gb.gim", "gim-swizzled-size-90gb.gim", "gim-swizzled-size-873mb.gim"}) {
        std::ifstream file(std::string(KARVEL_TEST_DIR "/../fuzz/corpus/image_gim/") + name, std::ios::binary);
        ASSERT_TRUE(file.good()) << name;
        const Bytes bytes(std::istreambuf_iterator<char>(file), {});
        EXPECT_FALSE(Decode(bytes).decoded) << name;
    }

    // A swizzled image aligned to one band of 8 rows decodes when its data holds the whole band, and is refused
    // when one byte of it is missing.
    GimImage image;
    image.order = 1;
    image.width = 4;
    image.height = 2;
    image.heightAlign = 8;
    image.pixels = Rgba8888(4, 8);
    const Decoded whole = Decode(GimFile(image));
    ASSERT_TRUE(whole.decoded);
    EXPECT_EQ(Colour(3, 1), whole.At(3, 1));
    image.pixels.pop_back();
    EXPECT_FALSE(Decode(GimFile(image)).decoded);
}
