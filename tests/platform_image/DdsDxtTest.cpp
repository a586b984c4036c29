// DDS reading and writing, DXT block compression, and conversion between pixel layouts.
#include "platform/image/Dds.h"
#include "platform/image/Dxt.h"
#include "platform/image/ImageFile.h"
#include "platform/image/PixelLayout.h"

#include "ImageTestUtil.h"

#include <gtest/gtest.h>

using namespace imgtest;

namespace {

// Packs ARGB pixels into the layout with tight rows of RowBytes each, in a buffer sized by
// LevelBytes; if packing fails, the test fails but the buffer is still returned.
std::vector<uint8_t> Packed(plat::PixelLayout layout, const std::vector<uint32_t>& px, uint32_t w, uint32_t h) {
    std::vector<uint8_t> out(plat::LevelBytes(layout, w, h));
    EXPECT_TRUE(plat::PackPixels(layout, px.data(), w, h, out.data(), plat::RowBytes(layout, w)));
    return out;
}

TEST(Dds, UncompressedLevelsRoundTripExactly) {
    // 8x4 with its mip chain 4x2, 2x1, 1x1.
    std::vector<std::vector<uint32_t>> pixels;
    std::vector<std::vector<uint8_t>> levels;
    // The max clamp matters at the last step: h is already 1 at 2x1, and halving it without the
    // clamp would give 0 for the 1x1 level.
    for (uint32_t w = 8, h = 4, i = 0; i < 4; ++i, w = std::max(1u, w / 2), h = std::max(1u, h / 2)) {
        pixels.push_back(Pattern(w, h));
        levels.push_back(Packed(plat::PixelLayout::A8R8G8B8, pixels.back(), w, h));
    }
    Bytes dds;
    ASSERT_TRUE(plat::EncodeDds(plat::PixelLayout::A8R8G8B8, 8, 4, levels, dds));
    EXPECT_EQ(plat::DetectImageFile(dds), plat::ImageFileType::Dds);

    plat::ImageInfo info;
    ASSERT_TRUE(plat::ReadImageInfo(dds, info));
    EXPECT_EQ(info.mipLevels, 4u);
    EXPECT_EQ(info.layout, plat::PixelLayout::A8R8G8B8);

    plat::DecodedImage image;
    ASSERT_TRUE(plat::DecodeImage(dds, image));
    ASSERT_EQ(image.levels.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(image.levels[i].pixels, pixels[i]) << "level " << i;

    // Shortened by one byte, the last level no longer fits.
    dds.pop_back();
    EXPECT_FALSE(plat::DecodeImage(dds, image));
}

// Each layout is compared with its own unpacked bytes rather than with the pattern, because narrow
// layouts drop low bits; packing those widened pixels again must give back the raw bytes, so
// widening loses nothing more.
TEST(Dds, EveryWritableLayoutReadsBackAsItsWidenedPixels) {
    const plat::PixelLayout layouts[] = {plat::PixelLayout::X8R8G8B8, plat::PixelLayout::R8G8B8,
                                         plat::PixelLayout::R5G6B5,   plat::PixelLayout::X1R5G5B5,
                                         plat::PixelLayout::A1R5G5B5, plat::PixelLayout::A4R4G4B4,
                                         plat::PixelLayout::L8,       plat::PixelLayout::A8L8};
    auto px = Pattern(5, 3);
    for (plat::PixelLayout layout : layouts) {
        SCOPED_TRACE(int(layout));
        auto raw = Packed(layout, px, 5, 3);
        std::vector<uint32_t> expected(px.size());
        ASSERT_TRUE(plat::UnpackPixels(layout, raw.data(), plat::RowBytes(layout, 5), 5, 3, expected.data()));
        Bytes dds;
        ASSERT_TRUE(plat::EncodeDds(layout, 5, 3, {raw}, dds));
        plat::DecodedImage image;
        ASSERT_TRUE(plat::DecodeImage(dds, image));
        EXPECT_EQ(image.info.layout, layout);
        EXPECT_EQ(image.levels[0].pixels, expected);
        // Packing the widened pixels again gives the stored bytes back.
        EXPECT_EQ(Packed(layout, expected, 5, 3), raw);
    }
}

TEST(Dds, LayoutConversionKeepsTopBitsAndRepeatsThem) {
    // Channels are a 0x8c, r 0x4a, g 0x2f, b 0x11. In R5G6B5, green keeps its top six bits 001011,
    // and widening repeats its top two bits below them: 00101100 = 0x2c. In A1R5G5B5 the top five
    // bits 00101 widen to 00101001 = 0x29.
    const uint32_t px = 0x8c4a2f11u;
    struct Case {
        plat::PixelLayout layout;
        uint32_t back;
    } cases[] = {
        {plat::PixelLayout::R5G6B5, 0xff4a2c10u},   // r 01001, g 001011, b 00010
        {plat::PixelLayout::A4R4G4B4, 0x88442211u}, // top nibbles
        {plat::PixelLayout::A1R5G5B5, 0xff4a2910u}, // alpha bit set from 0x8c
        {plat::PixelLayout::X8R8G8B8, 0xff4a2f11u}, // alpha dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.layout));
        // Four bytes hold one pixel of the widest layout here, so a pitch of 4 fits every case.
        std::vector<uint8_t> raw(4);
        uint32_t out = 0;
        ASSERT_TRUE(plat::PackPixels(c.layout, &px, 1, 1, raw.data(), 4));
        ASSERT_TRUE(plat::UnpackPixels(c.layout, raw.data(), 4, 1, 1, &out));
        EXPECT_EQ(out, c.back);
    }
}

TEST(Dxt, CompressedFilesKeepTheirBlocksAndDecodeWithinDxtError) {
    // A 10x6 picture (not a multiple of 4) whose colours lie on one line, as DXT endpoints can show, with two alpha
    // levels.
    std::vector<uint32_t> px(10 * 6);
    // Red ((x+y)*12, up to 168) and green ((x+y)*6+40, up to 124) both rise with x+y while blue
    // stays 0x40; alpha is 0xff in rows 0 to 2 and 0x88 in rows 3 to 5.
    for (uint32_t y = 0; y < 6; ++y)
        for (uint32_t x = 0; x < 10; ++x)
            px[y * 10 + x] =
                (uint32_t(y < 3 ? 0xff : 0x88) << 24) | (((x + y) * 12) << 16) | (((x + y) * 6 + 40) << 8) | 0x40;
    struct Case {
        plat::PixelLayout layout;
        plat::DxtKind kind;
        size_t blockBytes;
        int alphaError;
    } cases[] = {{plat::PixelLayout::Dxt1, plat::DxtKind::Dxt1, 8, 256},
                 {plat::PixelLayout::Dxt3, plat::DxtKind::Dxt3, 16, 8},
                 {plat::PixelLayout::Dxt5, plat::DxtKind::Dxt5, 16, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.layout));
        std::vector<uint8_t> blocks;
        plat::CompressDxt(c.kind, px.data(), 10, 6, blocks);
        // A 10x6 image rounds up to 3x2 blocks of 4x4, so there are six blocks of 8 or 16 bytes
        // each.
        EXPECT_EQ(blocks.size(), size_t(3 * 2) * c.blockBytes);
        std::vector<uint32_t> back(px.size());
        plat::DecompressDxt(c.kind, blocks.data(), 10, 6, back.data());
        EXPECT_LE(MaxChannelError(px, back, false), 12);
        // Alpha is checked only for Dxt3 and Dxt5, so the Dxt1 bound of 256 is never used.
        if (c.layout != plat::PixelLayout::Dxt1) {
            int alpha = 0;
            for (size_t i = 0; i < px.size(); ++i)
                alpha = std::max(alpha, std::abs(int(px[i] >> 24) - int(back[i] >> 24)));
            EXPECT_LE(alpha, c.alphaError);
        }

        Bytes dds;
        ASSERT_TRUE(plat::EncodeDds(c.layout, 10, 6, {blocks}, dds));
        plat::DecodedImage image;
        ASSERT_TRUE(plat::DecodeImage(dds, image));
        EXPECT_EQ(image.info.layout, c.layout);
        // The file must keep the compressed blocks byte for byte and decode them to the same
        // pixels as DecompressDxt.
        EXPECT_EQ(image.levels[0].blocks, blocks);
        EXPECT_EQ(image.levels[0].pixels, back);
    }
}

// One pixel with zero alpha sits in an otherwise opaque 4x4 block; DXT1's one-bit alpha must keep
// it transparent and the rest opaque.
TEST(Dxt, DxtOneKeepsTransparentPixelsTransparent) {
    std::vector<uint32_t> px(16, 0xff3060c0u);
    px[5] = 0x00000000u;
    std::vector<uint8_t> blocks;
    plat::CompressDxt(plat::DxtKind::Dxt1, px.data(), 4, 4, blocks);
    std::vector<uint32_t> back(16);
    plat::DecompressDxt(plat::DxtKind::Dxt1, blocks.data(), 4, 4, back.data());
    EXPECT_EQ(back[5] >> 24, 0u);
    EXPECT_EQ(back[0] >> 24, 0xffu);
}

TEST(Dds, DamagedHeadersAreRejected) {
    // One 4x4 A8R8G8B8 level: 64 bytes, all 0x7f.
    std::vector<uint8_t> level(4 * 4 * 4, 0x7f);
    Bytes good;
    ASSERT_TRUE(plat::EncodeDds(plat::PixelLayout::A8R8G8B8, 4, 4, {level}, good));
    // Each case writes one or two header fields (file offsets; 0 means no second write).
    struct Case {
        const char* name;
        size_t offset;
        uint32_t value;
        size_t offset2;
        uint32_t value2;
    } cases[] = {
        {"zero width", 16, 0, 0, 0},
        {"huge height", 12, 0x7fffffff, 0, 0},
        {"mip count beyond the size", 28, 9, 8, 0x20000 | 0x1007},
        {"unknown four-cc", 84, 0x31545944, 80, 0x4},
        {"cube map", 112, 0x200, 0, 0},
        {"odd bit count", 88, 12, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bad = good;
        // Offsets follow the DDS layout after the 4-byte magic: 8 flags, 12 height, 16 width, 28
        // mip count, 80 pixel-format flags, 84 four-cc, 88 bit count, 112 caps2. For example, nine
        // mips on a 4x4 image, which has room for only three levels, are refused once the flags
        // say the count is present.
        Set32(bad, c.offset, c.value);
        if (c.offset2)
            Set32(bad, c.offset2, c.value2);
        plat::DecodedImage image;
        EXPECT_FALSE(plat::DecodeImage(bad, image));
    }
}

} // namespace
