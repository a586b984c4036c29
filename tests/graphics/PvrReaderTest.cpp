// The PVR reader and PVRTC decompression, on headers and blocks built byte by byte.
#include "TextureTestUtil.h"
#include "graphics/image/PvrtcDecompress.h"
#include "graphics/image/cPvrImage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using namespace textest;

// A PVRTC block: modulation word, then colour word.
void PutBlock(Bytes& b, uint32_t modulation, uint32_t colour) {
    Put32(b, modulation);
    Put32(b, colour);
}

// Opaque colour A (red and green 5 bits, blue 4 bits) in the low half of a colour word.
constexpr uint32_t OpaqueA(uint32_t r5, uint32_t g5, uint32_t b4) {
    return 0x8000u | r5 << 10 | g5 << 5 | b4 << 1;
}
// Opaque colour B (5 bits each) in the high half.
constexpr uint32_t OpaqueB(uint32_t r5, uint32_t g5, uint32_t b5) {
    return (0x8000u | r5 << 10 | g5 << 5 | b5) << 16;
}

struct Rgba {
    int r, g, b, a;
};

Rgba At(const Bytes& image, uint32_t width, uint32_t x, uint32_t y) {
    const uint8_t* p = image.data() + (size_t(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void ExpectRgba(const Rgba& expected, const Rgba& actual, const std::string& where) {
    EXPECT_EQ(expected.r, actual.r) << where;
    EXPECT_EQ(expected.g, actual.g) << where;
    EXPECT_EQ(expected.b, actual.b) << where;
    EXPECT_EQ(expected.a, actual.a) << where;
}

Bytes Decompress(const Bytes& blocks, bool twoBit, uint32_t width, uint32_t height) {
    Bytes out(size_t(width) * height * 4, 0xCD);
    EXPECT_TRUE(DecompressPvrtc(blocks, twoBit, width, height, true, out.data()));
    return out;
}

// Red A and blue B, both opaque.
constexpr uint32_t kRedBlue = OpaqueA(31, 0, 0) | OpaqueB(0, 0, 31);

} // namespace

TEST(PvrtcTest, FourBitModulationMixesColoursAAndB) {
    // Every texel's value is its column within the block: 0, 1, 2, 3 give 0, 3, 5 and 8 eighths of B.
    Bytes blocks;
    for (int i = 0; i < 4; ++i)
        PutBlock(blocks, 0xE4E4E4E4u, kRedBlue);
    const Bytes image = Decompress(blocks, false, 8, 8);
    ASSERT_EQ(256u, image.size());
    const std::array<Rgba, 4> expected = {{{255, 0, 0, 255}, {159, 0, 95, 255}, {95, 0, 159, 255}, {0, 0, 255, 255}}};
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            ExpectRgba(expected[x % 4], At(image, 8, x, y), "texel " + std::to_string(x) + "," + std::to_string(y));
}

TEST(PvrtcTest, ColoursAreInterpolatedBetweenBlockCentresAndWrap) {
    // Block (0,0) red, the other three black; the blocks are stored in Morton order (y in the low bit).
    Bytes blocks;
    PutBlock(blocks, 0, OpaqueA(31, 0, 0) | OpaqueB(31, 0, 0)); // block (0,0)
    PutBlock(blocks, 0, OpaqueA(0, 0, 0) | OpaqueB(0, 0, 0));   // block (0,1)
    PutBlock(blocks, 0, OpaqueA(0, 0, 0) | OpaqueB(0, 0, 0));   // block (1,0)
    PutBlock(blocks, 0, OpaqueA(0, 0, 0) | OpaqueB(0, 0, 0));   // block (1,1)
    const Bytes image = Decompress(blocks, false, 8, 8);
    EXPECT_EQ(255, At(image, 8, 2, 2).r) << "the centre of the red block";
    EXPECT_EQ(0, At(image, 8, 6, 6).r) << "the centre of a black block";
    EXPECT_EQ(127, At(image, 8, 4, 2).r) << "halfway to the right neighbour";
    EXPECT_EQ(127, At(image, 8, 0, 2).r) << "halfway to the left neighbour, across the wrapped edge";
    EXPECT_EQ(143, At(image, 8, 3, 3).r) << "nine sixteenths red";
    EXPECT_EQ(255, At(image, 8, 3, 3).a);
}

TEST(PvrtcTest, TranslucentColoursWidenTheirChannels) {
    // A: alpha 7 of 3 bits, red 15, green 0, blue 7 of 3 bits. B: alpha 0, red 0, green 8, blue 1 of 4 bits.
    const uint32_t colourA = 7u << 12 | 0xFu << 8 | 0u << 4 | 7u << 1;
    const uint32_t colourB = (0u << 12 | 0u << 8 | 8u << 4 | 1u) << 16;
    Bytes blocks;
    for (int i = 0; i < 4; ++i)
        PutBlock(blocks, 0xFF00FF00u, colourA | colourB); // rows 0 and 2: A; rows 1 and 3: B
    const Bytes image = Decompress(blocks, false, 8, 8);
    ExpectRgba({255, 0, 255, 238}, At(image, 8, 5, 0), "colour A");
    ExpectRgba({0, 140, 16, 0}, At(image, 8, 5, 1), "colour B");
}

TEST(PvrtcTest, PunchThroughModeMakesValueTwoTransparent) {
    // Mode bit set: values 1 and 2 both give half of B; 2 also clears alpha.
    Bytes blocks;
    for (int i = 0; i < 4; ++i)
        PutBlock(blocks, 0xE4E4E4E4u, kRedBlue | 1u);
    const Bytes image = Decompress(blocks, false, 8, 8);
    ExpectRgba({255, 0, 0, 255}, At(image, 8, 0, 0), "value 0");
    ExpectRgba({127, 0, 127, 255}, At(image, 8, 1, 0), "value 1");
    ExpectRgba({127, 0, 127, 0}, At(image, 8, 2, 0), "value 2");
    ExpectRgba({0, 0, 255, 255}, At(image, 8, 3, 0), "value 3");
}

TEST(PvrtcTest, TwoBitModes) {
    const Rgba red = {255, 0, 0, 255};
    const Rgba blue = {0, 0, 255, 255};
    struct Case {
        const char* name;
        uint32_t modulation;
        uint32_t modeBit;
        Rgba (*expected)(uint32_t x, uint32_t y, Rgba a, Rgba b);
    };
    const Case cases[] = {
        // One bit per texel: the left half of each 8 x 4 block is B.
        {"direct", 0x0F0F0F0Fu, 0, [](uint32_t x, uint32_t, Rgba a, Rgba b) { return x % 8 < 4 ? b : a; }},
        // Stored texels: rows 0 and 2 full, rows 1 and 3 zero. Horizontal interpolation keeps each row's value.
        {"horizontal", 0x00EF00FFu, 1, [](uint32_t, uint32_t y, Rgba a, Rgba b) { return y % 2 == 0 ? b : a; }},
        // Vertical interpolation fills the gaps of row 1 from rows 0 and 2, those of row 0 from rows 3 and 1.
        {"vertical", 0x00FF00FFu, 1, [](uint32_t x, uint32_t, Rgba a, Rgba b) { return x % 2 == 0 ? b : a; }},
    };
    for (const Case& c : cases) {
        Bytes blocks;
        for (int i = 0; i < 4; ++i)
            PutBlock(blocks, c.modulation, kRedBlue | c.modeBit);
        const Bytes image = Decompress(blocks, true, 16, 8);
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 16; ++x)
                ExpectRgba(c.expected(x, y, red, blue), At(image, 16, x, y),
                           std::string(c.name) + " texel " + std::to_string(x) + "," + std::to_string(y));
    }
}

TEST(PvrtcTest, RefusesShortDataAndSizesThatAreNoPowerOfTwo) {
    EXPECT_EQ(32u, PvrtcDataSize(false, 4, 4)) << "at least 2 x 2 blocks";
    EXPECT_EQ(32u, PvrtcDataSize(true, 8, 8));
    EXPECT_EQ(0u, PvrtcDataSize(false, 12, 8));
    Bytes out(64 * 4);
    Bytes blocks(31);
    EXPECT_FALSE(DecompressPvrtc(blocks, false, 8, 8, true, out.data()));
    blocks.resize(64);
    EXPECT_FALSE(DecompressPvrtc(blocks, false, 12, 4, true, out.data()));
}

namespace {

struct PvrRead {
    Bytes file;
    cPvrImage image;
    bool ok = false;
};

void Read(PvrRead& read, const Bytes& file) {
    read.file = file;
    read.image.data = read.file;
    read.ok = ReadPvrImage(read.image);
}

} // namespace

TEST(PvrReaderTest, PlainPixelsAreHandedOverInPlace) {
    PvrRead read;
    Read(read, PvrFile(44, 2, 1, 18, {1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(2, read.image.engineFormat);
    EXPECT_EQ(2u, read.image.width);
    EXPECT_EQ(1u, read.image.height);
    EXPECT_FALSE(read.image.owned);
    EXPECT_FALSE(read.image.redFirst);
    EXPECT_EQ(read.file.data() + 44, read.image.pixels) << "the data right after the header";
}

TEST(PvrReaderTest, FiftyTwoByteHeaderWithoutSurfaceCountIsOneSurface) {
    PvrRead read;
    Read(read, PvrFile(52, 1, 1, 18, {1, 2, 3, 4}, 0));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.file.data() + 52, read.image.pixels);
}

TEST(PvrReaderTest, PvrtcIsDecompressedIntoOwnedRedFirstPixels) {
    Bytes blocks;
    for (int i = 0; i < 4; ++i)
        PutBlock(blocks, 0, kRedBlue);
    PvrRead read;
    Read(read, PvrFile(52, 8, 8, 25 | 0x200, blocks));
    ASSERT_TRUE(read.ok);
    EXPECT_TRUE(read.image.owned);
    EXPECT_TRUE(read.image.redFirst);
    EXPECT_EQ(2, read.image.engineFormat);
    ASSERT_EQ(256u, read.image.ownedPixels.size());
    EXPECT_EQ(read.image.ownedPixels.data(), read.image.pixels);
    EXPECT_EQ(255, read.image.pixels[0]);
    EXPECT_EQ(0, read.image.pixels[2]);
}

TEST(PvrReaderTest, RefusesWhatItCannotRead) {
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"header size 48", PvrFile(48, 1, 1, 18, {1, 2, 3, 4})},
        {"cube map", PvrFile(44, 1, 1, 18 | 0x1000, {1, 2, 3, 4})},
        {"twiddled plain pixels", PvrFile(44, 1, 1, 18 | 0x200, {1, 2, 3, 4})},
        {"pixel type 20", PvrFile(44, 1, 1, 20, {1, 2, 3, 4})},
        {"pixel data cut short", PvrFile(44, 2, 2, 18, {1, 2, 3, 4})},
        {"PVRTC data cut short", PvrFile(44, 8, 8, 25, Bytes(24))},
        {"PVRTC of no power-of-two size", PvrFile(44, 12, 8, 25, Bytes(96))},
        {"zero width", PvrFile(44, 0, 1, 18, {})},
        {"header cut short", Bytes(30, 0)},
    };
    for (const Case& c : cases) {
        PvrRead read;
        Read(read, c.file);
        EXPECT_FALSE(read.ok) << c.name;
    }
}

TEST(PvrReaderTest, PixelsAreConvertedFromTheFileChannelOrder) {
    struct Case {
        uint32_t type;
        Bytes pixel;    // as the file stores it
        Bytes expected; // as the Direct3D format stores it
    };
    const Case cases[] = {
        {16, {0x34, 0x12}, {0x23, 0x41}},                         // RGBA 4444 -> A4R4G4B4
        {17, {0x03, 0xF8}, {0x01, 0xFC}},                         // RGBA 5551 -> A1R5G5B5
        {17, {0x02, 0xF8}, {0x01, 0x7C}},                         // the alpha bit clear
        {18, {0x10, 0x20, 0x30, 0x40}, {0x30, 0x20, 0x10, 0x40}}, // RGBA bytes -> A8R8G8B8
        {19, {0x1F, 0xF8}, {0x1F, 0xF8}},                         // RGB 565 is the same
        {21, {0x10, 0x20, 0x30}, {0x30, 0x20, 0x10}},             // RGB bytes -> R8G8B8
    };
    for (const Case& c : cases) {
        PvrRead read;
        Read(read, PvrFile(44, 1, 1, c.type, c.pixel));
        ASSERT_TRUE(read.ok) << c.type;
        Bytes out(c.expected.size() + 1, 0xAB);
        ASSERT_TRUE(CopyPvrPixels(read.image, out.data(), c.expected.size()));
        EXPECT_EQ(c.expected, Bytes(out.begin(), out.end() - 1)) << "type " << c.type;
        EXPECT_EQ(0xAB, out.back()) << "nothing past the pixel";
    }
}

TEST(PvrReaderTest, CopyKeepsTheTexturePitch) {
    PvrRead read;
    Read(read, PvrFile(44, 1, 2, 18, {1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_TRUE(read.ok);
    Bytes out(16, 0);
    ASSERT_TRUE(CopyPvrPixels(read.image, out.data(), 8));
    EXPECT_EQ((Bytes{3, 2, 1, 4, 0, 0, 0, 0, 7, 6, 5, 8, 0, 0, 0, 0}), out);
}
