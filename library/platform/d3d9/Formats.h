// Pixel formats of the software device: their memory layouts and their conversion to 32-bit ARGB for sampling.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <cstddef>
#include <cstdint>

namespace plat::d3d9 {

bool IsDepthFormat(D3DFORMAT format);
bool IsBlockCompressed(D3DFORMAT format);
// Formats a device may be asked to present in (D3DFMT_UNKNOWN: the desktop's).
bool IsBackBufferFormat(D3DFORMAT format);
// Formats textures and plain surfaces may have (the depth formats are for depth surfaces only).
bool IsColorFormat(D3DFORMAT format);
// Bytes of one row of pixels, or of one row of 4x4 blocks for the DXT formats.
UINT RowPitch(D3DFORMAT format, UINT width);
// Rows in memory: the height, or the number of block rows.
UINT RowCount(D3DFORMAT format, UINT height);
// Formats whose memory already is 0xAARRGGBB per pixel (X8R8G8B8 reads with alpha forced to 0xFF).
inline bool IsArgb32(D3DFORMAT format) {
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
}

// Converts a whole image in the given format to 0xAARRGGBB pixels (width * height, rows top to bottom).
void ConvertToArgb(D3DFORMAT format, const uint8_t* bytes, UINT pitch, UINT width, UINT height, uint32_t* out);

// Back-buffer formats a display shows with fewer bits than the device draws in.
inline bool IsSixteenBitDisplay(D3DFORMAT format) {
    return format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
}
// Opaque 0x00RRGGBB pixels as a display of the given back-buffer format shows them: the 16-bit formats keep the
// top bits of each channel, widened again as ConvertToArgb widens them; other formats keep every bit.
void ReduceToDisplayFormat(D3DFORMAT format, uint32_t* pixels, size_t count);

} // namespace plat::d3d9
