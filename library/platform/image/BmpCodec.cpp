// Windows bitmap reading: palette (1, 4, 8 bits, plain or run-length coded), 16, 24 and 32 bits with bit masks.
#include "platform/BinaryReader.h"
#include "platform/image/ImageCodecs.h"

#include <bit>

namespace plat::image_detail {

namespace {

// Compression codes of the bitmap info header: plain, 8-bit and 4-bit run-length, and bit masks
// without or with alpha.
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

// paletteEntrySize is 3 bytes for the 12-byte core header, otherwise 4. The masks are used only
// above 8 bits.
struct BmpHeader {
    uint32_t dataOffset = 0;
    uint32_t headerSize = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    bool topDown = false;
    uint32_t bitCount = 0;
    uint32_t compression = kRgb;
    uint32_t paletteOffset = 0;
    uint32_t paletteEntrySize = 4;
    uint32_t paletteCount = 0;
    uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
};

bool ParseHeader(std::span<const uint8_t> data, BmpHeader& h) {
    // 26 bytes is the 14-byte file header plus the smallest (12-byte) info header.
    if (data.size() < 26)
        return false;
    BinaryReader file(data);
    if (file.U8() != 'B' || file.U8() != 'M')
        return false;
    file.Skip(8); // file size and reserved words
    h.dataOffset = file.U32();
    h.headerSize = file.U32();
    if (h.headerSize != 12 && h.headerSize != 40 && h.headerSize != 52 && h.headerSize != 56 && h.headerSize != 108 &&
        h.headerSize != 124)
        return false;
    BinaryReader info = file.At(14, h.headerSize);
    info.Skip(4); // its own size
    uint32_t planes;
    if (h.headerSize == 12) {
        h.width = info.U16();
        h.height = info.U16();
        planes = info.U16();
        h.bitCount = info.U16();
        h.paletteEntrySize = 3;
    } else {
        int32_t width = info.I32();
        int32_t height = info.I32();
        // A negative height means rows are stored top-down. INT32_MIN is refused because negating
        // it overflows.
        if (!info.Ok() || width <= 0 || height == 0 || height == INT32_MIN)
            return false;
        h.width = uint32_t(width);
        h.topDown = height < 0;
        h.height = uint32_t(height < 0 ? -height : height);
        planes = info.U16();
        h.bitCount = info.U16();
        h.compression = info.U32();
        info.Skip(12); // image size and resolution
        h.paletteCount = info.U32();
    }
    if (!info.Ok())
        return false;
    if (planes != 1 || !SizeAcceptable(h.width, h.height))
        return false;
    switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    // Compression must fit the depth.
    switch (h.compression) {
    case kRgb:
        break;
    // Run-length data is read only bottom-up and only at its own depth.
    case kRle8:
        if (h.bitCount != 8 || h.topDown)
            return false;
        break;
    case kRle4:
        if (h.bitCount != 4 || h.topDown)
            return false;
        break;
    case kBitfields:
    case kAlphaBitfields:
        if (h.bitCount != 16 && h.bitCount != 32)
            return false;
        break;
    default:
        return false;
    }
    // afterHeader ends up where the palette starts. With a 40-byte header, the masks follow it at
    // 54, pushing the palette on: three masks give 66. Larger headers hold the masks at 54 inside
    // themselves, and 56 and up always include alpha.
    size_t afterHeader = 14 + size_t(h.headerSize);
    if (h.compression == kBitfields || h.compression == kAlphaBitfields) {
        size_t maskCount = h.compression == kAlphaBitfields ? 4 : 3;
        size_t maskStart = 14 + 40;
        if (h.headerSize == 40)
            afterHeader += maskCount * 4;
        else if (h.headerSize >= 56)
            maskCount = 4;
        BinaryReader masks = file.At(maskStart, maskCount * 4);
        for (size_t i = 0; i < maskCount; ++i)
            h.masks[i] = masks.U32();
        if (!masks.Ok())
            return false;
    } else if (h.bitCount == 16) {
        // Without masks, 16 bits is 5-5-5, and 24 and 32 bits are 8-8-8 with no alpha mask, so
        // those pixels come out opaque.
        h.masks[0] = 0x7c00;
        h.masks[1] = 0x03e0;
        h.masks[2] = 0x001f;
    } else if (h.bitCount >= 24) {
        h.masks[0] = 0xff0000;
        h.masks[1] = 0x00ff00;
        h.masks[2] = 0x0000ff;
    }
    if (h.bitCount <= 8) {
        // A count of 0 or above 2^bits means the full table: 8 bits with 0 gives 256. The whole
        // table must lie within the data.
        uint32_t maxCount = 1u << h.bitCount;
        if (h.paletteCount == 0 || h.paletteCount > maxCount)
            h.paletteCount = maxCount;
        h.paletteOffset = uint32_t(afterHeader);
        if (size_t(h.paletteOffset) + size_t(h.paletteCount) * h.paletteEntrySize > data.size())
            return false;
    }
    // Pixel data must start after the headers and inside the data, which also keeps data.size() -
    // dataOffset from underflowing later.
    if (h.dataOffset < afterHeader || h.dataOffset >= data.size())
        return false;
    return true;
}

PixelLayout LayoutOf(const BmpHeader& h) {
    if (h.bitCount <= 8)
        return PixelLayout::P8;
    if (h.bitCount == 24)
        return PixelLayout::R8G8B8;
    if (h.bitCount == 16) {
        // A 6-bit green mask selects 5-6-5; otherwise a non-zero alpha mask picks the A variant.
        if (h.masks[1] == 0x07e0)
            return PixelLayout::R5G6B5;
        return h.masks[3] ? PixelLayout::A1R5G5B5 : PixelLayout::X1R5G5B5;
    }
    return h.masks[3] ? PixelLayout::A8R8G8B8 : PixelLayout::X8R8G8B8;
}

struct MaskChannel {
    int shift = 0;
    int bits = 0;
};

// Shift and width of a mask: 0x07e0 gives shift 5, bits 6. A zero mask gives 0 and 0.
MaskChannel Channel(uint32_t mask) {
    if (mask == 0)
        return {};
    return {std::countr_zero(mask), std::popcount(mask)};
}

// Byte pairs: a non-zero count repeats the value; 0,0 ends a row; 0,1 ends the image; 0,2 moves by
// the next two bytes; 0,n copies n literal pixels padded to an even byte count. Pixels never
// written stay 0, and indices beyond the palette become opaque black.
bool DecodeRle(std::span<const uint8_t> data, const BmpHeader& h, const uint32_t* palette, ImageLevel& level) {
    size_t pos = h.dataOffset;
    uint32_t x = 0, y = 0; // y counts rows from the bottom
    bool four = h.compression == kRle4;
    auto put = [&](uint32_t index) {
        // Pixels outside the image are dropped but x still advances. Rows are counted from the
        // bottom and stored top-first.
        if (x < h.width && y < h.height)
            level.pixels[size_t(h.height - 1 - y) * h.width + x] =
                index < h.paletteCount ? palette[index] : 0xff000000u;
        ++x;
    };
    while (pos + 2 <= data.size()) {
        uint8_t count = data[pos], value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            for (uint32_t i = 0; i < count; ++i)
                put(four ? ((i & 1) ? (value & 0x0f) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (pos + 2 > data.size())
                return false;
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
        } else {
            // For 4-bit data with value 5: 3 bytes, padded to 4. The high nibble comes first.
            size_t bytes = four ? (value + 1) / 2 : value;
            size_t padded = (bytes + 1) & ~size_t(1);
            if (pos + padded > data.size())
                return false;
            for (uint32_t i = 0; i < value; ++i) {
                uint8_t b = data[pos + (four ? i / 2 : i)];
                put(four ? ((i & 1) ? (b & 0x0f) : (b >> 4)) : b);
            }
            pos += padded;
        }
        if (y >= h.height)
            return true;
    }
    return false;
}

} // namespace

bool IsBmp(std::span<const uint8_t> data) {
    BmpHeader h;
    return ParseHeader(data, h);
}

bool BmpInfo(std::span<const uint8_t> data, ImageInfo& info, std::string* error) {
    BmpHeader h;
    if (!ParseHeader(data, h)) {
        SetError(error, "damaged bitmap header");
        return false;
    }
    info.width = h.width;
    info.height = h.height;
    info.mipLevels = 1;
    info.layout = LayoutOf(h);
    return true;
}

bool DecodeBmp(std::span<const uint8_t> data, DecodedImage& image, std::string* error) {
    BmpHeader h;
    if (!ParseHeader(data, h)) {
        SetError(error, "damaged bitmap header");
        return false;
    }
    image.info.width = h.width;
    image.info.height = h.height;
    image.info.layout = LayoutOf(h);
    image.levels.resize(1);
    ImageLevel& level = image.levels[0];
    level.width = h.width;
    level.height = h.height;
    // Zero-filled first, so pixels that run-length data skips remain 0.
    level.pixels.assign(size_t(h.width) * h.height, 0);

    uint32_t palette[256] = {};
    for (uint32_t i = 0; i < h.paletteCount && h.bitCount <= 8; ++i) {
        const uint8_t* e = data.data() + h.paletteOffset + size_t(i) * h.paletteEntrySize;
        // Entries are stored blue, green, red; each becomes opaque ARGB.
        palette[i] = 0xff000000u | (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
    }
    if (h.compression == kRle8 || h.compression == kRle4) {
        if (!DecodeRle(data, h, palette, level)) {
            SetError(error, "damaged run-length bitmap data");
            return false;
        }
        return true;
    }

    // Rows are padded to 4 bytes: width 3 at 24 bits is 72 bits, so (72+31)/32*4 = 12 bytes.
    size_t stride = ((size_t(h.width) * h.bitCount + 31) / 32) * 4;
    if (stride * h.height > data.size() - h.dataOffset) {
        SetError(error, "bitmap data ends early");
        return false;
    }
    MaskChannel ch[4] = {Channel(h.masks[0]), Channel(h.masks[1]), Channel(h.masks[2]), Channel(h.masks[3])};
    for (uint32_t row = 0; row < h.height; ++row) {
        const uint8_t* src = data.data() + h.dataOffset + stride * row;
        // Bottom-up files store the last image row first.
        uint32_t y = h.topDown ? row : h.height - 1 - row;
        uint32_t* out = level.pixels.data() + size_t(y) * h.width;
        for (uint32_t x = 0; x < h.width; ++x) {
            if (h.bitCount <= 8) {
                uint32_t bitPos = x * h.bitCount;
                // Indices are packed from the high bit: at 4 bits, x=3 gives bitPos 12, byte 1,
                // shift 0, so the low nibble.
                uint32_t index = (src[bitPos / 8] >> (8 - h.bitCount - bitPos % 8)) & ((1u << h.bitCount) - 1);
                out[x] = index < h.paletteCount ? palette[index] : 0xff000000u;
                continue;
            }
            uint32_t v;
            if (h.bitCount == 16)
                v = LoadLe16(src + x * 2);
            else if (h.bitCount == 24)
                v = uint32_t(src[x * 3]) | (uint32_t(src[x * 3 + 1]) << 8) | (uint32_t(src[x * 3 + 2]) << 16);
            else
                v = LoadLe32(src + x * 4);
            uint32_t c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = Widen((v & h.masks[k]) >> ch[k].shift, ch[k].bits);
            // Without an alpha mask the pixel is opaque.
            uint32_t a = h.masks[3] ? c[3] : 0xff;
            out[x] = (a << 24) | (c[0] << 16) | (c[1] << 8) | c[2];
        }
    }
    return true;
}

} // namespace plat::image_detail
