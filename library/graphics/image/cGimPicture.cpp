// GIM parsing and decoding. Every block, offset and pixel range is checked against the data before it is read.
#include "graphics/image/cGimPicture.h"

#include "platform/ByteOrder.h"
#include "platform/d3dx9/D3DXTexture.h"
#include "platform/image/ImageFile.h"
#include "platform/image/PixelLayout.h"

#include <algorithm>
#include <cstring>

namespace {

// Ids searched by FindChild: the picture block lies under the root, and the image and palette
// blocks lie under the picture.
enum : uint16_t { kBlockPicture = 3, kBlockImage = 4, kBlockPalette = 5 };

// Low byte of an image header's format field. The order matters: tests such as format >= kDxt1 and
// <= kRgba8888 split direct colour (0-3), palette indices (4-7) and DXT blocks (8-10).
enum : uint32_t {
    kRgba5650 = 0,
    kRgba5551 = 1,
    kRgba4444 = 2,
    kRgba8888 = 3,
    kIndex4 = 4,
    kIndex8 = 5,
    kIndex16 = 6,
    kIndex32 = 7,
    kDxt1 = 8,
    kDxt3 = 9,
    kDxt5 = 10,
};

// A block header has the u16 id at 0 and u32 size, child offset and data offset at 4, 8 and 12,
// all relative to the block's start; ReadImageData reads the first 48 bytes of an image's data as
// its header.
constexpr size_t kBlockHeaderSize = 16;
constexpr size_t kImageHeaderSize = 48;

// Absolute file positions; ReadBlock guarantees start <= dataStart <= childStart <= end.
struct Block {
    uint16_t id = 0;
    size_t start = 0;
    size_t end = 0;        // start + size
    size_t childStart = 0; // also the end of the block's own data
    size_t dataStart = 0;
};

// The block at start, which must lie inside [start, limit).
bool ReadBlock(std::span<const uint8_t> file, size_t start, size_t limit, Block& block) {
    // start > limit is tested first so that limit - start cannot wrap.
    if (start > limit || limit - start < kBlockHeaderSize)
        return false;
    const uint8_t* p = file.data() + start;
    const uint32_t size = plat::LoadLe32(p + 4);
    const uint32_t childOffset = plat::LoadLe32(p + 8);
    const uint32_t dataOffset = plat::LoadLe32(p + 12);
    // Example: a block at 16 with size 64, children at 48 and data at 16 spans 16-80, with its
    // data at 32-64 and children from 64; a data offset below 16 would overlap the header.
    if (size < kBlockHeaderSize || size > limit - start || childOffset > size || dataOffset > childOffset ||
        dataOffset < kBlockHeaderSize)
        return false;
    block.id = plat::LoadLe16(p);
    block.start = start;
    block.end = start + size;
    block.childStart = start + childOffset;
    block.dataStart = start + dataOffset;
    return true;
}

// The first child of parent with the id, or false.
bool FindChild(std::span<const uint8_t> file, const Block& parent, uint16_t id, Block& found) {
    // Siblings follow each other, each starting at the previous block's end. The walk stops at the
    // first header that fails ReadBlock, including one that would pass parent.end. Each size is at
    // least 16, so the position always advances.
    size_t position = parent.childStart;
    Block block;
    while (ReadBlock(file, position, parent.end, block)) {
        if (block.id == id) {
            found = block;
            return true;
        }
        position = block.end;
    }
    return false;
}

bool ReadImageData(std::span<const uint8_t> file, const Block& block, cGimImageData& out) {
    const size_t size = block.childStart - block.dataStart;
    // 48 bytes keep every header read below, up to h + 46, inside the copy.
    if (size < kImageHeaderSize)
        return false;
    // The data is copied, so the header fields and the frame offsets are read from out.bytes and
    // are relative to its start.
    out.bytes.assign(file.begin() + std::ptrdiff_t(block.dataStart), file.begin() + std::ptrdiff_t(block.childStart));
    const uint8_t* h = out.bytes.data();
    out.format = plat::LoadLe16(h + 4);
    out.pixelOrder = plat::LoadLe16(h + 6);
    out.width = plat::LoadLe16(h + 8);
    out.height = plat::LoadLe16(h + 10);
    out.bitsPerPixel = plat::LoadLe16(h + 12);
    out.pitchAlign = plat::LoadLe16(h + 14);
    out.heightAlign = plat::LoadLe16(h + 16);
    out.levelType = plat::LoadLe16(h + 40);
    out.levelCount = plat::LoadLe16(h + 42);
    out.frameType = plat::LoadLe16(h + 44);
    out.frameCount = plat::LoadLe16(h + 46);
    const uint32_t tableOffset = plat::LoadLe32(h + 24);
    // One offset per level and frame. A count of 0 is refused, so FrameOffset never takes a
    // remainder by zero; dividing the room by 4 avoids multiplying count.
    const size_t count = size_t(out.levelCount) * out.frameCount;
    if (count == 0 || tableOffset > size || (size - tableOffset) / 4 < count)
        return false;
    out.offsets.resize(count);
    for (size_t i = 0; i < count; ++i) {
        out.offsets[i] = plat::LoadLe32(h + tableOffset + i * 4);
        // An offset may equal the data size. That leaves an empty span, and later size checks
        // reject it.
        if (out.offsets[i] > size)
            return false;
    }
    return true;
}

// Example: 0xF * 17 = 255 and 0x8 * 17 = 136.
uint32_t Widen4(uint32_t v) {
    return (v & 0xF) * 17;
}

// The top bits are repeated into the new low ones: 31 becomes 248 | 7 = 255, and 16 becomes 128 |
// 4 = 132.
uint32_t Widen5(uint32_t v) {
    v &= 0x1F;
    return (v << 3) | (v >> 2);
}

// Example: 63 becomes 252 | 3 = 255.
uint32_t Widen6(uint32_t v) {
    v &= 0x3F;
    return (v << 2) | (v >> 4);
}

// A 16- or 32-bit direct-colour pixel of formats 0 to 3.
uint32_t DirectColour(uint32_t format, const uint8_t* p) {
    // The fields are taken from the lowest bits up, each in the same argument slot as r, g and b
    // in DxtColours.
    switch (format) {
    case kRgba5650: {
        const uint32_t v = plat::LoadLe16(p);
        return plat::Argb(0xFF, Widen5(v), Widen6(v >> 5), Widen5(v >> 11));
    }
    case kRgba5551: {
        const uint32_t v = plat::LoadLe16(p);
        // A single top bit gives alpha all or nothing.
        return plat::Argb((v & 0x8000) ? 0xFF : 0, Widen5(v), Widen5(v >> 5), Widen5(v >> 10));
    }
    case kRgba4444: {
        const uint32_t v = plat::LoadLe16(p);
        // Alpha sits in the top nibble.
        return plat::Argb(Widen4(v >> 12), Widen4(v), Widen4(v >> 4), Widen4(v >> 8));
    }
    default:
        // Four bytes with alpha in byte 3; the callers reach this case only with kRgba8888.
        return plat::Argb(p[3], p[0], p[1], p[2]);
    }
}

// Bits per texel, used for minimum sizes. A DXT1 block of 8 bytes covers 16 texels, which gives 4.
// The default of 16 covers 5650, 5551, 4444 and kIndex16.
uint32_t BitsOfFormat(uint32_t format) {
    switch (format) {
    case kRgba8888:
    case kIndex32:
        return 32;
    case kIndex4:
    case kDxt1:
        return 4;
    case kIndex8:
    case kDxt3:
    case kDxt5:
        return 8;
    default:
        return 16;
    }
}

// Example: RoundUp(240, 128) = 256.
uint64_t RoundUp(uint64_t value, uint64_t multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

// The four colours of a DXT colour part: indices in bytes 0-3, colours 0 and 1 (RGB 565) in bytes 4-7.
void DxtColours(const uint8_t* block, uint32_t colours[4]) {
    const uint32_t c0 = plat::LoadLe16(block + 4);
    const uint32_t c1 = plat::LoadLe16(block + 6);
    uint32_t r[4], g[4], b[4];
    r[0] = Widen5(c0 >> 11);
    g[0] = Widen6(c0 >> 5);
    b[0] = Widen5(c0);
    r[1] = Widen5(c1 >> 11);
    g[1] = Widen6(c1 >> 5);
    b[1] = Widen5(c1);
    colours[0] = plat::Argb(0xFF, r[0], g[0], b[0]);
    colours[1] = plat::Argb(0xFF, r[1], g[1], b[1]);
    // c1 < c0 selects four colours. Otherwise the third colour is the mean and the fourth is 0, a
    // fully transparent black.
    if (c1 < c0) {
        colours[2] = plat::Argb(0xFF, (2 * r[0] + r[1]) / 3, (2 * g[0] + g[1]) / 3, (2 * b[0] + b[1]) / 3);
        colours[3] = plat::Argb(0xFF, (r[0] + 2 * r[1]) / 3, (g[0] + 2 * g[1]) / 3, (b[0] + 2 * b[1]) / 3);
    } else {
        colours[2] = plat::Argb(0xFF, (r[0] + r[1]) / 2, (g[0] + g[1]) / 2, (b[0] + b[1]) / 2);
        colours[3] = 0;
    }
}

// The 16 pixels of one block, row after row.
void DecodeDxtBlock(uint32_t format, const uint8_t* block, uint32_t out[16]) {
    uint32_t colours[4];
    DxtColours(block, colours);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            out[y * 4 + x] = colours[(block[y] >> (2 * x)) & 3];
    if (format == kDxt3) {
        for (int y = 0; y < 4; ++y) {
            // In DXT3, alpha takes 4 bits per pixel, row y at bytes 8 + 2y, with x = 0 in the
            // lowest nibble.
            const uint32_t row = plat::LoadLe16(block + 8 + 2 * y);
            for (int x = 0; x < 4; ++x)
                out[y * 4 + x] = (out[y * 4 + x] & 0xFFFFFF) | Widen4(row >> (4 * x)) << 24;
        }
    } else if (format == kDxt5) {
        // In DXT5, the alpha end points are at bytes 14 and 15, and the 16 three-bit indices fill
        // bytes 8-13. Example: a0 = 200 and a1 = 100 give alphas[2] = (6 * 200 + 100 + 3) / 7 =
        // 186.
        const uint32_t a0 = block[14];
        const uint32_t a1 = block[15];
        uint32_t alphas[8] = {a0, a1};
        if (a1 < a0) {
            for (uint32_t i = 1; i < 7; ++i)
                alphas[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
        } else {
            for (uint32_t i = 1; i < 5; ++i)
                alphas[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
            // In the six-value mode, indices 6 and 7 are fixed at transparent and opaque.
            alphas[6] = 0;
            alphas[7] = 255;
        }
        uint64_t bits = 0;
        for (int i = 0; i < 6; ++i)
            bits |= uint64_t(block[8 + i]) << (8 * i);
        for (int i = 0; i < 16; ++i)
            out[i] = (out[i] & 0xFFFFFF) | alphas[(bits >> (3 * i)) & 7] << 24;
    }
}

// Rows of a swizzled image put in plain order: the source holds blocks of 16 bytes x 8 rows, the blocks of one
// band of 8 rows one after another.
bool Unswizzle(std::span<const uint8_t> source, uint32_t rowBytes, uint32_t rows, std::vector<uint8_t>& out) {
    // A zero size is refused here, which also keeps the size arithmetic below from wrapping.
    if (rowBytes == 0 || rows == 0)
        return false;
    // Example: rowBytes 20 gives 2 blocks per band, and the second block holds 4 bytes of each
    // row.
    const size_t blocksPerBand = (rowBytes + 15) / 16;
    // The last row's last block ends furthest in; the size fields alone never decide how much is allocated.
    const size_t lastBlock = size_t(rows - 1) / 8 * blocksPerBand + blocksPerBand - 1;
    // Example: rowBytes 20 and 10 rows give lastBlock 3 and end 3 * 128 + 16 + 4 = 404, which
    // matches the last copy in the loop (from 400, 4 bytes).
    const size_t end = lastBlock * 128 + (rows - 1) % 8 * 16 + (rowBytes - (blocksPerBand - 1) * 16);
    if (source.size() < end)
        return false;
    // The plain rows are packed rowBytes apart.
    out.assign(size_t(rowBytes) * rows, 0);
    for (uint32_t y = 0; y < rows; ++y) {
        for (size_t j = 0; j < blocksPerBand; ++j) {
            const size_t from = ((y / 8) * blocksPerBand + j) * 128 + (y % 8) * 16;
            const size_t length = std::min<size_t>(16, rowBytes - j * 16);
            if (from > source.size() || source.size() - from < length)
                return false;
            std::memcpy(out.data() + size_t(y) * rowBytes + j * 16, source.data() + from, length);
        }
    }
    return true;
}

// Repeats the image's last column and row after it and its first ones at the texture's far edges, so that
// filtering at the image's right and bottom edges stays inside the image.
void FillEdges(uint32_t* pixels, size_t pitch, uint32_t width, uint32_t height, uint32_t textureWidth,
               uint32_t textureHeight) {
    // Example: width 5 in a texture 8 wide gives column 5 a copy of column 4 and column 7 a copy
    // of column 0. Nothing is done when the width is already a power of two or the texture is
    // narrower than p.
    const uint32_t p = NextPowerOfTwo(width);
    if (p > width && p <= textureWidth) {
        for (uint32_t y = 0; y < height; ++y) {
            uint32_t* row = pixels + y * pitch;
            row[width] = row[width - 1];
            row[p - 1] = row[0];
        }
    }
    const uint32_t q = NextPowerOfTwo(height);
    // The row copies cover the filled columns too, but never pass the texture's width.
    const uint32_t columns = std::min(p, textureWidth);
    if (q > height && q <= textureHeight) {
        // Both target rows exist, because q <= textureHeight.
        std::memcpy(pixels + height * pitch, pixels + (height - 1) * pitch, columns * 4);
        std::memcpy(pixels + (q - 1) * pitch, pixels, columns * 4);
    }
}

} // namespace

uint32_t cGimImageData::FrameOffset(int frame) const {
    // Frames wrap both ways. Example: frame -1 with 3 frames gives -1 % 3 = -1, then index 2.
    int index = frame % int(frameCount);
    if (index < 0)
        index += frameCount;
    // Only level 0 is read: frame f's first level is entry f * levelCount.
    return offsets[size_t(levelCount) * size_t(index)];
}

cGimPicture::~cGimPicture() {
    // Any textures still held by the cache are released.
    for (CacheEntry& entry : cache)
        if (entry.texture)
            entry.texture->Release();
}

uint32_t NextPowerOfTwo(uint32_t n) {
    uint32_t p = 1;
    // The cap at 2^31 keeps p from overflowing. Examples: 0 gives 1, 5 gives 8, 8 gives 8.
    while (p < n && p < 0x80000000u)
        p <<= 1;
    return p;
}

bool OpenGimImage(cGimLoadRecord& record) {
    // The picture exists even when a later check fails, holding whatever was read by then.
    record.picture = std::make_unique<cGimPicture>();
    const std::span<const uint8_t> file = record.data;
    // 32 bytes hold the 12-byte signature plus the root block header at offset 16.
    if (file.size() < 32 || std::memcmp(file.data(), "MIG.00.1PSP\0", 12) != 0)
        return false;
    Block root;
    if (!ReadBlock(file, 16, file.size(), root))
        return false;
    Block picture;
    if (!FindChild(file, root, kBlockPicture, picture))
        return false;
    Block block;
    cGimPicture& state = *record.picture;
    if (!FindChild(file, picture, kBlockImage, block))
        return false;
    // The image and palette slots are filled before their data is read, so a failure leaves them
    // partly set.
    state.image.emplace();
    if (!ReadImageData(file, block, *state.image))
        return false;
    // The palette is optional, but a palette block that is present and malformed fails the whole
    // load.
    if (FindChild(file, picture, kBlockPalette, block)) {
        state.palette.emplace();
        if (!ReadImageData(file, block, *state.palette))
            return false;
    }
    const cGimImageData& image = *state.image;
    // The pixel limit applies to the power-of-two sizes, because CreateGimTexture makes a texture
    // of those sizes.
    if (image.width == 0 || image.height == 0 || image.width > plat::kMaxImageDimension ||
        image.height > plat::kMaxImageDimension ||
        uint64_t(NextPowerOfTwo(image.width)) * NextPowerOfTwo(image.height) > plat::kMaxImagePixels)
        return false;
    // Only the low byte selects the decoder; nothing decodes a larger one.
    const uint32_t format = image.format & 0xFF;
    if (format > kDxt5)
        return false;
    // The texture is made before the pixels are decoded: a size the data cannot fill is refused here, so a small
    // file never asks for a large texture.
    const uint64_t least = format >= kDxt1
                               ? uint64_t((image.width + 3) / 4) * ((image.height + 3) / 4) * (format == kDxt1 ? 8 : 16)
                               : (uint64_t(image.width) * BitsOfFormat(format) + 7) / 8 * image.height;
    if (image.bytes.size() < least)
        return false;
    // The size is reported only on success.
    record.width = image.width;
    record.height = image.height;
    return true;
}

bool DecodeGimPixels(const cGimPicture& picture, int imageFrame, int paletteFrame, uint32_t* pixels, size_t pitch,
                     uint32_t textureWidth, uint32_t textureHeight) {
    // The decoder repeats its own checks and does not rely on OpenGimImage having passed.
    if (!picture.image || !pixels)
        return false;
    const cGimImageData& image = *picture.image;
    const uint32_t format = image.format & 0xFF;
    const uint32_t width = image.width;
    const uint32_t height = image.height;
    // pitch and the texture sizes are in pixels. The image must fit inside the texture, and each
    // row must hold the texture's width.
    if (format > kDxt5 || width == 0 || height == 0 || width > textureWidth || height > textureHeight ||
        pitch < textureWidth)
        return false;

    // The zero-filled table makes indices with no palette entry, and images without a usable
    // palette, give 0.
    uint32_t table[256] = {};
    // Only a direct-colour palette is read; a palette in any other format leaves the table zero.
    if (picture.palette && (picture.palette->format & 0xFF) <= kRgba8888) {
        const cGimImageData& palette = *picture.palette;
        const uint32_t paletteFormat = palette.format & 0xFF;
        const size_t entryBytes = paletteFormat == kRgba8888 ? 4 : 2;
        // The entry count comes from the palette's width, capped to the table size.
        const size_t entries = std::min<size_t>(palette.width, 256);
        const size_t offset = palette.FrameOffset(paletteFrame);
        // FrameOffset never exceeds bytes.size(), so this difference cannot wrap.
        if (palette.bytes.size() - offset < entries * entryBytes)
            return false;
        for (size_t i = 0; i < entries; ++i)
            table[i] = DirectColour(paletteFormat, palette.bytes.data() + offset + i * entryBytes);
    }

    const uint32_t align = std::max<uint32_t>(1, image.pitchAlign);
    // Example: width 30 at 8 bits with pitchAlign 16 gives 240 bits rounded to 256, which is 32
    // bytes.
    const uint32_t rowBytes = uint32_t(RoundUp(uint64_t(width) * image.bitsPerPixel, 8 * align) / 8);
    // The aligned height is used only for swizzled data, whose bands of 8 rows are stored whole.
    const uint32_t alignedHeight = uint32_t(RoundUp(height, std::max<uint32_t>(1, image.heightAlign)));
    const size_t offset = image.FrameOffset(imageFrame);
    std::span<const uint8_t> source(image.bytes.data() + offset, image.bytes.size() - offset);

    // One band of 4-texel-high blocks spans four strides of rowBytes. Example: rowBytes 32 gives
    // blockRow 128, and DXT1 at width 10 uses 3 * 8 = 24 bytes of it.
    if (format >= kDxt1) {
        const size_t blockBytes = format == kDxt1 ? 8 : 16;
        const size_t blocksX = (width + 3) / 4;
        const size_t blocksY = (height + 3) / 4;
        const size_t blockRow = size_t(rowBytes) * 4;
        // The data must reach the end of the last band's last block; the first test keeps one
        // band's blocks inside its stride.
        if (blocksX * blockBytes > blockRow || source.size() < (blocksY - 1) * blockRow + blocksX * blockBytes)
            return false;
        uint32_t decoded[16];
        for (size_t by = 0; by < blocksY; ++by)
            for (size_t bx = 0; bx < blocksX; ++bx) {
                DecodeDxtBlock(format, source.data() + by * blockRow + bx * blockBytes, decoded);
                // Blocks at the right and bottom edges are clipped to the image.
                for (uint32_t y = 0; y < 4 && by * 4 + y < height; ++y)
                    for (uint32_t x = 0; x < 4 && bx * 4 + x < width; ++x)
                        pixels[(by * 4 + y) * pitch + bx * 4 + x] = decoded[y * 4 + x];
            }
        FillEdges(pixels, pitch, width, height, textureWidth, textureHeight);
        return true;
    }

    const uint32_t bits = BitsOfFormat(format);
    // A stride that cannot hold width pixels is refused; this also keeps rowBytes above 0 for the
    // division below.
    if (rowBytes < (uint64_t(width) * bits + 7) / 8)
        return false;
    std::vector<uint8_t> plain;
    // A nonzero pixelOrder means the rows are swizzled; they are put in plain order first.
    if (image.pixelOrder != 0) {
        if (!Unswizzle(source, rowBytes, alignedHeight, plain))
            return false;
        // The span refers to plain, which lives until the function returns.
        source = plain;
    } else if (source.size() / rowBytes < height) {
        return false;
    }
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = source.data() + size_t(y) * rowBytes;
        uint32_t* out = pixels + y * pitch;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t index = 0;
            switch (format) {
            case kRgba5650:
            case kRgba5551:
            case kRgba4444:
                out[x] = DirectColour(format, row + x * 2);
                // continue skips the palette lookup used by the index formats.
                continue;
            case kRgba8888:
                out[x] = DirectColour(format, row + x * 4);
                continue;
            case kIndex4:
                // Even x takes the low nibble.
                index = (row[x / 2] >> ((x & 1) * 4)) & 0xF;
                break;
            case kIndex8:
                index = row[x];
                break;
            case kIndex16:
                index = plat::LoadLe16(row + x * 2);
                break;
            default:
                index = plat::LoadLe32(row + x * 4);
                break;
            }
            // The index is reshaped by the picture's shift, mask and start, then cut to 8 bits so
            // it stays in the table. Example: shift 4, mask 0xF and start 0x10 turn 0x35 into
            // 0x13.
            out[x] = table[(((index >> picture.shift) & picture.mask) | picture.start) & 0xFF];
        }
    }
    FillEdges(pixels, pitch, width, height, textureWidth, textureHeight);
    return true;
}

bool DecodeGimLevel(IDirect3DTexture9* texture, const cGimPicture& picture, int imageFrame, int paletteFrame) {
    if (!texture || !picture.image)
        return false;
    D3DSURFACE_DESC desc{};
    // Only a level 0 of A8R8G8B8 is accepted, since DecodeGimPixels writes 32-bit pixels.
    if (FAILED(texture->GetLevelDesc(0, &desc)) || desc.Format != D3DFMT_A8R8G8B8)
        return false;
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0)) || !locked.pBits)
        return false;
    const bool decoded = DecodeGimPixels(picture, imageFrame, paletteFrame, static_cast<uint32_t*>(locked.pBits),
                                         size_t(locked.Pitch) / 4, desc.Width, desc.Height);
    // The level is unlocked whether or not decoding worked.
    texture->UnlockRect(0);
    return decoded;
}

bool CreateGimTexture(cGimPicture& picture, IDirect3DDevice9* device, IDirect3DTexture9** texture) {
    if (!texture)
        return false;
    *texture = nullptr;
    if (!picture.image || !device)
        return false;
    // Both frames are fixed at 0 here.
    const int imageFrame = 0;
    const int paletteFrame = 0;
    // Entries are keyed by everything that changes the decoded pixels: the frames plus shift, mask
    // and start.
    auto same = [&](const cGimPicture::CacheEntry& entry) {
        return entry.imageFrame == imageFrame && entry.paletteFrame == paletteFrame && entry.shift == picture.shift &&
               entry.mask == picture.mask && entry.start == picture.start;
    };
    auto found = std::find_if(picture.cache.begin(), picture.cache.end(), same);
    if (found != picture.cache.end()) {
        // A hit is moved to the front, keeping its texture.
        picture.cache.splice(picture.cache.begin(), picture.cache, found);
    } else {
        // At most two entries are kept; the oldest one releases its texture and goes before a new
        // entry is added.
        if (picture.cache.size() >= 2) {
            if (picture.cache.back().texture)
                picture.cache.back().texture->Release();
            picture.cache.pop_back();
        }
        // The new entry has no texture yet; one is created and decoded below.
        picture.cache.push_front({nullptr, imageFrame, paletteFrame, picture.shift, picture.mask, picture.start});
    }
    cGimPicture::CacheEntry& entry = picture.cache.front();
    if (!entry.texture) {
        IDirect3DTexture9* created = nullptr;
        // The texture has power-of-two sizes, one level and sits in the managed pool; FillEdges
        // relies on the extra room.
        if (FAILED(D3DXCreateTexture(device, NextPowerOfTwo(picture.image->width),
                                     NextPowerOfTwo(picture.image->height), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                     &created)) ||
            !created) {
            // On failure, the entry made above is dropped so that no entry without a texture
            // stays.
            picture.cache.pop_front();
            return false;
        }
        if (!DecodeGimLevel(created, picture, imageFrame, paletteFrame)) {
            created->Release();
            picture.cache.pop_front();
            return false;
        }
        entry.texture = created;
    }
    *texture = entry.texture;
    (*texture)->AddRef();
    // The texture outlives the load; the cache lets go of its reference at once.
    entry.texture->Release();
    picture.cache.pop_front();
    return true;
}
