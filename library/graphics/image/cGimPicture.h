// The GIM reader: block-structured picture files ("MIG.00.1PSP") whose first picture holds an image and maybe a
// palette, decoded (plain, swizzled, indexed or block-compressed) into a 32-bit texture with its edges repeated.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// The data of an image or palette block with its header read and its offset table checked.
struct cGimImageData {
    std::vector<uint8_t> bytes; // from the header's start to the end of the block's own data
    uint16_t format = 0;
    uint16_t pixelOrder = 0; // 0 plain, otherwise swizzled
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t bitsPerPixel = 0;
    uint16_t pitchAlign = 0;  // bytes
    uint16_t heightAlign = 0; // rows
    uint16_t levelType = 0;
    uint16_t levelCount = 0;
    uint16_t frameType = 0;
    uint16_t frameCount = 0;
    // Offsets of the pixel images from the header's start; entry (level, frame) at level + levelCount x frame.
    std::vector<uint32_t> offsets;

    // Offset of the pixel image of level 0 of a frame (taken modulo the frame count, made non-negative).
    uint32_t FrameOffset(int frame) const;
};

class cGimPicture {
public:
    cGimPicture() = default;
    cGimPicture(const cGimPicture&) = delete;
    cGimPicture& operator=(const cGimPicture&) = delete;
    // Releases the textures still in the cache.
    ~cGimPicture();

    std::optional<cGimImageData> image;
    std::optional<cGimImageData> palette;

    // Textures made for a frame pair and palette selection, most recently used first, at most two.
    struct CacheEntry {
        IDirect3DTexture9* texture = nullptr; // one counted reference
        int imageFrame = 0;
        int paletteFrame = 0;
        uint32_t shift = 0;
        uint32_t mask = 0;
        uint32_t start = 0;
    };
    std::list<CacheEntry> cache;

    // A pixel's index selects palette entry ((index >> shift) & mask) | start.
    uint32_t shift = 0;
    uint32_t mask = 255;
    uint32_t start = 0;
};

// What the texture loader hands the reader and gets back.
struct cGimLoadRecord {
    std::span<const uint8_t> data; // from the file's start to the end of the stream
    uint32_t width = 0;
    uint32_t height = 0;
    std::unique_ptr<cGimPicture> picture;
};

// Makes the picture state and parses the file: header, first picture block, its first image and palette. False
// when the data is no GIM file, has no image, or its blocks, offsets or image header do not fit the data.
bool OpenGimImage(cGimLoadRecord& record);

// The managed A8R8G8B8 texture (sizes rounded up to powers of two) of image frame 0 with palette frame 0, through
// the picture's cache; the caller gets one reference. False when it cannot be made or decoded.
bool CreateGimTexture(cGimPicture& picture, IDirect3DDevice9* device, IDirect3DTexture9** texture);

// Decodes the top level of the picture into the locked top level of the texture.
bool DecodeGimLevel(IDirect3DTexture9* texture, const cGimPicture& picture, int imageFrame, int paletteFrame);

// The same into 0xAARRGGBB pixels: rows pitch pixels apart, textureWidth x textureHeight of them, at least the
// image's size. The image goes to the top-left, then its edges are repeated for filtering. False when the image's
// format is unknown or its pixel data is shorter than its size needs.
bool DecodeGimPixels(const cGimPicture& picture, int imageFrame, int paletteFrame, uint32_t* pixels, size_t pitch,
                     uint32_t textureWidth, uint32_t textureHeight);

// The smallest power of two not below n (n >= 1).
uint32_t NextPowerOfTwo(uint32_t n);
