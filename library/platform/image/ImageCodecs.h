// The readers of each file kind, shared by the dispatcher in ImageFile.cpp (not for use outside this folder).
#pragma once

#include "platform/ByteOrder.h"
#include "platform/image/ImageFile.h"

#include <cstring>

namespace plat::image_detail {

// Both sides must be non-zero and at most 16384, and the product, taken in 64 bits so it cannot
// overflow, at most 2^26. For example, 16384x4096 passes and 16384x4097 fails.
inline bool SizeAcceptable(uint32_t width, uint32_t height) {
    return width > 0 && height > 0 && width <= kMaxImageDimension && height <= kMaxImageDimension &&
           uint64_t(width) * height <= kMaxImagePixels;
}

// A null error pointer means the caller wants no text, so nothing is written.
inline void SetError(std::string* error, const char* text) {
    if (error)
        *error = text;
}

// Widens an n-bit channel value to 8 bits by repeating its top bits.
inline uint32_t Widen(uint32_t value, int bits) {
    // At 8 bits or more, the top 8 bits are kept.
    if (bits <= 0)
        return 0;
    if (bits >= 8)
        return value >> (bits - 8);
    // The value is moved to the top and copies shifted down fill the low bits. For example, a
    // 4-bit 0xa gives 0xa0 | 0x0a = 0xaa, and 1-bit 1 gives 0xff.
    uint32_t out = value << (8 - bits);
    for (int filled = bits; filled < 8; filled += bits)
        out |= out >> bits;
    return out & 0xff;
}

// These signature tests are called by DetectImageFile; the first that answers true decides the
// kind.
bool IsPng(std::span<const uint8_t> data);
bool IsJpeg(std::span<const uint8_t> data);
bool IsBmp(std::span<const uint8_t> data);
bool IsTga(std::span<const uint8_t> data);
bool IsDds(std::span<const uint8_t> data);

bool PngInfo(std::span<const uint8_t> data, ImageInfo& info, std::string* error);
bool JpegInfo(std::span<const uint8_t> data, ImageInfo& info, std::string* error);
bool BmpInfo(std::span<const uint8_t> data, ImageInfo& info, std::string* error);
bool TgaInfo(std::span<const uint8_t> data, ImageInfo& info, std::string* error);
bool DdsInfo(std::span<const uint8_t> data, ImageInfo& info, std::string* error);

// Each reader fills image.info and image.levels; on failure the levels may be partly filled.
bool DecodePng(std::span<const uint8_t> data, DecodedImage& image, std::string* error);
bool DecodeJpeg(std::span<const uint8_t> data, DecodedImage& image, std::string* error);
bool DecodeBmp(std::span<const uint8_t> data, DecodedImage& image, std::string* error);
bool DecodeTga(std::span<const uint8_t> data, DecodedImage& image, std::string* error);
bool DecodeDds(std::span<const uint8_t> data, DecodedImage& image, std::string* error);

} // namespace plat::image_detail
