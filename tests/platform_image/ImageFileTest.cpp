// Detection and decoding of PNG, BMP and TGA files built in memory, and clean failure on anything else.
#include "platform/image/ImageFile.h"
#include "platform/image/Jpeg.h"

#include "ImageTestUtil.h"

#include <gtest/gtest.h>
#include <png.h>

using namespace imgtest;

namespace {

// A PNG of another colour type than the library's own writer makes (palette or grey), written with libpng.
Bytes WritePng(uint32_t w, uint32_t h, int colourType, int depth, const std::vector<uint8_t>& rows,
               const std::vector<png_color>& palette = {}, const std::vector<png_byte>& trns = {}) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep d, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), d, d + n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, depth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!trns.empty())
        png_set_tRNS(png, info, trns.data(), int(trns.size()), nullptr);
    png_write_info(png, info);
    size_t rowBytes = rows.size() / h;
    for (uint32_t y = 0; y < h; ++y)
        png_write_row(png, rows.data() + y * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A bitmap with a 40-byte header (or 124 with masks when masks are given), bottom-up unless topDown.
Bytes WriteBmp(int32_t w, int32_t h, uint16_t bits, uint32_t compression, const std::vector<uint32_t>& palette,
               const Bytes& pixelData, const uint32_t* masks = nullptr) {
    Bytes b;
    uint32_t headerSize = masks ? 124 : 40;
    uint32_t offset = 14 + headerSize + uint32_t(palette.size()) * 4;
    Put8(b, 'B');
    Put8(b, 'M');
    Put32(b, offset + uint32_t(pixelData.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, headerSize);
    Put32(b, uint32_t(w));
    Put32(b, uint32_t(h));
    Put16(b, 1);
    Put16(b, bits);
    Put32(b, compression);
    Put32(b, uint32_t(pixelData.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, uint32_t(palette.size()));
    Put32(b, 0);
    if (masks) {
        for (int k = 0; k < 4; ++k)
            Put32(b, masks[k]);
        b.resize(14 + headerSize, 0);
    }
    for (uint32_t c : palette)
        Put32(b, c & 0xffffff);
    b.insert(b.end(), pixelData.begin(), pixelData.end());
    return b;
}

Bytes TgaHeader(uint8_t type, uint16_t w, uint16_t h, uint8_t bits, uint8_t descriptor, uint16_t mapLength = 0,
                uint8_t mapBits = 0) {
    Bytes b;
    Put8(b, 0);
    Put8(b, mapLength ? 1 : 0);
    Put8(b, type);
    Put16(b, 0);
    Put16(b, mapLength);
    Put8(b, mapBits);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, w);
    Put16(b, h);
    Put8(b, bits);
    Put8(b, descriptor);
    return b;
}

plat::DecodedImage MustDecode(const Bytes& data) {
    plat::DecodedImage image;
    std::string error;
    EXPECT_TRUE(plat::DecodeImage(data, image, &error)) << error;
    return image;
}

TEST(ImageFile, PngRoundTripKeepsEveryPixel) {
    auto px = Pattern(7, 5);
    Bytes png;
    ASSERT_TRUE(plat::EncodePng(px.data(), 7, 5, png));
    EXPECT_EQ(plat::DetectImageFile(png), plat::ImageFileType::Png);
    auto image = MustDecode(png);
    ASSERT_EQ(image.levels.size(), 1u);
    EXPECT_EQ(image.info.width, 7u);
    EXPECT_EQ(image.info.height, 5u);
    EXPECT_EQ(image.info.layout, plat::PixelLayout::A8R8G8B8);
    EXPECT_EQ(image.levels[0].pixels, px);
}

TEST(ImageFile, PngPaletteWithTransparencyAndSixteenBitGrey) {
    // 2x1 palette image: entry 0 half transparent red, entry 1 opaque blue.
    Bytes pal = WritePng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, {{255, 0, 0}, {0, 0, 255}}, {128});
    auto a = MustDecode(pal);
    EXPECT_EQ(a.info.layout, plat::PixelLayout::P8);
    EXPECT_EQ(a.levels[0].pixels, (std::vector<uint32_t>{0x80ff0000u, 0xff0000ffu}));

    // 16-bit grey keeps the high byte.
    Bytes grey = WritePng(2, 1, PNG_COLOR_TYPE_GRAY, 16, {0x12, 0x34, 0xfe, 0xdc});
    auto b = MustDecode(grey);
    EXPECT_EQ(b.levels[0].pixels, (std::vector<uint32_t>{0xff121212u, 0xfffefefeu}));
}

TEST(ImageFile, BitmapVariantsDecodeToTheSamePixels) {
    // 3x2 picture: top row red, green, blue; bottom row white, black, grey.
    const std::vector<uint32_t> expected = {0xffff0000u, 0xff00ff00u, 0xff0000ffu,
                                            0xffffffffu, 0xff000000u, 0xff808080u};
    // 24-bit, bottom-up, rows padded to 4 bytes.
    Bytes rows24 = {0xff, 0xff, 0xff, 0, 0, 0, 0x80, 0x80, 0x80, 0, 0, 0, 0, 0, 0xff, 0, 0xff, 0, 0xff, 0, 0, 0, 0, 0};
    // 8-bit palette, bottom-up.
    std::vector<uint32_t> palette = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff, 0x000000, 0x808080};
    Bytes rows8 = {3, 4, 5, 0, 0, 1, 2, 0};
    // 4-bit run-length coded: bottom row as an absolute run, top row as three runs of one.
    Bytes rle4 = {0, 3, 0x34, 0x50, 0, 0, 1, 0x00, 1, 0x10, 1, 0x20, 0, 1};
    // 32-bit, top-down, with an alpha mask in a large header: the alpha is kept.
    uint32_t masks[4] = {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000};
    Bytes rows32;
    for (uint32_t p : expected)
        Put32(rows32, p);

    struct Case {
        const char* name;
        Bytes file;
        plat::PixelLayout layout;
    } cases[] = {
        {"24-bit", WriteBmp(3, 2, 24, 0, {}, rows24), plat::PixelLayout::R8G8B8},
        {"8-bit palette", WriteBmp(3, 2, 8, 0, palette, rows8), plat::PixelLayout::P8},
        {"4-bit RLE", WriteBmp(3, 2, 4, 2, palette, rle4), plat::PixelLayout::P8},
        {"32-bit bit fields", WriteBmp(3, -2, 32, 3, {}, rows32, masks), plat::PixelLayout::A8R8G8B8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plat::DetectImageFile(c.file), plat::ImageFileType::Bmp);
        auto image = MustDecode(c.file);
        EXPECT_EQ(image.info.layout, c.layout);
        ASSERT_EQ(image.levels.size(), 1u);
        EXPECT_EQ(image.levels[0].pixels, expected);
    }
}

TEST(ImageFile, TargaVariantsDecodeToTheSamePixels) {
    // 2x2 picture: top row opaque red, half-transparent green; bottom row blue, transparent white.
    const std::vector<uint32_t> expected = {0xffff0000u, 0x8000ff00u, 0xff0000ffu, 0x00ffffffu};
    auto bgra = [](uint32_t p, Bytes& out) { Put32(out, p); };

    Bytes topDown = TgaHeader(2, 2, 2, 32, 0x28);
    for (uint32_t p : expected)
        bgra(p, topDown);

    Bytes bottomUp = TgaHeader(2, 2, 2, 32, 0x08);
    for (int i : {2, 3, 0, 1})
        bgra(expected[i], bottomUp);

    // Run-length coded, top-down: a run of one red, then a raw packet of three.
    Bytes rle = TgaHeader(10, 2, 2, 32, 0x28);
    Put8(rle, 0x80);
    bgra(expected[0], rle);
    Put8(rle, 0x02);
    for (int i : {1, 2, 3})
        bgra(expected[i], rle);

    // Colour-mapped with 32-bit entries, right-to-left top-down rows.
    Bytes mapped = TgaHeader(1, 2, 2, 8, 0x38, 4, 32);
    for (uint32_t p : expected)
        bgra(p, mapped);
    for (uint8_t i : {1, 0, 3, 2})
        Put8(mapped, i);

    for (const Bytes* file : {&topDown, &bottomUp, &rle, &mapped}) {
        SCOPED_TRACE(file - &topDown);
        EXPECT_EQ(plat::DetectImageFile(*file), plat::ImageFileType::Tga);
        auto image = MustDecode(*file);
        ASSERT_EQ(image.levels.size(), 1u);
        EXPECT_EQ(image.levels[0].pixels, expected);
    }

    // 24-bit grey-free true colour without alpha bits reads opaque; 8-bit grey spreads its level.
    Bytes rgb = TgaHeader(2, 1, 1, 24, 0x20);
    Put8(rgb, 0x30), Put8(rgb, 0x20), Put8(rgb, 0x10);
    EXPECT_EQ(MustDecode(rgb).levels[0].pixels, std::vector<uint32_t>{0xff102030u});
    Bytes grey = TgaHeader(3, 1, 1, 8, 0x20);
    Put8(grey, 0x55);
    EXPECT_EQ(MustDecode(grey).levels[0].pixels, std::vector<uint32_t>{0xff555555u});
}

TEST(ImageFile, UnknownDataIsNeverMistakenForAnImage) {
    Bytes pvr2(64, 0);
    Set32(pvr2, 0, 52); // a PVR v2 header length, with "PVR!" at 44
    std::memcpy(pvr2.data() + 44, "PVR!", 4);
    Bytes pvr3(64, 0);
    std::memcpy(pvr3.data(), "PVR\x03", 4);
    Bytes gim(64, 0);
    std::memcpy(gim.data(), "MIG.00.1PSP", 11);
    Bytes text(64, 'x');
    Bytes noise(256);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 97 + 13);
    Bytes badBmp = WriteBmp(3, 2, 7, 0, {}, Bytes(24, 0)); // 7 bits per pixel
    Bytes badDds(128, 0);
    std::memcpy(badDds.data(), "DDS ", 4); // header size field left 0
    Bytes tgaZeroWidth = TgaHeader(2, 0, 2, 32, 0x28);
    tgaZeroWidth.resize(64);
    Bytes tgaShort = TgaHeader(2, 4, 4, 32, 0x28); // pixel data missing
    Bytes empty;

    for (const Bytes* data : {&pvr2, &pvr3, &gim, &text, &noise, &badBmp, &badDds, &tgaZeroWidth, &tgaShort, &empty}) {
        EXPECT_FALSE(plat::DetectImageFile(*data).has_value());
        plat::DecodedImage image;
        std::string error;
        EXPECT_FALSE(plat::DecodeImage(*data, image, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(image.levels.empty());
        plat::ImageInfo info;
        EXPECT_FALSE(plat::ReadImageInfo(*data, info));
    }
}

TEST(ImageFile, TruncatedFilesFailWithoutReadingPastTheEnd) {
    auto px = Pattern(16, 16);
    Bytes png;
    ASSERT_TRUE(plat::EncodePng(px.data(), 16, 16, png));
    Bytes rows24(16 * 16 * 3, 0x40);
    Bytes bmp = WriteBmp(16, 16, 24, 0, {}, rows24);
    Bytes tga = TgaHeader(10, 16, 16, 24, 0x20);
    for (int i = 0; i < 16 * 16; i += 128) {
        Put8(tga, 0xff);
        Put8(tga, 1), Put8(tga, 2), Put8(tga, 3);
    }
    for (const Bytes* file : {&png, &bmp, &tga}) {
        plat::DecodedImage whole;
        ASSERT_TRUE(plat::DecodeImage(*file, whole));
        for (size_t cut : {file->size() - 1, file->size() / 2, size_t(20)}) {
            // A copy of exactly the cut length, so the sanitizer sees any read past it.
            Bytes part(file->begin(), file->begin() + cut);
            plat::DecodedImage image;
            EXPECT_FALSE(plat::DecodeImage(part, image)) << "cut at " << cut;
        }
    }
}

TEST(ImageFile, HeadersPromisingFarMoreThanTheDataHoldsAreRefusedBeforeAllocating) {
    auto px = Pattern(2, 2);
    Bytes png;
    ASSERT_TRUE(plat::EncodePng(px.data(), 2, 2, png));
    for (size_t i : {16u, 20u}) // IHDR width and height, big-endian: 12000 each
        png[i] = 0, png[i + 1] = 0, png[i + 2] = 0x2e, png[i + 3] = 0xe0;
    Bytes jpg;
    ASSERT_TRUE(plat::EncodeJpeg(px.data(), 2, 2, 90, jpg));
    for (size_t i = 2; i + 8 < jpg.size(); ++i)
        if (jpg[i] == 0xff && jpg[i + 1] == 0xc0) { // start of frame: height and width, big-endian
            jpg[i + 5] = 0x2e, jpg[i + 6] = 0xe0, jpg[i + 7] = 0x2e, jpg[i + 8] = 0xe0;
            break;
        }
    Bytes tga = TgaHeader(10, 12000, 12000, 32, 0x28);
    tga.insert(tga.end(), {0xff, 1, 2, 3, 4});
    for (const Bytes* file : {&png, &jpg, &tga}) {
        plat::DecodedImage image;
        std::string error;
        EXPECT_FALSE(plat::DecodeImage(*file, image, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ImageFile, BytesAfterTheImageAreIgnored) {
    // The alpha-image container hands over its first image followed by everything after it.
    auto px = Pattern(4, 3);
    Bytes png;
    ASSERT_TRUE(plat::EncodePng(px.data(), 4, 3, png));
    Bytes withTail = png;
    withTail.insert(withTail.end(), {1, 2, 3, 4, 0x89, 'P', 'N', 'G'});
    auto image = MustDecode(withTail);
    EXPECT_EQ(image.levels[0].pixels, px);
}

} // namespace
