// The JPEG decoder: header, colour as blue-green-red, grey, the 32-bit byte layouts of the JPEG textures.
#include "platform/image/Jpeg.h"
#include "platform/image/ImageFile.h"

#include "ImageTestUtil.h"

#include <gtest/gtest.h>

using namespace imgtest;

namespace {

// 16x8 in flat 8x8 blocks (left half orange, right half teal), which JPEG keeps almost exactly.
std::vector<uint32_t> Blocks() {
    std::vector<uint32_t> px(16 * 8);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            px[y * 16 + x] = x < 8 ? 0xffe08020u : 0xff20a0b0u;
    return px;
}

Bytes ColourJpeg() {
    auto px = Blocks();
    Bytes out;
    EXPECT_TRUE(plat::EncodeJpeg(px.data(), 16, 8, 100, out));
    return out;
}

Bytes GreyJpeg(uint8_t left, uint8_t right) {
    std::vector<uint8_t> grey(16 * 8);
    for (uint32_t i = 0; i < grey.size(); ++i)
        grey[i] = (i % 16) < 8 ? left : right;
    Bytes out;
    EXPECT_TRUE(plat::EncodeJpegGrey(grey.data(), 16, 8, 100, out));
    return out;
}

TEST(Jpeg, HeaderAndColourDecode) {
    Bytes jpg = ColourJpeg();
    plat::JpegHeader header;
    ASSERT_TRUE(plat::ReadJpegHeader(jpg, header));
    EXPECT_EQ(header.width, 16u);
    EXPECT_EQ(header.height, 8u);
    EXPECT_EQ(header.components, 3);

    // Blue, green, red bytes with a padded pitch; the padding is not written.
    const size_t pitch = 16 * 3 + 5;
    Bytes bgr(pitch * 8, 0xee);
    ASSERT_TRUE(plat::DecodeJpegBgr(jpg, bgr.data(), pitch, 16, 8));
    EXPECT_NEAR(bgr[0], 0x20, 3);
    EXPECT_NEAR(bgr[1], 0x80, 3);
    EXPECT_NEAR(bgr[2], 0xe0, 3);
    EXPECT_NEAR(bgr[7 * pitch + 15 * 3 + 0], 0xb0, 3);
    EXPECT_EQ(bgr[pitch - 1], 0xee);

    // Through the general decoder: opaque 32-bit pixels.
    plat::DecodedImage image;
    ASSERT_TRUE(plat::DecodeImage(jpg, image));
    EXPECT_EQ(image.info.fileType, plat::ImageFileType::Jpg);
    EXPECT_EQ(image.info.layout, plat::PixelLayout::X8R8G8B8);
    // Away from the edge between the halves, where chroma subsampling mixes the two colours.
    const auto& got = image.levels[0].pixels;
    for (uint32_t at : {0u, 3u + 4 * 16, 12u + 2 * 16, 15u + 7 * 16})
        EXPECT_LE(MaxChannelError({got[at]}, {Blocks()[at]}), 3) << at;
    EXPECT_EQ(got[0] >> 24, 0xffu);
}

TEST(Jpeg, ColourAndAlphaPartsFillTheirBytesOnly) {
    // The jimg layout: colour in bytes 0 to 2, the grey image's level in byte 3.
    std::vector<uint32_t> px(16 * 8, 0x11000000u);
    auto* bytes = reinterpret_cast<uint8_t*>(px.data());
    ASSERT_TRUE(plat::DecodeJpegIntoColourBytes(ColourJpeg(), bytes, 16 * 4, 16, 8));
    EXPECT_EQ(px[0] >> 24, 0x11u); // alpha untouched
    EXPECT_LE(MaxChannelError({px[0] | 0xff000000u}, {0xffe08020u}), 3);

    ASSERT_TRUE(plat::DecodeJpegIntoAlphaByte(GreyJpeg(40, 200), bytes, 16 * 4, 16, 8));
    EXPECT_NEAR(int(px[0] >> 24), 40, 2);
    EXPECT_NEAR(int(px[15] >> 24), 200, 2);
    EXPECT_LE(MaxChannelError({px[15] | 0xff000000u}, {0xff20a0b0u}), 3); // colour untouched

    // A colour JPEG as the alpha part gives its luminance.
    std::vector<uint8_t> grey(16 * 8);
    ASSERT_TRUE(plat::DecodeJpegGrey(ColourJpeg(), grey.data(), 16, 16, 8));
    EXPECT_NEAR(int(grey[0]), (0xe0 * 299 + 0x80 * 587 + 0x20 * 114) / 1000, 3);
}

TEST(Jpeg, BrokenPartsWriteNothing) {
    std::vector<uint32_t> px(16 * 8, 0x11223344u);
    auto* bytes = reinterpret_cast<uint8_t*>(px.data());
    Bytes notJpeg(100, 0x42);
    Bytes cut = ColourJpeg();
    cut.resize(40); // ends inside the tables
    for (const Bytes* data : {&notJpeg, &cut}) {
        EXPECT_FALSE(plat::DecodeJpegIntoColourBytes(*data, bytes, 16 * 4, 16, 8));
        EXPECT_FALSE(plat::DecodeJpegIntoAlphaByte(*data, bytes, 16 * 4, 16, 8));
        plat::JpegHeader header;
        EXPECT_FALSE(plat::ReadJpegHeader(*data, header));
    }
    EXPECT_EQ(px, std::vector<uint32_t>(16 * 8, 0x11223344u));
    // Four components are asked for explicitly; a colour JPEG has three.
    Bytes four(16 * 8 * 4);
    EXPECT_FALSE(plat::DecodeJpegFourComponents(ColourJpeg(), four.data(), 64, 16, 8));
}

TEST(Jpeg, DestinationSmallerThanTheImageIsNotOverrun) {
    Bytes jpg = ColourJpeg();
    Bytes small(4 * 3 * 2); // 4x2 pixels only
    EXPECT_TRUE(plat::DecodeJpegBgr(jpg, small.data(), 4 * 3, 4, 2));
    EXPECT_NEAR(small[2], 0xe0, 3);
}

} // namespace
