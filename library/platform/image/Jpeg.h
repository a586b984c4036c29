// The JPEG decoder of the engine's JPEG textures ("jpg" files and both parts of "jimg" files), on libjpeg-turbo:
// header, colour as blue-green-red bytes, grey, and the writers the demo tools and tests use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace plat {

struct JpegHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    int components = 0; // 1 grey, 3 colour, 4 CMYK or YCCK
};

bool ReadJpegHeader(std::span<const uint8_t> data, JpegHeader& header);

// Each decoder writes at most width x height pixels of the destination (rows pitch bytes apart) and answers false,
// having written nothing useful, when the data is not a readable JPEG.

// 3 bytes per pixel: blue, green, red. Grey images are spread over the three.
bool DecodeJpegBgr(std::span<const uint8_t> data, uint8_t* dst, size_t pitch, uint32_t width, uint32_t height);
// 1 byte per pixel; colour images give their luminance.
bool DecodeJpegGrey(std::span<const uint8_t> data, uint8_t* dst, size_t pitch, uint32_t width, uint32_t height);
// 4 bytes per pixel, the four components as stored (four-component images only).
bool DecodeJpegFourComponents(std::span<const uint8_t> data, uint8_t* dst, size_t pitch, uint32_t width,
                              uint32_t height);

// For 32-bit pixels (blue, green, red, alpha bytes): the colour goes into bytes 0 to 2, or the grey level into
// byte 3. The image is decoded aside first, so a failure leaves the destination untouched.
bool DecodeJpegIntoColourBytes(std::span<const uint8_t> data, uint8_t* pixels, size_t pitch, uint32_t width,
                               uint32_t height);
bool DecodeJpegIntoAlphaByte(std::span<const uint8_t> data, uint8_t* pixels, size_t pitch, uint32_t width,
                             uint32_t height);

// Baseline JPEG writers: colour from 0xAARRGGBB pixels (alpha dropped), or one grey byte per pixel.
bool EncodeJpeg(const uint32_t* argb, uint32_t width, uint32_t height, int quality, std::vector<uint8_t>& out);
bool EncodeJpegGrey(const uint8_t* grey, uint32_t width, uint32_t height, int quality, std::vector<uint8_t>& out);

} // namespace plat
