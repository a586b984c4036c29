// PVRTC decompression (PowerVR texture compression, 2 and 4 bits per pixel) into 8-bit R, G, B, A bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Bytes of PVRTC data for an image: 64-bit blocks of 4 x 4 texels (8 x 4 in 2-bit mode), at least 2 x 2 blocks.
// 0 when the size is not a power of two in each direction (the block order needs that).
size_t PvrtcDataSize(bool twoBitMode, uint32_t width, uint32_t height);

// Decompresses width x height texels into output (width x height x 4 bytes, R, G, B, A). The blocks are in Morton
// order; each texel blends the two colours of the four blocks around it. With wrap the image is a repeating tile,
// otherwise the edge blocks are clamped. False, with nothing written, when the data is shorter than
// PvrtcDataSize or the size is not a power of two.
bool DecompressPvrtc(std::span<const uint8_t> data, bool twoBitMode, uint32_t width, uint32_t height, bool wrap,
                     uint8_t* output);
