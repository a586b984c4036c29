// Sizes of the pixel layouts and conversion of rows between them and 0xAARRGGBB pixels.
#pragma once

#include "platform/image/ImageFile.h"

namespace plat {

// A pixel as 0xAARRGGBB from its four channels, each 0 to 255.
inline uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

bool IsDxt(PixelLayout layout);
// Bits per pixel (4 for DXT1, 8 for DXT3 and DXT5); 0 for Unknown.
uint32_t BitsPerPixel(PixelLayout layout);
// Bytes of one row, or of one row of 4x4 blocks for DXT.
size_t RowBytes(PixelLayout layout, uint32_t width);
// Rows of a level, counting rows of blocks for DXT.
uint32_t RowCount(PixelLayout layout, uint32_t height);
size_t LevelBytes(PixelLayout layout, uint32_t width, uint32_t height);

// Writes width x height pixels in the layout, rows (or block rows) pitch bytes apart. Narrower channels keep the top
// bits; layouts without alpha drop it. False for layouts it cannot write (Unknown, P8).
bool PackPixels(PixelLayout layout, const uint32_t* argb, uint32_t width, uint32_t height, uint8_t* dst, size_t pitch);
// Reads them back; narrow channels are widened by repeating their bits, a missing alpha reads as opaque.
bool UnpackPixels(PixelLayout layout, const uint8_t* src, size_t pitch, uint32_t width, uint32_t height,
                  uint32_t* argb);

} // namespace plat
