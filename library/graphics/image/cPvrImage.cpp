// Reading of legacy PVR headers and their pixels.
#include "graphics/image/cPvrImage.h"

#include "graphics/image/PvrtcDecompress.h"
#include "platform/ByteOrder.h"
#include "platform/image/ImageFile.h"
#include "platform/image/PixelLayout.h"

namespace {

// The pixel types the loader accepts (the OpenGL ones of the legacy header).
enum : uint32_t {
    // File pixel types, as found in the low byte of the header's flags word.
    kTypeRgba4444 = 16,
    kTypeRgba5551 = 17,
    kTypeRgba8888 = 18,
    kTypeRgb565 = 19,
    kTypeRgb888 = 21,
    kTypePvrtc2 = 24,
    kTypePvrtc4 = 25,
};

// Bits of the header's flags word above the pixel type.
constexpr uint32_t kFlagMipMaps = 0x100;
constexpr uint32_t kFlagTwiddled = 0x200;
constexpr uint32_t kFlagCubeMap = 0x1000;

// Engine formats (the texture's numbering).
constexpr int32_t kR8G8B8 = 1;
constexpr int32_t kA8R8G8B8 = 2;
constexpr int32_t kR5G6B5 = 4;
constexpr int32_t kA1R5G5B5 = 5;
constexpr int32_t kA4R4G4B4 = 6;

// Every format other than the two byte formats counts as two bytes, which covers the three 16-bit
// formats.
uint32_t BytesPerPixel(int32_t engineFormat) {
    switch (engineFormat) {
    case kR8G8B8:
        return 3;
    case kA8R8G8B8:
        return 4;
    default:
        return 2;
    }
}

plat::PixelLayout LayoutOf(int32_t engineFormat) {
    switch (engineFormat) {
    case kR8G8B8:
        return plat::PixelLayout::R8G8B8;
    case kA8R8G8B8:
        return plat::PixelLayout::A8R8G8B8;
    case kR5G6B5:
        return plat::PixelLayout::R5G6B5;
    case kA1R5G5B5:
        return plat::PixelLayout::A1R5G5B5;
    case kA4R4G4B4:
        return plat::PixelLayout::A4R4G4B4;
    default:
        return plat::PixelLayout::Unknown;
    }
}

// Repeats the channel's bits downward so its largest value becomes 0xFF. For example, 5-bit 0x1F
// gives 0xF8, then 0xF8 | 0x07 = 0xFF; 4-bit 0x8 gives 0x80 | 0x08 = 0x88.
uint32_t Widen(uint32_t value, int bits) {
    value &= (1u << bits) - 1;
    uint32_t wide = value << (8 - bits);
    for (int filled = bits; filled < 8; filled += bits)
        wide |= wide >> bits;
    return wide & 0xFF;
}

// One pixel of the file in its own channel order, as 0xAARRGGBB. The 16-bit types keep red in the top bits and
// alpha (when present) in the lowest ones; the byte types store red first.
uint32_t FilePixelToArgb(const cPvrImage& image, const uint8_t* p) {
    // Decompressed PVRTC is stored as bytes R, G, B, A whatever the engine format, so it takes the
    // same path as A8R8G8B8.
    if (image.redFirst)
        return plat::Argb(p[3], p[0], p[1], p[2]);
    switch (image.engineFormat) {
    case kA8R8G8B8:
        return plat::Argb(p[3], p[0], p[1], p[2]);
    case kR8G8B8:
        return plat::Argb(0xFF, p[0], p[1], p[2]);
    case kA4R4G4B4: {
        // A little-endian 16-bit word with red in bits 12 to 15, green in 8 to 11, blue in 4 to 7
        // and alpha in 0 to 3.
        const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
        return plat::Argb(Widen(v, 4), Widen(v >> 12, 4), Widen(v >> 8, 4), Widen(v >> 4, 4));
    }
    case kA1R5G5B5: {
        const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
        // Alpha is bit 0 alone, red is bits 11 to 15, green 6 to 10 and blue 1 to 5.
        return plat::Argb((v & 1) ? 0xFF : 0, Widen(v >> 11, 5), Widen(v >> 6, 5), Widen(v >> 1, 5));
    }
    case kR5G6B5: {
        const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
        // No alpha bits, so the pixel is made fully opaque.
        return plat::Argb(0xFF, Widen(v >> 11, 5), Widen(v >> 5, 6), Widen(v, 5));
    }
    default:
        return 0;
    }
}

} // namespace

// keepCompressed is cleared here and never set, so every accepted type reaches the device as plain
// pixels.
int32_t PvrTypeToEngineFormat(uint32_t pixelType, bool& keepCompressed, bool& decompress) {
    keepCompressed = false;
    decompress = false;
    switch (pixelType) {
    case kTypeRgba4444:
        return kA4R4G4B4;
    case kTypeRgba5551:
        return kA1R5G5B5;
    case kTypeRgba8888:
        return kA8R8G8B8;
    case kTypeRgb565:
        return kR5G6B5;
    case kTypeRgb888:
        return kR8G8B8;
    case kTypePvrtc2:
    case kTypePvrtc4:
        decompress = true;
        return kA8R8G8B8;
    default:
        return 0;
    }
}

bool ReadPvrImage(cPvrImage& image) {
    // 44 bytes is the smaller of the two accepted header sizes, so anything shorter cannot be a
    // PVR file.
    if (!image.data.data() || image.data.size() < 44)
        return false;
    const uint8_t* header = image.data.data();
    const size_t available = image.data.size();

    const uint32_t headerSize = plat::LoadLe32(header);
    const uint32_t flags = plat::LoadLe32(header + 16);
    // The header size also says where the pixel data starts, so only the two known sizes are
    // accepted.
    if (headerSize != 44 && headerSize != 52)
        return false;
    if (headerSize > available)
        return false;
    // Only the first surface is read, so a surface count is of no further use; cube maps are refused below.
    const uint32_t pixelType = flags & 0xFF;
    // Twiddled order is accepted only for PVRTC, because the decompressor handles it; plain pixels
    // are copied in row order.
    if ((flags & kFlagTwiddled) && pixelType != kTypePvrtc2 && pixelType != kTypePvrtc4)
        return false;
    bool keepCompressed = false;
    bool decompress = false;
    const int32_t engineFormat = PvrTypeToEngineFormat(pixelType, keepCompressed, decompress);
    if (engineFormat == 0 || (flags & kFlagCubeMap))
        return false;
    (void)kFlagMipMaps; // further levels follow the top one and are not read

    const uint32_t height = plat::LoadLe32(header + 4);
    const uint32_t width = plat::LoadLe32(header + 8);
    // The same limits as the other readers; the pixel count is taken in 64 bits so it cannot wrap.
    if (width == 0 || height == 0 || width > plat::kMaxImageDimension || height > plat::kMaxImageDimension ||
        uint64_t(width) * height > plat::kMaxImagePixels)
        return false;
    const std::span<const uint8_t> data(header + headerSize, available - headerSize);

    image.width = width;
    image.height = height;
    image.engineFormat = engineFormat;
    image.compressedSize = 0;
    if (decompress) {
        const bool twoBit = pixelType == kTypePvrtc2;
        const size_t needed = PvrtcDataSize(twoBit, width, height);
        // A required size of 0 is refused together with data shorter than the PVRTC blocks need.
        if (needed == 0 || data.size() < needed)
            return false;
        // Four zeroed bytes per pixel take the decompressed R, G, B, A output.
        image.ownedPixels.assign(size_t(width) * height * 4, 0);
        if (!DecompressPvrtc(data, twoBit, width, height, true, image.ownedPixels.data()))
            return false;
        // pixels points into ownedPixels, so that vector must keep its storage while the pixels
        // are used.
        image.pixels = image.ownedPixels.data();
        image.redFirst = true;
        image.owned = true;
        return true;
    }
    // For example, a 256 x 256 R5G6B5 image needs 256 * 256 * 2 = 131072 bytes after the header.
    if (data.size() < uint64_t(width) * height * BytesPerPixel(engineFormat))
        return false;
    image.ownedPixels.clear();
    // The pixels point into the caller's bytes, which must stay alive until they have been copied.
    image.pixels = data.data();
    image.redFirst = false;
    image.owned = false;
    return true;
}

bool CopyPvrPixels(const cPvrImage& image, uint8_t* destination, size_t pitch) {
    const plat::PixelLayout layout = LayoutOf(image.engineFormat);
    if (!image.pixels || !destination || layout == plat::PixelLayout::Unknown)
        return false;
    // Decompressed pixels are always 4 bytes each, whatever their engine format.
    const uint32_t sourceBytes = image.redFirst ? 4 : BytesPerPixel(image.engineFormat);
    // Each row is converted to 0xAARRGGBB, then packed into the destination format, so the
    // texture's pitch may differ from the source row size.
    std::vector<uint32_t> row(image.width);
    for (uint32_t y = 0; y < image.height; ++y) {
        const uint8_t* source = image.pixels + size_t(y) * image.width * sourceBytes;
        for (uint32_t x = 0; x < image.width; ++x)
            row[x] = FilePixelToArgb(image, source + size_t(x) * sourceBytes);
        if (!plat::PackPixels(layout, row.data(), image.width, 1, destination + size_t(y) * pitch, pitch))
            return false;
    }
    return true;
}
