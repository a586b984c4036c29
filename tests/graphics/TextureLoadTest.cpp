// The texture loaders on the software device: image files through D3DX, the PVR and GIM fallbacks, "aimg" in both
// alpha-image formats, "jimg" and JPEG files.
#include "GraphicsFixture.h"
#include "TextureTestUtil.h"
#include "framework/cMemoryStream.h"
#include "graphics/directx/cDirectXTexture.h"

namespace gfxtest {
namespace {

using namespace textest;

// The fixture creates the device through GraphicsTest. It also sets the alpha-image format to
// A8R8G8B8 before and after each test, because that format is static state and several tests
// switch it to DXT3.
class TextureLoadTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        Create();
        cDirectXTexture::SetAlphaImageFormat(cDirectXTexture::kFormatA8R8G8B8);
    }
    void TearDown() override {
        cDirectXTexture::SetAlphaImageFormat(cDirectXTexture::kFormatA8R8G8B8);
        GraphicsTest::TearDown();
    }

    // A memory stream holding the bytes, positioned after a prefix of others.
    static void Fill(cMemoryStream& stream, const Bytes& bytes, uint32_t prefix = 0) {
        // The prefix bytes are written first, and the stream is then positioned just past them. A
        // loader that read from offset 0 would meet the filler and fail.
        const Bytes skipped(prefix, 0x77);
        stream.Write(skipped.data(), prefix);
        stream.Write(bytes.data(), uint32_t(bytes.size()));
        stream.Seek(int32_t(prefix), cStream::kSeekBegin);
    }

    // Reads mip level 0 of the device texture. A failed read becomes a test failure, and the image
    // is returned as it stands.
    static plat::Image Pixels(const cDirectXTexture& texture) {
        plat::Image image;
        EXPECT_TRUE(plat::ReadTexture(texture.GetTexture(), 0, image));
        return image;
    }

    // The result of LoadFromMemory is ignored, so tests can inspect the texture object left behind
    // after a failure. Loads use the managed flag.
    std::unique_ptr<cDirectXTexture> LoadFile(const Bytes& file, int32_t format = 0) {
        cMemoryStream stream;
        Fill(stream, file);
        auto texture = std::make_unique<cDirectXTexture>();
        texture->LoadFromMemory(stream, format, true);
        return texture;
    }

    static std::unique_ptr<cDirectXTexture> LoadAimg(const Bytes& file) {
        cMemoryStream stream;
        Fill(stream, file);
        return cDirectXTexture::LoadAlphaImage(stream);
    }
};

// The 9-byte prefix checks that loading starts at the stream position. A 300 x 200 image keeps its
// exact size, so both scales are 1.
TEST_F(TextureLoadTest, ImageFileKeepsItsSizeFromTheStreamPosition) {
    std::vector<uint32_t> argb(300 * 200);
    for (uint32_t y = 0; y < 200; ++y)
        for (uint32_t x = 0; x < 300; ++x)
            argb[y * 300 + x] = Colour(x, y);
    cMemoryStream stream;
    Fill(stream, Png(argb, 300, 200), 9);
    cDirectXTexture texture;
    ASSERT_TRUE(texture.LoadFromMemory(stream, 0, true));
    EXPECT_EQ(300, texture.GetWidth());
    EXPECT_EQ(200, texture.GetHeight());
    EXPECT_EQ(300, texture.GetImageWidth());
    EXPECT_EQ(1.0f, texture.GetScaleU());
    EXPECT_EQ(1.0f, texture.GetScaleV());
    EXPECT_EQ(cDirectXTexture::kFormatA8R8G8B8, texture.GetEngineFormat());
    EXPECT_EQ(D3DPOOL_MANAGED, texture.GetPool());
    const plat::Image image = Pixels(texture);
    EXPECT_EQ(Colour(0, 0), image.At(0, 0));
    EXPECT_EQ(Colour(299, 199), image.At(299, 199));

    // Without the managed flag the texture goes to system memory; an explicit format is kept.
    cMemoryStream again;
    Fill(again, FlatPng(0xFF336699, 8, 4));
    // The same texture object is reloaded. It now lives in system memory and keeps the R5G6B5
    // format it was given, not the alpha-image format.
    ASSERT_TRUE(texture.LoadFromMemory(again, cDirectXTexture::kFormatR5G6B5, false));
    EXPECT_EQ(D3DPOOL_SYSTEMMEM, texture.GetPool());
    EXPECT_EQ(cDirectXTexture::kFormatR5G6B5, texture.GetEngineFormat());
}

// 200 bytes that no reader accepts leave no device texture and an image width of 0. The failure
// code is checked in the log.
TEST_F(TextureLoadTest, DataNoReaderKnowsLeavesAnEmptyTextureAndALogLine) {
    auto texture = LoadFile(Bytes(200, 0x42));
    EXPECT_EQ(nullptr, texture->GetTexture());
    EXPECT_EQ(0, texture->GetImageWidth());
    EXPECT_TRUE(Logged("Loading image failed: 88760b59"));
}

// With DXT3 the alpha keeps four bits. 0x80 keeps its upper nibble 8, which reads back as 0x88.
TEST_F(TextureLoadTest, LowQualityFormatCompressesImagesToDxt3) {
    cDirectXTexture::SetAlphaImageFormat(cDirectXTexture::kFormatDXT3);
    auto texture = LoadFile(FlatPng(0x80FF0000, 8, 8));
    ASSERT_NE(nullptr, texture->GetTexture());
    EXPECT_EQ(cDirectXTexture::kFormatDXT3, texture->GetEngineFormat());
    EXPECT_EQ(D3DFMT_DXT3, texture->GetDesc().Format);
    EXPECT_EQ(0x88FF0000u, Pixels(*texture).At(3, 3)) << "DXT3 keeps four bits of alpha";
}

TEST_F(TextureLoadTest, AimgMergesTheAlphaImageGreyLevel) {
    // Colour 4 x 2; alpha image 4 x 2 with one pixel (30, 60, 91), whose mean is 60.
    std::vector<uint32_t> alpha(8, 0xFFFFFFFF);
    // Pixel index 5 is row 1, column 1 of a 4-wide image (5 = 1 * 4 + 1), hence At(1, 1). Its
    // channels are 0x1E, 0x3C, 0x5B: (30 + 60 + 91) / 3 = 60.33, which truncates to 60 = 0x3C.
    alpha[5] = 0xFF1E3C5B;
    auto texture = LoadAimg(Aimg(FlatPng(0xFF102030, 4, 2), Png(alpha, 4, 2)));
    ASSERT_NE(nullptr, texture);
    ASSERT_NE(nullptr, texture->GetTexture());
    EXPECT_EQ(4, texture->GetWidth());
    EXPECT_EQ(2, texture->GetHeight());
    EXPECT_EQ(cDirectXTexture::kFormatA8R8G8B8, texture->GetEngineFormat());
    EXPECT_EQ(D3DPOOL_MANAGED, texture->GetPool());
    const plat::Image image = Pixels(*texture);
    // The grey level replaces the colour image's alpha. Pixels whose alpha image is white stay
    // fully opaque.
    EXPECT_EQ(0x3C102030u, image.At(1, 1));
    EXPECT_EQ(0xFF102030u, image.At(0, 0));
}

// In DXT3 mode, 300 x 200 is padded to the next powers of two, 512 x 256. The scales are 300 / 512
// = 0.5859375 and 200 / 256 = 0.78125. The grey 0x88 survives four-bit alpha unchanged.
TEST_F(TextureLoadTest, AimgInDxt3ModeIsPowerOfTwoWithItsImageScale) {
    cDirectXTexture::SetAlphaImageFormat(cDirectXTexture::kFormatDXT3);
    auto texture = LoadAimg(Aimg(FlatPng(0xFF00FF00, 300, 200), FlatPng(0xFF888888, 300, 200)));
    ASSERT_NE(nullptr, texture);
    ASSERT_NE(nullptr, texture->GetTexture());
    EXPECT_EQ(512, texture->GetWidth());
    EXPECT_EQ(256, texture->GetHeight());
    EXPECT_EQ(300, texture->GetImageWidth());
    EXPECT_EQ(200, texture->GetImageHeight());
    EXPECT_EQ(0.5859375f, texture->GetScaleU());
    EXPECT_EQ(0.78125f, texture->GetScaleV());
    EXPECT_EQ(cDirectXTexture::kFormatDXT3, texture->GetEngineFormat());
    EXPECT_EQ(D3DPOOL_MANAGED, texture->GetPool());
    EXPECT_EQ(0x8800FF00u, Pixels(*texture).At(150, 100));
}

// An empty alpha part and 50 undecodable bytes are both ignored. The colour image loads opaque in
// both formats, with a tolerance of 4 per channel only under DXT3.
TEST_F(TextureLoadTest, AimgWithoutUsableAlphaKeepsTheColourImage) {
    for (bool dxt3 : {false, true}) {
        cDirectXTexture::SetAlphaImageFormat(dxt3 ? cDirectXTexture::kFormatDXT3 : cDirectXTexture::kFormatA8R8G8B8);
        for (const Bytes& alpha : {Bytes{}, Bytes(50, 0x13)}) {
            auto texture = LoadAimg(Aimg(FlatPng(0xFF204060, 8, 8), alpha));
            ASSERT_NE(nullptr, texture) << dxt3;
            ASSERT_NE(nullptr, texture->GetTexture());
            const uint32_t pixel = Pixels(*texture).At(4, 4);
            EXPECT_EQ(0xFFu, pixel >> 24) << dxt3;
            // DXT3 keeps 5, 6 and 5 bits of the colour.
            EXPECT_NEAR(0x20, int(pixel >> 16 & 0xFF), dxt3 ? 4 : 0);
            EXPECT_NEAR(0x40, int(pixel >> 8 & 0xFF), dxt3 ? 4 : 0);
            EXPECT_NEAR(0x60, int(pixel & 0xFF), dxt3 ? 4 : 0);
        }
    }
}

// In both alpha formats, the result is null for an undecodable colour part and for a colour length
// field set to the whole file size.
TEST_F(TextureLoadTest, AimgWhoseColourCannotBeLoadedGivesNothing) {
    for (bool dxt3 : {false, true}) {
        cDirectXTexture::SetAlphaImageFormat(dxt3 ? cDirectXTexture::kFormatDXT3 : cDirectXTexture::kFormatA8R8G8B8);
        EXPECT_EQ(nullptr, LoadAimg(Aimg(Bytes(40, 0x21), FlatPng(0xFFFFFFFF, 8, 8))));
        Bytes cut = Aimg(FlatPng(0xFF204060, 8, 8), {});
        // Overwrites the first 32-bit field with the file's own size, which the assertion message
        // calls the colour length.
        Set32(cut, 0, uint32_t(cut.size()));
        EXPECT_EQ(nullptr, LoadAimg(cut)) << "a colour length past the end";
    }
}

// JPEG is lossy, so channels are compared within 3. The stream prefix again checks that reading
// starts at the current position.
TEST_F(TextureLoadTest, JpegAndJimgTextures) {
    cMemoryStream jpeg;
    Fill(jpeg, FlatJpeg(0xFF3080C0, 24, 10), 3);
    auto texture = cDirectXTexture::LoadJpgTexture(jpeg, true);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(24, texture->GetWidth());
    EXPECT_EQ(10, texture->GetImageHeight());
    EXPECT_EQ(cDirectXTexture::kFormatA8R8G8B8, texture->GetEngineFormat());
    EXPECT_EQ(D3DPOOL_MANAGED, texture->GetPool());
    uint32_t pixel = Pixels(*texture).At(12, 5);
    EXPECT_EQ(0xFFu, pixel >> 24);
    EXPECT_NEAR(0x30, int(pixel >> 16 & 0xFF), 3);

    cMemoryStream jimg;
    Fill(jimg, Jimg(FlatJpeg(0xFF3080C0, 24, 10), GreyJpeg(100, 24, 10)));
    // The grey JPEG becomes the alpha (about 100). Passing false puts the texture in system
    // memory.
    texture = cDirectXTexture::LoadJimgTexture(jimg, false);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(D3DPOOL_SYSTEMMEM, texture->GetPool());
    pixel = Pixels(*texture).At(23, 9);
    EXPECT_NEAR(100, int(pixel >> 24), 3);
    EXPECT_NEAR(0xC0, int(pixel & 0xFF), 3);

    cMemoryStream broken;
    Fill(broken, Bytes(64, 0x33));
    // The same undecodable bytes give null from both the JPEG and the jimg loader.
    EXPECT_EQ(nullptr, cDirectXTexture::LoadJpgTexture(broken, true));
    EXPECT_EQ(nullptr, cDirectXTexture::LoadJimgTexture(broken, true));
}

TEST_F(TextureLoadTest, PvrFilesAreConvertedIntoTexturesOfTheirFormat) {
    // RGBA 8888, 2 x 1: red then half-transparent blue.
    auto texture = LoadFile(PvrFile(44, 2, 1, 18, {0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0x80}));
    ASSERT_NE(nullptr, texture->GetTexture());
    EXPECT_EQ(cDirectXTexture::kFormatA8R8G8B8, texture->GetEngineFormat());
    EXPECT_EQ(2, texture->GetImageWidth());
    EXPECT_EQ(0xFFFF0000u, Pixels(*texture).At(0, 0));
    EXPECT_EQ(0x800000FFu, Pixels(*texture).At(1, 0));

    // RGB 565 stays 565.
    texture = LoadFile(PvrFile(44, 1, 1, 19, {0xE0, 0x07}));
    ASSERT_NE(nullptr, texture->GetTexture());
    EXPECT_EQ(cDirectXTexture::kFormatR5G6B5, texture->GetEngineFormat());
    EXPECT_EQ(0xFF00FF00u, Pixels(*texture).At(0, 0));

    // PVRTC: every block red (colour A, no modulation).
    Bytes blocks;
    // An 8 x 8 image at 4 bits per pixel is 32 bytes: four blocks of two 32-bit words each.
    for (int i = 0; i < 4; ++i) {
        Put32(blocks, 0);
        Put32(blocks, 0x8000u | 31u << 10);
    }
    texture = LoadFile(PvrFile(52, 8, 8, 25, blocks));
    ASSERT_NE(nullptr, texture->GetTexture());
    EXPECT_EQ(8, texture->GetWidth());
    EXPECT_EQ(0xFFFF0000u, Pixels(*texture).At(5, 6));
}

TEST_F(TextureLoadTest, GimFilesGetAPowerOfTwoTextureWithTheImageScale) {
    GimImage image;
    image.width = 100;
    image.height = 50;
    image.pixels = Rgba8888(100, 50);
    auto texture = LoadFile(GimFile(image));
    ASSERT_NE(nullptr, texture->GetTexture());
    // 100 x 50 is padded to 128 x 64, so the horizontal scale is 100 / 128.
    EXPECT_EQ(128, texture->GetWidth());
    EXPECT_EQ(64, texture->GetHeight());
    EXPECT_EQ(100, texture->GetImageWidth());
    EXPECT_EQ(50, texture->GetImageHeight());
    EXPECT_EQ(100.0f / 128.0f, texture->GetScaleU());
    EXPECT_EQ(D3DPOOL_MANAGED, texture->GetPool());
    const plat::Image pixels = Pixels(*texture);
    EXPECT_EQ(Colour(42, 17), pixels.At(42, 17));
    // Reading at (100, 50), just outside the image, gives the colour of its last pixel (99, 49).
    EXPECT_EQ(Colour(99, 49), pixels.At(100, 50));

    // A damaged GIM fails like unknown data.
    Bytes damaged = GimFile(image);
    damaged[84 + 10] = 60; // more rows than the pixels hold
    texture = LoadFile(damaged);
    EXPECT_EQ(nullptr, texture->GetTexture());
    // The damaged GIM is logged with the same message prefix as unknown data.
    EXPECT_TRUE(Logged("Loading image failed"));
}

} // namespace
} // namespace gfxtest
