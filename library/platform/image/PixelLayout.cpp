// Row conversion between the stored pixel layouts and 0xAARRGGBB.
#include "platform/image/PixelLayout.h"

#include "platform/image/Dxt.h"
#include "platform/image/ImageCodecs.h"

namespace plat {

using image_detail::Widen;

namespace {

// Maps the three DXT layouts to the codec's kinds; any other layout falls to Dxt5, so callers
// check IsDxt first.
DxtKind KindOf(PixelLayout layout) {
    return layout == PixelLayout::Dxt1 ? DxtKind::Dxt1 : layout == PixelLayout::Dxt3 ? DxtKind::Dxt3 : DxtKind::Dxt5;
}

// Narrows one 0xAARRGGBB pixel to the layout's stored value by keeping each channel's top bits;
// for example, pure red 0xffff0000 in R5G6B5 gives 31 << 11 = 0xf800. Unlisted layouts (P8, DXT,
// Unknown) give 0.
uint32_t Pack(PixelLayout layout, uint32_t p) {
    uint32_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    switch (layout) {
    case PixelLayout::A8R8G8B8:
        return p;
    case PixelLayout::X8R8G8B8:
        return 0xff000000u | (p & 0xffffff);
    case PixelLayout::R8G8B8:
        return p & 0xffffff;
    case PixelLayout::R5G6B5:
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case PixelLayout::X1R5G5B5:
        // The unused top bit of X1R5G5B5 is written set.
        return 0x8000 | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case PixelLayout::A1R5G5B5:
        return ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case PixelLayout::A4R4G4B4:
        return ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
    case PixelLayout::L8:
        // The luminance weights 77, 150 and 29 sum to 256, and the added 128 rounds, so white
        // stays 255: (255 * 256 + 128) >> 8 = 255.
        return (r * 77 + g * 150 + b * 29 + 128) >> 8;
    case PixelLayout::A8L8:
        return (a << 8) | ((r * 77 + g * 150 + b * 29 + 128) >> 8);
    default:
        return 0;
    }
}

// Reverses Pack for one stored value held in the low bits of v. Layouts without alpha come back
// opaque, and a set A1R5G5B5 top bit becomes alpha 255.
uint32_t Unpack(PixelLayout layout, uint32_t v) {
    switch (layout) {
    case PixelLayout::A8R8G8B8:
        return v;
    case PixelLayout::X8R8G8B8:
    case PixelLayout::R8G8B8:
        return 0xff000000u | (v & 0xffffff);
    case PixelLayout::R5G6B5:
        return Argb(0xff, Widen(v >> 11, 5), Widen((v >> 5) & 0x3f, 6), Widen(v & 0x1f, 5));
    case PixelLayout::X1R5G5B5:
        return Argb(0xff, Widen((v >> 10) & 0x1f, 5), Widen((v >> 5) & 0x1f, 5), Widen(v & 0x1f, 5));
    case PixelLayout::A1R5G5B5:
        return Argb((v & 0x8000) ? 0xff : 0, Widen((v >> 10) & 0x1f, 5), Widen((v >> 5) & 0x1f, 5), Widen(v & 0x1f, 5));
    case PixelLayout::A4R4G4B4:
        return Argb(Widen(v >> 12, 4), Widen((v >> 8) & 0xf, 4), Widen((v >> 4) & 0xf, 4), Widen(v & 0xf, 4));
    case PixelLayout::L8:
        return Argb(0xff, v & 0xff, v & 0xff, v & 0xff);
    case PixelLayout::A8L8:
        return Argb(v >> 8, v & 0xff, v & 0xff, v & 0xff);
    default:
        return 0;
    }
}

} // namespace

bool IsDxt(PixelLayout layout) {
    return layout == PixelLayout::Dxt1 || layout == PixelLayout::Dxt3 || layout == PixelLayout::Dxt5;
}

uint32_t BitsPerPixel(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::A8R8G8B8:
    case PixelLayout::X8R8G8B8:
        return 32;
    case PixelLayout::R8G8B8:
        return 24;
    case PixelLayout::R5G6B5:
    case PixelLayout::X1R5G5B5:
    case PixelLayout::A1R5G5B5:
    case PixelLayout::A4R4G4B4:
    case PixelLayout::A8L8:
        return 16;
    case PixelLayout::L8:
    case PixelLayout::P8:
    case PixelLayout::Dxt3:
    case PixelLayout::Dxt5:
        return 8;
    case PixelLayout::Dxt1:
        return 4;
    case PixelLayout::Unknown:
        return 0;
    }
    // Reached only for a value outside the enumeration.
    return 0;
}

size_t RowBytes(PixelLayout layout, uint32_t width) {
    // DXT rows are rows of 4x4 blocks, so width rounds up to whole blocks: width 10 gives 3
    // blocks.
    if (IsDxt(layout))
        return size_t((width + 3) / 4) * DxtBlockBytes(KindOf(layout));
    // Other layouts round bits up to whole bytes; for example, R8G8B8 at width 3 is 9 bytes.
    return (size_t(width) * BitsPerPixel(layout) + 7) / 8;
}

uint32_t RowCount(PixelLayout layout, uint32_t height) {
    // For example, height 10 in a DXT layout is 3 block rows.
    return IsDxt(layout) ? (height + 3) / 4 : height;
}

size_t LevelBytes(PixelLayout layout, uint32_t width, uint32_t height) {
    return RowBytes(layout, width) * RowCount(layout, height);
}

bool PackPixels(PixelLayout layout, const uint32_t* argb, uint32_t width, uint32_t height, uint8_t* dst, size_t pitch) {
    if (IsDxt(layout)) {
        std::vector<uint8_t> blocks;
        // The copy below reads block row n at n * rowBytes in blocks, so the compressed rows are
        // treated as back to back; each is then placed at the caller's pitch.
        CompressDxt(KindOf(layout), argb, width, height, blocks);
        size_t rowBytes = RowBytes(layout, width);
        for (uint32_t row = 0; row < RowCount(layout, height); ++row)
            std::memcpy(dst + row * pitch, blocks.data() + row * rowBytes, rowBytes);
        return true;
    }
    // Non-DXT layouts here take 1, 2, 3 or 4 bytes per pixel. Unknown gives 0, and P8 gives 1 but
    // has no palette to pack into, so both are refused.
    uint32_t bytes = BitsPerPixel(layout) / 8;
    if (bytes == 0 || layout == PixelLayout::P8)
        return false;
    // The 32-bit layouts of textures, as Pack gives them, a row at a time (a full-screen image is megabytes).
    if (layout == PixelLayout::A8R8G8B8 || layout == PixelLayout::X8R8G8B8) {
        // For X8R8G8B8, opaque is ORed into each pixel so the stored alpha is always 0xff;
        // A8R8G8B8 rows copy through unchanged.
        const uint32_t opaque = layout == PixelLayout::X8R8G8B8 ? 0xff000000u : 0;
        for (uint32_t y = 0; y < height; ++y) {
            const uint32_t* in = argb + size_t(y) * width;
            uint8_t* out = dst + y * pitch;
            if (opaque == 0) {
                std::memcpy(out, in, size_t(width) * 4);
                continue;
            }
            for (uint32_t x = 0; x < width; ++x) {
                const uint32_t v = in[x] | opaque;
                // memcpy allows dst rows that are not 4-byte aligned.
                std::memcpy(out + size_t(x) * 4, &v, 4);
            }
        }
        return true;
    }
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* out = dst + y * pitch;
        const uint32_t* in = argb + size_t(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t v = Pack(layout, in[x]);
            // Bytes go out least significant first, so the R5G6B5 value 0xf800 is stored as 0x00,
            // 0xf8.
            for (uint32_t k = 0; k < bytes; ++k)
                out[x * bytes + k] = uint8_t(v >> (8 * k));
        }
    }
    return true;
}

bool UnpackPixels(PixelLayout layout, const uint8_t* src, size_t pitch, uint32_t width, uint32_t height,
                  uint32_t* argb) {
    if (IsDxt(layout)) {
        size_t rowBytes = RowBytes(layout, width);
        // Block rows are gathered from the pitch-spaced source into one contiguous buffer of
        // LevelBytes, the form DecompressDxt is given.
        std::vector<uint8_t> blocks(LevelBytes(layout, width, height));
        for (uint32_t row = 0; row < RowCount(layout, height); ++row)
            std::memcpy(blocks.data() + row * rowBytes, src + row * pitch, rowBytes);
        DecompressDxt(KindOf(layout), blocks.data(), width, height, argb);
        return true;
    }
    uint32_t bytes = BitsPerPixel(layout) / 8;
    if (bytes == 0 || layout == PixelLayout::P8)
        return false;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* in = src + y * pitch;
        uint32_t* out = argb + size_t(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t v = 0;
            // Rebuilds the stored value least significant byte first, matching the order
            // PackPixels writes.
            for (uint32_t k = 0; k < bytes; ++k)
                v |= uint32_t(in[x * bytes + k]) << (8 * k);
            out[x] = Unpack(layout, v);
        }
    }
    return true;
}

} // namespace plat
