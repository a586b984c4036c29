// DXT1, DXT3 and DXT5 block compression and decompression (libsquish) between 0xAARRGGBB pixels and blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

enum class DxtKind { Dxt1, Dxt3, Dxt5 };

// 8 bytes per 4x4 block for DXT1, 16 for DXT3 and DXT5.
size_t DxtBlockBytes(DxtKind kind);
// Bytes of one level: partial blocks at the right and bottom edges count whole.
size_t DxtLevelSize(DxtKind kind, uint32_t width, uint32_t height);

// Pixels are rows of width 0xAARRGGBB values, no padding; blocks are stored row after row of blocks.
void CompressDxt(DxtKind kind, const uint32_t* argb, uint32_t width, uint32_t height, std::vector<uint8_t>& blocks);
void DecompressDxt(DxtKind kind, const uint8_t* blocks, uint32_t width, uint32_t height, uint32_t* argb);

} // namespace plat
