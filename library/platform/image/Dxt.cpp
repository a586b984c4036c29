// DXT through libsquish, which works on red-green-blue-alpha bytes.
#include "platform/image/Dxt.h"

#include <squish.h>

namespace plat {

namespace {

// An enum value outside the three cases falls through to DXT1.
int SquishFlags(DxtKind kind) {
    switch (kind) {
    case DxtKind::Dxt1:
        return squish::kDxt1;
    case DxtKind::Dxt3:
        return squish::kDxt3;
    case DxtKind::Dxt5:
        return squish::kDxt5;
    }
    return squish::kDxt1;
}

} // namespace

size_t DxtBlockBytes(DxtKind kind) {
    return kind == DxtKind::Dxt1 ? 8 : 16;
}

size_t DxtLevelSize(DxtKind kind, uint32_t width, uint32_t height) {
    // Each side is rounded up to whole 4-pixel blocks. For example, DXT5 at 5x3 is 2 × 1 blocks ×
    // 16 = 32 bytes, and a zero side gives 0.
    return size_t((width + 3) / 4) * ((height + 3) / 4) * DxtBlockBytes(kind);
}

// The output is sized before the zero check, so an empty image leaves blocks empty.
void CompressDxt(DxtKind kind, const uint32_t* argb, uint32_t width, uint32_t height, std::vector<uint8_t>& blocks) {
    blocks.assign(DxtLevelSize(kind, width, height), 0);
    if (width == 0 || height == 0)
        return;
    // Each 0xAARRGGBB pixel is rearranged into the red, green, blue, alpha byte order that
    // libsquish takes.
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        uint32_t p = argb[i];
        rgba[i * 4 + 0] = uint8_t(p >> 16);
        rgba[i * 4 + 1] = uint8_t(p >> 8);
        rgba[i * 4 + 2] = uint8_t(p);
        rgba[i * 4 + 3] = uint8_t(p >> 24);
    }
    squish::CompressImage(rgba.data(), int(width), int(height), blocks.data(), SquishFlags(kind));
}

// argb must hold width × height values. The library's RGBA bytes are repacked as 0xAARRGGBB.
void DecompressDxt(DxtKind kind, const uint8_t* blocks, uint32_t width, uint32_t height, uint32_t* argb) {
    if (width == 0 || height == 0)
        return;
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    squish::DecompressImage(rgba.data(), int(width), int(height), blocks, SquishFlags(kind));
    for (size_t i = 0; i < size_t(width) * height; ++i)
        argb[i] = (uint32_t(rgba[i * 4 + 3]) << 24) | (uint32_t(rgba[i * 4]) << 16) | (uint32_t(rgba[i * 4 + 1]) << 8) |
                  rgba[i * 4 + 2];
}

} // namespace plat
