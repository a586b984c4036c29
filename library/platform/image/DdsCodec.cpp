// DDS reading (uncompressed layouts described by bit masks; DXT1, DXT3, DXT5; mip levels) and writing.
#include "platform/image/Dds.h"

#include "platform/BinaryReader.h"
#include "platform/BinaryWriter.h"
#include "platform/image/Dxt.h"
#include "platform/image/ImageCodecs.h"
#include "platform/image/PixelLayout.h"

#include <algorithm>
#include <bit>

namespace plat {

namespace {

using image_detail::SetError;

// DecodeDds seeks to this offset before reading level 0, and IsDds refuses data shorter than this,
// so the fixed-offset header reads never run past the buffer.
constexpr size_t kHeaderBytes = 128; // magic plus the 124-byte header
// EncodeDds always sets the caps, height, width and pixel-format bits, then adds linear size for
// DXT or pitch otherwise, and adds mip count only when there is more than one level; ParseHeader
// consults only the mip-count bit.
constexpr uint32_t kFlagCaps = 0x1, kFlagHeight = 0x2, kFlagWidth = 0x4, kFlagPitch = 0x8, kFlagPixelFormat = 0x1000,
                   kFlagMipCount = 0x20000, kFlagLinearSize = 0x80000;
// In ParseHeader the FourCC bit selects the compressed path, and uncompressed data needs at least
// one of RGB, luminance or alpha. Either alpha bit keeps the alpha mask; without one, the alpha
// mask is cleared.
constexpr uint32_t kPfAlphaPixels = 0x1, kPfAlpha = 0x2, kPfFourCc = 0x4, kPfRgb = 0x40, kPfLuminance = 0x20000;
// These are written by EncodeDds only; complex and mipmap are added when more than one level is
// written.
constexpr uint32_t kCapsComplex = 0x8, kCapsTexture = 0x1000, kCapsMipmap = 0x400000;
// If either bit is set in caps2, ParseHeader refuses the file.
constexpr uint32_t kCaps2Cubemap = 0x200, kCaps2Volume = 0x200000;

// The first character goes into the lowest byte. Each char is cast through uint8_t first, so a
// char with its high bit set cannot sign-extend into the other bytes.
constexpr uint32_t FourCc(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

// One row ties a layout to the pixel-format flags, bit count and four masks. ParseHeader uses it
// to name a parsed layout, and EncodeDds uses it to write the pixel-format block.
struct MaskFormat {
    PixelLayout layout;
    uint32_t flags, bits, r, g, b, a;
};

// When parsing, a row matches only if all of the bit count, the luminance flag and the four masks
// are equal. When encoding, the row is found by layout. L8 and A8L8 keep green and blue zero
// because luminance is read from the red slot.
constexpr MaskFormat kMaskFormats[] = {
    {PixelLayout::A8R8G8B8, kPfRgb | kPfAlphaPixels, 32, 0xff0000, 0xff00, 0xff, 0xff000000},
    {PixelLayout::X8R8G8B8, kPfRgb, 32, 0xff0000, 0xff00, 0xff, 0},
    {PixelLayout::R8G8B8, kPfRgb, 24, 0xff0000, 0xff00, 0xff, 0},
    {PixelLayout::R5G6B5, kPfRgb, 16, 0xf800, 0x7e0, 0x1f, 0},
    {PixelLayout::X1R5G5B5, kPfRgb, 16, 0x7c00, 0x3e0, 0x1f, 0},
    {PixelLayout::A1R5G5B5, kPfRgb | kPfAlphaPixels, 16, 0x7c00, 0x3e0, 0x1f, 0x8000},
    {PixelLayout::A4R4G4B4, kPfRgb | kPfAlphaPixels, 16, 0xf00, 0xf0, 0xf, 0xf000},
    {PixelLayout::L8, kPfLuminance, 8, 0xff, 0, 0, 0},
    {PixelLayout::A8L8, kPfLuminance | kPfAlphaPixels, 16, 0xff, 0, 0, 0xff00},
};

// The compressed flag chooses which fields matter: kind for DXT, or bits, luminance and masks
// otherwise. The fields of the other path keep their defaults.
struct DdsHeader {
    uint32_t width = 0, height = 0, mipCount = 1;
    bool compressed = false;
    DxtKind kind = DxtKind::Dxt1;
    PixelLayout layout = PixelLayout::Unknown;
    uint32_t bits = 0;
    bool luminance = false;
    uint32_t masks[4] = {0, 0, 0, 0}; // red (or luminance), green, blue, alpha
};

// The checks run in this order: truncation, size limits, cube or volume, mip count, then pixel
// format. The "DDS " magic is not checked here.
bool ParseHeader(std::span<const uint8_t> data, DdsHeader& h, std::string* error) {
    // This is a window over the 124 header bytes after the magic. All reads below come from it,
    // and header.Ok() is checked once, after the last read.
    BinaryReader header = BinaryReader(data).At(4, kHeaderBytes - 4);
    header.Skip(4); // its own size
    const uint32_t flags = header.U32();
    h.height = header.U32();
    h.width = header.U32();
    header.Skip(8); // pitch and depth
    const uint32_t mipCount = header.U32();
    header.Skip(48); // reserved words and the pixel format's size
    const uint32_t pfFlags = header.U32();
    const uint32_t fourCc = header.U32();
    const uint32_t bits = header.U32();
    uint32_t masks[4];
    for (uint32_t& mask : masks)
        mask = header.U32();
    header.Skip(4); // caps
    const uint32_t caps2 = header.U32();
    if (!header.Ok()) {
        SetError(error, "DDS header cut short");
        return false;
    }
    if (!image_detail::SizeAcceptable(h.width, h.height)) {
        SetError(error, "DDS size out of range");
        return false;
    }
    if (caps2 & (kCaps2Cubemap | kCaps2Volume)) {
        SetError(error, "cube and volume DDS files are not textures");
        return false;
    }
    // This is the number of levels that halving the larger side down to 1 produces. For example,
    // 300 gives bit_width 9: 300, 150, 75, 37, 18, 9, 4, 2, 1.
    uint32_t maxLevels = uint32_t(std::bit_width(std::max(h.width, h.height)));
    // The stored count is used only when the mip-count flag is set and the count is non-zero. A
    // file with count 5 but the flag clear decodes as one level.
    h.mipCount = (flags & kFlagMipCount) && mipCount > 0 ? mipCount : 1;
    if (h.mipCount > maxLevels) {
        SetError(error, "DDS mip count out of range");
        return false;
    }
    // The compressed path returns early and leaves bits and masks at zero, since level sizes then
    // come from DxtLevelSize.
    if (pfFlags & kPfFourCc) {
        h.compressed = true;
        if (fourCc == FourCc('D', 'X', 'T', '1')) {
            h.kind = DxtKind::Dxt1;
            h.layout = PixelLayout::Dxt1;
        } else if (fourCc == FourCc('D', 'X', 'T', '3')) {
            h.kind = DxtKind::Dxt3;
            h.layout = PixelLayout::Dxt3;
        } else if (fourCc == FourCc('D', 'X', 'T', '5')) {
            h.kind = DxtKind::Dxt5;
            h.layout = PixelLayout::Dxt5;
        } else {
            SetError(error, "unsupported DDS compression");
            return false;
        }
        return true;
    }
    h.bits = bits;
    for (int k = 0; k < 4; ++k)
        h.masks[k] = masks[k];
    // With the alpha mask cleared, DecodeDds gives every pixel alpha 0xff.
    if (!(pfFlags & kPfAlphaPixels) && !(pfFlags & kPfAlpha))
        h.masks[3] = 0;
    h.luminance = (pfFlags & kPfLuminance) != 0;
    // Only whole-byte pixel sizes are accepted, because DecodeDds assembles pixels byte by byte.
    // The masks themselves are not checked here.
    if (!(pfFlags & (kPfRgb | kPfLuminance | kPfAlpha)) ||
        (h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32)) {
        SetError(error, "unsupported DDS pixel format");
        return false;
    }
    // For example, 16 bits with masks 0xf800, 0x7e0, 0x1f and 0 gives R5G6B5. With no match, the
    // layout stays Unknown, yet the masks still drive decoding.
    for (const MaskFormat& f : kMaskFormats) {
        bool lum = (f.flags & kPfLuminance) != 0;
        if (f.bits == h.bits && lum == h.luminance && f.r == h.masks[0] && f.g == h.masks[1] && f.b == h.masks[2] &&
            f.a == h.masks[3]) {
            h.layout = f.layout;
            break;
        }
    }
    return true;
}

// The masked bits are shifted down by the mask's trailing zeros and widened from popcount bits.
// For example, mask 0x7e0 on value 0x7e0 gives 0x3f, 6 bits, which widens to 0xff.
uint32_t MaskedChannel(uint32_t value, uint32_t mask) {
    if (mask == 0)
        return 0;
    return image_detail::Widen((value & mask) >> std::countr_zero(mask), std::popcount(mask));
}

} // namespace

namespace image_detail {

// Offset 76 is 72 bytes into the header, the word that ParseHeader's 48-byte skip passes over as
// the pixel format's size.
bool IsDds(std::span<const uint8_t> data) {
    if (data.size() < kHeaderBytes || std::memcmp(data.data(), "DDS ", 4) != 0)
        return false;
    // The header's own size and its pixel format's.
    const BinaryReader file(data);
    return file.At(4, 4).U32() == 124 && file.At(4 + 72, 4).U32() == 32;
}

// Only the header is parsed, so a file whose level data is cut short still answers true here.
bool DdsInfo(std::span<const uint8_t> data, ImageInfo& info, std::string* error) {
    DdsHeader h;
    if (!ParseHeader(data, h, error))
        return false;
    info.width = h.width;
    info.height = h.height;
    info.mipLevels = h.mipCount;
    info.layout = h.layout;
    return true;
}

// Levels are read back to back after the header. On a short level it returns false with the
// earlier levels already pushed; DecodeImage clears the image in that case.
bool DecodeDds(std::span<const uint8_t> data, DecodedImage& image, std::string* error) {
    DdsHeader h;
    if (!ParseHeader(data, h, error))
        return false;
    image.info.width = h.width;
    image.info.height = h.height;
    image.info.mipLevels = h.mipCount;
    image.info.layout = h.layout;
    BinaryReader file(data);
    file.Seek(kHeaderBytes);
    for (uint32_t i = 0; i < h.mipCount; ++i) {
        // Each side halves and rounds down, never below 1. For example, 5x3 gives 2x1 at level 1
        // and 1x1 at level 2.
        uint32_t w = std::max(1u, h.width >> i), ht = std::max(1u, h.height >> i);
        // Rows are taken as tightly packed. For example, 24-bit 5x3 is 15 × 3 = 45 bytes, and DXT1
        // 5x3 is 2 × 1 blocks × 8 = 16 bytes.
        size_t bytes = h.compressed ? DxtLevelSize(h.kind, w, ht) : (size_t(w) * h.bits / 8) * ht;
        const std::span<const uint8_t> stored = file.Bytes(bytes);
        if (!file.Ok()) {
            SetError(error, "DDS data ends early");
            return false;
        }
        ImageLevel level;
        level.width = w;
        level.height = ht;
        level.pixels.resize(size_t(w) * ht);
        const uint8_t* src = stored.data();
        if (h.compressed) {
            // For compressed levels, both the stored blocks and the decompressed pixels are kept.
            level.blocks.assign(src, src + bytes);
            DecompressDxt(h.kind, src, w, ht, level.pixels.data());
        } else {
            uint32_t pixelBytes = h.bits / 8;
            for (size_t n = 0; n < level.pixels.size(); ++n) {
                uint32_t v = 0;
                // The pixel's bytes are assembled lowest byte first into v, so masks apply to the
                // value as stored.
                for (uint32_t k = 0; k < pixelBytes; ++k)
                    v |= uint32_t(src[n * pixelBytes + k]) << (8 * k);
                uint32_t r = MaskedChannel(v, h.masks[0]);
                // For luminance, the one grey value is copied into all three colour channels.
                uint32_t g = h.luminance ? r : MaskedChannel(v, h.masks[1]);
                uint32_t b = h.luminance ? r : MaskedChannel(v, h.masks[2]);
                uint32_t a = h.masks[3] ? MaskedChannel(v, h.masks[3]) : 0xff;
                // Each channel is already widened to 8 bits, so they pack directly as 0xAARRGGBB.
                level.pixels[n] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
        image.levels.push_back(std::move(level));
    }
    return true;
}

} // namespace image_detail

// Arguments are validated, then the 128-byte header is written, then the level bytes are appended
// in the given order. On any refusal, out is left empty.
bool EncodeDds(PixelLayout layout, uint32_t width, uint32_t height, const std::vector<std::vector<uint8_t>>& levels,
               std::vector<uint8_t>& out) {
    out.clear();
    if (width == 0 || height == 0 || levels.empty() || BitsPerPixel(layout) == 0 || layout == PixelLayout::P8)
        return false;
    // This uses the same halving as DecodeDds, so a written file reads back with the same level
    // sizes.
    for (size_t i = 0; i < levels.size(); ++i) {
        uint32_t w = std::max(1u, width >> i), h = std::max(1u, height >> i);
        if (levels[i].size() != LevelBytes(layout, w, h))
            return false;
    }
    bool compressed = IsDxt(layout);
    const MaskFormat* format = nullptr;
    // A layout without a table row is refused.
    if (!compressed) {
        for (const MaskFormat& f : kMaskFormats)
            if (f.layout == layout)
                format = &f;
        if (!format)
            return false;
    }
    uint32_t flags = kFlagCaps | kFlagHeight | kFlagWidth | kFlagPixelFormat;
    flags |= compressed ? kFlagLinearSize : kFlagPitch;
    if (levels.size() > 1)
        flags |= kFlagMipCount;
    uint32_t caps = kCapsTexture;
    if (levels.size() > 1)
        caps |= kCapsComplex | kCapsMipmap;

    BinaryWriter file;
    file.Text("DDS ");
    file.U32(124);
    file.U32(flags);
    file.U32(height);
    file.U32(width);
    // For DXT this is the byte size of level 0; otherwise it is the row bytes of level 0.
    file.U32(uint32_t(compressed ? levels[0].size() : RowBytes(layout, width)));
    file.U32(0); // depth
    // The count is written even for a single level, but the reader ignores it unless the mip-count
    // flag is set.
    file.U32(uint32_t(levels.size()));
    // These 44 bytes and the following size word make up the 48 bytes that ParseHeader skips.
    for (int i = 0; i < 11; ++i)
        file.U32(0); // reserved
    file.U32(32);    // the pixel format's size
    if (compressed) {
        file.U32(kPfFourCc);
        // Any layout other than Dxt1 or Dxt3 is written as DXT5.
        file.U32(layout == PixelLayout::Dxt1   ? FourCc('D', 'X', 'T', '1')
                 : layout == PixelLayout::Dxt3 ? FourCc('D', 'X', 'T', '3')
                                               : FourCc('D', 'X', 'T', '5'));
        for (int i = 0; i < 5; ++i)
            file.U32(0); // bit count and masks
    } else {
        file.U32(format->flags);
        file.U32(0); // no four-character code
        // These values follow the same order ParseHeader reads: bit count, then red, green, blue
        // and alpha masks.
        for (uint32_t value : {format->bits, format->r, format->g, format->b, format->a})
            file.U32(value);
    }
    file.U32(caps);
    // caps2 stays zero, so the reader does not see a cube or volume. These words bring the header
    // to 124 bytes.
    for (int i = 0; i < 4; ++i)
        file.U32(0); // further caps and a reserved word
    out = file.Take();
    for (const auto& level : levels)
        out.insert(out.end(), level.begin(), level.end());
    return true;
}

} // namespace plat
