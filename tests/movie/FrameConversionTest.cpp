// Writing decoded frames into ARGB pixels: BT.601 on the CPU, raw YUV for the shader, the alpha of an alpha movie,
// and planes smaller than the picture read within their own bounds.
#include "movie/MovieFrameConversion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Planes {
    std::vector<uint8_t> y, u, v;
    cYuvFrame frame;
};

// A 4:2:0 frame of the size with every sample set to the given values.
Planes Uniform(int width, int height, uint8_t y, uint8_t u, uint8_t v) {
    Planes p;
    p.y.assign(size_t(width) * height, y);
    p.u.assign(size_t(width / 2) * (height / 2), u);
    p.v.assign(p.u.size(), v);
    p.frame.planes[0] = {width, height, width, p.y.data()};
    p.frame.planes[1] = {width / 2, height / 2, width / 2, p.u.data()};
    p.frame.planes[2] = {width / 2, height / 2, width / 2, p.v.data()};
    return p;
}

TEST(FrameConversionTest, Bt601OnTheCpu) {
    BuildMovieConversionTables();
    struct Case {
        uint8_t y, u, v;
        uint32_t argb;
    };
    for (const Case& c : {Case{16, 128, 128, 0xFF000000u}, Case{235, 128, 128, 0xFFFEFEFEu},
                          Case{0, 128, 128, 0xFF000000u}, Case{255, 128, 128, 0xFFFFFFFFu},
                          // Strong red and blue: the other channels clamp at 0.
                          Case{81, 90, 240, 0xFFFD0000u}, Case{41, 240, 110, 0xFF0001FEu}}) {
        EXPECT_EQ(ConvertYuvPixel(c.y, c.u, c.v, 255), c.argb) << int(c.y) << " " << int(c.u) << " " << int(c.v);
    }
    struct AlphaCase {
        uint8_t y, alpha;
    };
    for (const AlphaCase& c : {AlphaCase{16, 0}, AlphaCase{235, 255}, AlphaCase{0, 0}, AlphaCase{255, 255},
                               AlphaCase{125, 126}, AlphaCase{17, 1}})
        EXPECT_EQ(AlphaFromLuma(c.y), c.alpha) << int(c.y);
}

TEST(FrameConversionTest, ModesWriteColourAlphaOrRawYuv) {
    Planes frame = Uniform(8, 4, 235, 128, 128);
    std::vector<uint32_t> pixels(8 * 4, 0x12345678u);
    auto* bits = reinterpret_cast<uint8_t*>(pixels.data());
    ConvertMovieFrame(frame.frame, bits, 32, 8, 4, cMovieFrameTarget::kModeColour, false);
    EXPECT_EQ(pixels[0], 0x12FEFEFEu);
    ConvertMovieFrame(frame.frame, bits, 32, 8, 4, cMovieFrameTarget::kModeOpaque, false);
    EXPECT_EQ(pixels[31], 0xFFFEFEFEu);
    Planes alpha = Uniform(8, 4, 16, 10, 20);
    ConvertMovieFrame(alpha.frame, bits, 32, 8, 4, cMovieFrameTarget::kModeAlpha, false);
    EXPECT_EQ(pixels[5], 0x00FEFEFEu);
    Planes raw = Uniform(8, 4, 200, 90, 240);
    ConvertMovieFrame(raw.frame, bits, 32, 8, 4, cMovieFrameTarget::kModeColour, true);
    EXPECT_EQ(pixels[9], 0x00C85AF0u);
    ConvertMovieFrame(raw.frame, bits, 32, 8, 4, cMovieFrameTarget::kModeOpaque, true);
    EXPECT_EQ(pixels[9], 0xFFC85AF0u);
}

TEST(FrameConversionTest, ChromaFollowsItsBlockAndStrides) {
    // Each 2x2 block has its own chroma; rows carry padding beyond the width.
    const int width = 4, height = 4, stride = 7, chromaStride = 5;
    std::vector<uint8_t> y(stride * height, 0), u(chromaStride * 2, 0), v(chromaStride * 2, 0);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
            y[row * stride + x] = uint8_t(16 + row * 4 + x);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 2; ++x) {
            u[row * chromaStride + x] = uint8_t(100 + row * 2 + x);
            v[row * chromaStride + x] = uint8_t(150 + row * 2 + x);
        }
    cYuvFrame frame;
    frame.planes[0] = {width, height, stride, y.data()};
    frame.planes[1] = {2, 2, chromaStride, u.data()};
    frame.planes[2] = {2, 2, chromaStride, v.data()};
    std::vector<uint32_t> pixels(width * height);
    ConvertMovieFrame(frame, reinterpret_cast<uint8_t*>(pixels.data()), width * 4, width, height,
                      cMovieFrameTarget::kModeOpaque, true);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            const uint32_t expected = 0xFF000000u | uint32_t(16 + row * 4 + x) << 16 |
                                      uint32_t(100 + row / 2 * 2 + x / 2) << 8 | uint32_t(150 + row / 2 * 2 + x / 2);
            EXPECT_EQ(pixels[row * width + x], expected) << row << "," << x;
        }
}

TEST(FrameConversionTest, SmallerPlanesAreReadWithinTheirBounds) {
    // An alpha movie of 4x2 over an 8x6 picture, and a colour frame whose chroma is smaller than 4:2:0 says:
    // the last row and column repeat (the vectors are exactly the planes' size, so a read past them is caught).
    Planes alpha = Uniform(4, 2, 235, 128, 128);
    alpha.y[3] = 16;
    std::vector<uint32_t> pixels(8 * 6, 0x00FFFFFFu);
    auto* bits = reinterpret_cast<uint8_t*>(pixels.data());
    ConvertMovieFrame(alpha.frame, bits, 32, 8, 6, cMovieFrameTarget::kModeAlpha, false);
    EXPECT_EQ(pixels[0] >> 24, 255u);
    EXPECT_EQ(pixels[3] >> 24, 0u);
    EXPECT_EQ(pixels[7] >> 24, 0u);
    EXPECT_EQ(pixels[47] >> 24, 255u);

    Planes colour = Uniform(8, 6, 100, 128, 128);
    std::vector<uint8_t> u(2, 60), v(2, 200);
    colour.frame.planes[1] = {2, 1, 2, u.data()};
    colour.frame.planes[2] = {1, 2, 1, v.data()};
    ConvertMovieFrame(colour.frame, bits, 32, 8, 6, cMovieFrameTarget::kModeOpaque, true);
    EXPECT_EQ(pixels[47], 0xFF643CC8u);
}

} // namespace
