// Targa reading: colour-mapped, true-colour and grey images, plain or run-length coded, in either row order.
// Targa has no signature, so its header is checked strictly for consistency before the data counts as one.
#include "platform/BinaryReader.h"
#include "platform/image/ImageCodecs.h"

namespace plat::image_detail {

namespace {

// Fields of the 18-byte Targa header plus derived offsets: mapOffset is where the colour map
// starts, after the header and the image ID field, and dataOffset is where pixel data starts.
struct TgaHeader {
    uint32_t idLength = 0;
    uint32_t mapType = 0;
    uint32_t imageType = 0;
    uint32_t mapFirst = 0;
    uint32_t mapLength = 0;
    uint32_t mapEntryBits = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bits = 0;
    uint32_t alphaBits = 0;
    bool topDown = false;
    bool rightToLeft = false;
    size_t mapOffset = 0;
    size_t dataOffset = 0;
};

bool IsMapped(uint32_t type) {
    return type == 1 || type == 9;
}
bool IsGrey(uint32_t type) {
    return type == 3 || type == 11;
}
// Types 9, 10 and 11 are the run-length forms of types 1, 2 and 3.
bool IsRle(uint32_t type) {
    return type >= 9;
}

// Fills h and accepts the data only if every field is consistent and the data is long enough for
// its pixels; IsTga relies on this alone to recognise Targa. Data shorter than 18 bytes fails the
// Ok check.
bool ParseHeader(std::span<const uint8_t> data, TgaHeader& h) {
    BinaryReader file(data);
    h.idLength = file.U8();
    h.mapType = file.U8();
    h.imageType = file.U8();
    h.mapFirst = file.U16();
    h.mapLength = file.U16();
    h.mapEntryBits = file.U8();
    file.Skip(4); // x and y origin
    h.width = file.U16();
    h.height = file.U16();
    h.bits = file.U8();
    uint32_t descriptor = file.U8();
    if (!file.Ok())
        return false;
    // In the descriptor, the low four bits are the alpha depth, bit 4 means right-to-left and bit
    // 5 top-down; bits 6 and 7 must be zero.
    h.alphaBits = descriptor & 0x0f;
    h.rightToLeft = (descriptor & 0x10) != 0;
    h.topDown = (descriptor & 0x20) != 0;
    if (descriptor & 0xc0)
        return false;
    if (h.mapType > 1)
        return false;
    switch (h.imageType) {
    case 1:
    case 2:
    case 3:
    case 9:
    case 10:
    case 11:
        break;
    default:
        return false;
    }
    if (!SizeAcceptable(h.width, h.height))
        return false;
    if (IsMapped(h.imageType)) {
        // Mapped images need 8-bit indices into a non-empty map.
        if (h.mapType != 1 || h.bits != 8 || h.mapLength == 0 || h.alphaBits > 8)
            return false;
    } else if (IsGrey(h.imageType)) {
        if (h.bits != 8 && h.bits != 16)
            return false;
        // 16-bit grey is luminance plus an 8-bit alpha, or has an alpha depth of 0.
        if ((h.bits == 8 && h.alphaBits != 0) || (h.bits == 16 && h.alphaBits != 0 && h.alphaBits != 8))
            return false;
    } else {
        if (h.bits != 15 && h.bits != 16 && h.bits != 24 && h.bits != 32)
            return false;
        // For true colour, 24-bit has no alpha, 15-bit and 16-bit allow one alpha bit, and 32-bit
        // allows up to 8.
        if ((h.bits == 24 && h.alphaBits != 0) || (h.bits <= 16 && h.alphaBits > 1) || h.alphaBits > 8)
            return false;
    }
    if (h.mapType == 1) {
        if (h.mapEntryBits != 15 && h.mapEntryBits != 16 && h.mapEntryBits != 24 && h.mapEntryBits != 32)
            return false;
    } else if (h.mapFirst != 0 || h.mapLength != 0) {
        return false;
    }
    h.mapOffset = 18 + size_t(h.idLength);
    // Map entries take whole bytes, so 15-bit entries use 2 bytes each.
    size_t mapBytes = h.mapType == 1 ? size_t(h.mapLength) * ((h.mapEntryBits + 7) / 8) : 0;
    h.dataOffset = h.mapOffset + mapBytes;
    if (h.dataOffset > data.size())
        return false;
    if (!IsRle(h.imageType)) {
        // Uncompressed data must hold every pixel; 15-bit pixels round up to 2 bytes.
        size_t pixelBytes = size_t(h.width) * h.height * ((h.bits + 7) / 8);
        if (pixelBytes > data.size() - h.dataOffset)
            return false;
    } else {
        // A run-length packet covers at most 128 pixels.
        uint64_t packets = (uint64_t(h.width) * h.height + 127) / 128;
        // Each packet has at least one header byte and one pixel value, which gives a lower bound:
        // 256 x 256 at 24 bits needs 512 packets of at least 4 bytes, so 2,048 bytes.
        if (packets * (1 + (h.bits + 7) / 8) > data.size() - h.dataOffset)
            return false;
    }
    return true;
}

// A stored value of the given depth as 0xAARRGGBB; withAlpha keeps the stored alpha, else it is opaque.
uint32_t ToArgb(const uint8_t* p, uint32_t bits, bool grey, bool withAlpha) {
    if (grey) {
        uint32_t l = p[0];
        // 16-bit grey stores luminance, then alpha.
        uint32_t a = (bits == 16 && withAlpha) ? p[1] : 0xff;
        return (a << 24) | (l << 16) | (l << 8) | l;
    }
    switch (bits) {
    case 15:
    case 16: {
        // 15-bit and 16-bit values are little-endian, with 5 bits each for red, green and blue and
        // the top bit as alpha. That bit is used only for 16-bit values with withAlpha set.
        uint32_t v = LoadLe16(p);
        uint32_t r = Widen((v >> 10) & 0x1f, 5), g = Widen((v >> 5) & 0x1f, 5), b = Widen(v & 0x1f, 5);
        uint32_t a = (withAlpha && bits == 16) ? ((v & 0x8000) ? 0xff : 0) : 0xff;
        return (a << 24) | (r << 16) | (g << 8) | b;
    }
    case 24:
        // 24-bit values store blue, green, red.
        return 0xff000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    default:
        // 32-bit values store blue, green, red, alpha.
        return ((withAlpha ? uint32_t(p[3]) : 0xffu) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
}

PixelLayout LayoutOf(const TgaHeader& h) {
    if (IsMapped(h.imageType))
        return PixelLayout::P8;
    if (IsGrey(h.imageType))
        return h.bits == 16 ? PixelLayout::A8L8 : PixelLayout::L8;
    switch (h.bits) {
    case 15:
    case 16:
        // 15 or 16 bits with an alpha bit is A1R5G5B5.
        return h.alphaBits ? PixelLayout::A1R5G5B5 : PixelLayout::X1R5G5B5;
    case 24:
        return PixelLayout::R8G8B8;
    default:
        return h.alphaBits ? PixelLayout::A8R8G8B8 : PixelLayout::X8R8G8B8;
    }
}

} // namespace

// Detection is a full header parse, with no signature to check.
bool IsTga(std::span<const uint8_t> data) {
    TgaHeader h;
    return ParseHeader(data, h);
}

bool TgaInfo(std::span<const uint8_t> data, ImageInfo& info, std::string* error) {
    TgaHeader h;
    if (!ParseHeader(data, h)) {
        SetError(error, "damaged Targa header");
        return false;
    }
    info.width = h.width;
    info.height = h.height;
    info.mipLevels = 1;
    info.layout = LayoutOf(h);
    return true;
}

bool DecodeTga(std::span<const uint8_t> data, DecodedImage& image, std::string* error) {
    TgaHeader h;
    if (!ParseHeader(data, h)) {
        SetError(error, "damaged Targa header");
        return false;
    }
    image.info.width = h.width;
    image.info.height = h.height;
    image.info.layout = LayoutOf(h);

    std::vector<uint32_t> map;
    if (h.mapType == 1) {
        size_t entryBytes = (h.mapEntryBits + 7) / 8;
        // The map is sized to cover indices 0 through mapFirst + mapLength - 1, and entries below
        // mapFirst stay opaque black.
        map.resize(size_t(h.mapFirst) + h.mapLength, 0xff000000u);
        for (uint32_t i = 0; i < h.mapLength; ++i)
            map[h.mapFirst + i] =
                ToArgb(data.data() + h.mapOffset + i * entryBytes, h.mapEntryBits, false, h.alphaBits > 0);
    }
    bool grey = IsGrey(h.imageType);
    bool withAlpha = h.alphaBits > 0;
    size_t pixelBytes = (h.bits + 7) / 8;
    auto convert = [&](const uint8_t* p) -> uint32_t {
        if (IsMapped(h.imageType))
            return p[0] < map.size() ? map[p[0]] : 0xff000000u;
        return ToArgb(p, h.bits, grey, withAlpha);
    };

    size_t count = size_t(h.width) * h.height;
    std::vector<uint32_t> stored(count);
    size_t pos = h.dataOffset;
    if (!IsRle(h.imageType)) {
        // ParseHeader already checked that all count pixels fit after dataOffset, so this loop
        // reads without bounds checks.
        for (size_t i = 0; i < count; ++i, pos += pixelBytes)
            stored[i] = convert(data.data() + pos);
    } else {
        size_t i = 0;
        while (i < count) {
            if (pos >= data.size()) {
                SetError(error, "Targa data ends early");
                return false;
            }
            uint8_t packet = data[pos++];
            // The low seven bits give a run of 1 to 128 pixels; a run past the last pixel is cut
            // to fit.
            size_t run = (packet & 0x7f) + 1u;
            if (run > count - i)
                run = count - i;
            // With the high bit set, one value is repeated run times; with it clear, run separate
            // values follow.
            if (packet & 0x80) {
                if (pixelBytes > data.size() - pos) {
                    SetError(error, "Targa data ends early");
                    return false;
                }
                uint32_t v = convert(data.data() + pos);
                pos += pixelBytes;
                for (size_t k = 0; k < run; ++k)
                    stored[i++] = v;
            } else {
                if (run * pixelBytes > data.size() - pos) {
                    SetError(error, "Targa data ends early");
                    return false;
                }
                for (size_t k = 0; k < run; ++k, pos += pixelBytes)
                    stored[i++] = convert(data.data() + pos);
            }
        }
    }

    image.levels.resize(1);
    ImageLevel& level = image.levels[0];
    level.width = h.width;
    level.height = h.height;
    level.pixels.resize(count);
    for (uint32_t row = 0; row < h.height; ++row) {
        uint32_t y = h.topDown ? row : h.height - 1 - row;
        const uint32_t* src = stored.data() + size_t(row) * h.width;
        uint32_t* dst = level.pixels.data() + size_t(y) * h.width;
        for (uint32_t x = 0; x < h.width; ++x)
            dst[h.rightToLeft ? h.width - 1 - x : x] = src[x];
    }
    return true;
}

} // namespace plat::image_detail
