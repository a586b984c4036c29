// Pixel format layouts and their decoding into 32-bit ARGB, including the DXT block formats.
#include "platform/d3d9/Formats.h"

#include "platform/ByteOrder.h"

#include <cstring>

namespace plat::d3d9 {

bool IsDepthFormat(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D32:
    case D3DFMT_D15S1:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
    case D3DFMT_D16:
        return true;
    default:
        return false;
    }
}

bool IsBlockCompressed(D3DFORMAT format) {
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 || format == D3DFMT_DXT4 ||
           format == D3DFMT_DXT5;
}

bool IsBackBufferFormat(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_UNKNOWN:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        return true;
    default:
        return false;
    }
}

bool IsColorFormat(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_R8G8B8:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_DXT1:
    case D3DFMT_DXT3:
    case D3DFMT_DXT5:
        return true;
    default:
        return false;
    }
}

// Pixel formats not listed here take 4 bytes per pixel. For the block formats, width 10 needs 3
// blocks: DXT1 gives 24 bytes and DXT5 gives 48.
UINT RowPitch(D3DFORMAT format, UINT width) {
    switch (format) {
    case D3DFMT_R8G8B8:
        return width * 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
        return width * 2;
    case D3DFMT_DXT1:
        return (width + 3) / 4 * 8;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        return (width + 3) / 4 * 16;
    default:
        return width * 4;
    }
}

// Height 10 in a DXT format gives 3 block rows.
UINT RowCount(D3DFORMAT format, UINT height) {
    return IsBlockCompressed(format) ? (height + 3) / 4 : height;
}

namespace {

// The top bits of each channel are copied into the low bits, so the channel maximum becomes 255.
// For red 31: 248 | 7 = 255. For green 63: 252 | 3 = 255.
uint32_t Expand565(uint16_t c) {
    uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    r = (r << 3) | (r >> 2);
    g = (g << 2) | (g >> 4);
    b = (b << 3) | (b >> 2);
    return (r << 16) | (g << 8) | b;
}

// Little-endian whatever the host's byte order.
uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The four colours of a DXT colour block; DXT1 blocks with c0 <= c1 have three colours and transparent black.
void BlockPalette(const uint8_t* block, bool dxt1, uint32_t palette[4]) {
    // The two end colours are compared as raw 16-bit values, not by brightness.
    uint16_t c0 = Read16(block), c1 = Read16(block + 2);
    uint32_t a = Expand565(c0), b = Expand565(c1);
    palette[0] = a | 0xFF000000u;
    palette[1] = b | 0xFF000000u;
    // Weighted mean per channel, truncated. With ends of 255 and 0, mix(2,1,3) gives 170 and
    // mix(1,2,3) gives 85.
    auto mix = [&](int wa, int wb, int div) {
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
            out |= ((ca * wa + cb * wb) / div) << shift;
        }
        return out;
    };
    // Only DXT1 switches modes; the colour half of the other DXT formats always has four opaque
    // colours.
    if (!dxt1 || c0 > c1) {
        palette[2] = mix(2, 1, 3);
        palette[3] = mix(1, 2, 3);
    } else {
        palette[2] = mix(1, 1, 2);
        palette[3] = 0;
    }
}

// DXT2 to DXT5 blocks are 16 bytes, alpha in the first 8 and colour in the last 8. Texel i is row
// i / 4, column i % 4, with 2-bit colour indices taken from the lowest bits up.
void DecodeBlock(D3DFORMAT format, const uint8_t* block, uint32_t out[16]) {
    const bool dxt1 = format == D3DFMT_DXT1;
    const uint8_t* colour = dxt1 ? block : block + 8;
    uint32_t palette[4];
    BlockPalette(colour, dxt1, palette);
    uint32_t indices = LoadLe32(colour + 4);
    for (int i = 0; i < 16; ++i)
        out[i] = palette[(indices >> (2 * i)) & 3];
    if (dxt1)
        return;
    uint8_t alpha[16];
    // Explicit 4-bit alpha, low nibble first. Multiplying by 17 maps 15 to 255 and 8 to 136.
    if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3) {
        for (int i = 0; i < 16; ++i) {
            uint32_t nibble = (block[i / 2] >> ((i & 1) * 4)) & 0xF;
            alpha[i] = static_cast<uint8_t>(nibble * 17);
        }
    } else {
        // Interpolated alpha. With a0 = 255 and a1 = 0, the eight-value table's third entry is 6 *
        // 255 / 7 = 218. Equal ends take the six-value branch, which adds fixed entries 0 and 255.
        uint32_t a0 = block[0], a1 = block[1];
        uint32_t table[8] = {a0, a1};
        if (a0 > a1) {
            for (int i = 1; i < 7; ++i)
                table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        } else {
            for (int i = 1; i < 5; ++i)
                table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
            table[6] = 0;
            table[7] = 255;
        }
        // 48 bits hold sixteen 3-bit table indices.
        uint64_t bits = 0;
        for (int i = 0; i < 6; ++i)
            bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
        for (int i = 0; i < 16; ++i)
            alpha[i] = static_cast<uint8_t>(table[(bits >> (3 * i)) & 7]);
    }
    // The alpha replaces the palette's alpha and keeps its RGB.
    for (int i = 0; i < 16; ++i)
        out[i] = (out[i] & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha[i]) << 24);
}

} // namespace

// The pitch is bytes per block row. Edge blocks are decoded whole and texels past the image are
// dropped: width 6 decodes two block columns and discards columns 6 and 7. out must hold width *
// height pixels.
void ConvertToArgb(D3DFORMAT format, const uint8_t* bytes, UINT pitch, UINT width, UINT height, uint32_t* out) {
    if (IsBlockCompressed(format)) {
        const UINT blockBytes = format == D3DFMT_DXT1 ? 8 : 16;
        for (UINT by = 0; by < (height + 3) / 4; ++by) {
            for (UINT bx = 0; bx < (width + 3) / 4; ++bx) {
                uint32_t texels[16];
                DecodeBlock(format, bytes + by * pitch + bx * blockBytes, texels);
                for (UINT i = 0; i < 16; ++i) {
                    UINT x = bx * 4 + i % 4, y = by * 4 + i / 4;
                    if (x < width && y < height)
                        out[static_cast<size_t>(y) * width + x] = texels[i];
                }
            }
        }
        return;
    }
    for (UINT y = 0; y < height; ++y) {
        const uint8_t* row = bytes + static_cast<size_t>(y) * pitch;
        uint32_t* dst = out + static_cast<size_t>(y) * width;
        for (UINT x = 0; x < width; ++x) {
            uint32_t c = 0;
            switch (format) {
            case D3DFMT_A8R8G8B8:
                // Reads the stored 32-bit value in the host's byte order.
                std::memcpy(&c, row + x * 4, 4);
                break;
            case D3DFMT_X8R8G8B8:
                std::memcpy(&c, row + x * 4, 4);
                c |= 0xFF000000u;
                break;
            case D3DFMT_R8G8B8:
                // Bytes are stored blue, green, red.
                c = 0xFF000000u | (row[x * 3 + 2] << 16) | (row[x * 3 + 1] << 8) | row[x * 3];
                break;
            case D3DFMT_R5G6B5:
                c = 0xFF000000u | Expand565(Read16(row + x * 2));
                break;
            case D3DFMT_X1R5G5B5:
            case D3DFMT_A1R5G5B5: {
                uint16_t v = Read16(row + x * 2);
                uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                r = (r << 3) | (r >> 2);
                g = (g << 3) | (g >> 2);
                b = (b << 3) | (b >> 2);
                // Bit 15 is the alpha of A1R5G5B5, mapped to 0 or 255. X1R5G5B5 is always opaque.
                uint32_t a = (format == D3DFMT_X1R5G5B5 || (v & 0x8000)) ? 0xFF : 0;
                c = (a << 24) | (r << 16) | (g << 8) | b;
                break;
            }
            case D3DFMT_A4R4G4B4:
            case D3DFMT_X4R4G4B4: {
                uint16_t v = Read16(row + x * 2);
                // Each 4-bit channel times 17 spans 0..255.
                uint32_t a = format == D3DFMT_X4R4G4B4 ? 0xFF : ((v >> 12) & 15) * 17;
                c = (a << 24) | (((v >> 8) & 15) * 17 << 16) | (((v >> 4) & 15) * 17 << 8) | ((v & 15) * 17);
                break;
            }
            default:
                // Formats without a case here, the depth formats among them, read as opaque black.
                c = 0xFF000000u;
                break;
            }
            dst[x] = c;
        }
    }
}

// Only the three 16-bit formats change the pixels. The result has a zero alpha byte. Red 0xCD
// (205) keeps 25 after >> 3 and widens to 200 | 6 = 206.
void ReduceToDisplayFormat(D3DFORMAT format, uint32_t* pixels, size_t count) {
    if (!IsSixteenBitDisplay(format))
        return;
    // R5G6B5 keeps 6 bits of green, the 1-5-5-5 formats 5.
    const uint32_t greenBits = format == D3DFMT_R5G6B5 ? 6 : 5;
    // Shifting right by 2 * bits - 8 copies the top bits down, as Expand565 does: 2 for 5 bits, 4
    // for 6 bits.
    const auto widen = [](uint32_t value, uint32_t bits) { return (value << (8 - bits)) | (value >> (2 * bits - 8)); };
    for (size_t i = 0; i < count; ++i) {
        const uint32_t c = pixels[i];
        const uint32_t r = ((c >> 16) & 0xFF) >> 3, g = ((c >> 8) & 0xFF) >> (8 - greenBits), b = (c & 0xFF) >> 3;
        pixels[i] = (widen(r, 5) << 16) | (widen(g, greenBits) << 8) | widen(b, 5);
    }
}

} // namespace plat::d3d9
