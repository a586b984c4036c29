// Fixture builders of the texture tests: PVR and GIM files byte by byte, PNG and JPEG images, "aimg" and "jimg"
// containers.
#pragma once

#include "graphics/image/ImageContainers.h"
#include "platform/image/ImageFile.h"
#include "platform/image/Jpeg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace textest {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b.push_back(uint8_t(v >> (8 * k)));
}
inline void Set32(Bytes& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b[at + k] = uint8_t(v >> (8 * k));
}

// A PVR file: the 44- or 52-byte header, then the pixel data.
inline Bytes PvrFile(uint32_t headerSize, uint32_t width, uint32_t height, uint32_t flags, const Bytes& data,
                     uint32_t surfaces = 1) {
    Bytes b;
    Put32(b, headerSize);
    Put32(b, height);
    Put32(b, width);
    Put32(b, 0); // mip-maps
    Put32(b, flags);
    Put32(b, uint32_t(data.size()));
    Put32(b, 32);
    for (int i = 0; i < 4; ++i)
        Put32(b, 0); // masks
    if (headerSize == 52) {
        Put32(b, 0x21525650); // identifier
        Put32(b, surfaces);
    }
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

struct GimImage {
    uint16_t format = 3;
    uint16_t order = 0;
    uint16_t width = 1;
    uint16_t height = 1;
    uint16_t bpp = 32;
    uint16_t pitchAlign = 1;
    uint16_t heightAlign = 1;
    uint16_t frames = 1;
    Bytes pixels;          // every frame's pixels, one after another
    size_t frameBytes = 0; // bytes of one frame when there are several
};

// Image or palette data: the 48-byte header, the offset table at 48, the pixels at 64.
inline Bytes GimImageData(const GimImage& image) {
    Bytes d;
    for (uint32_t v :
         {48u, 0u, uint32_t(image.format), uint32_t(image.order), uint32_t(image.width), uint32_t(image.height),
          uint32_t(image.bpp), uint32_t(image.pitchAlign), uint32_t(image.heightAlign), 2u, 0u, 0u})
        Put16(d, v);
    Put32(d, 48);                                 // offset table
    Put32(d, 64);                                 // pixels start
    Put32(d, uint32_t(64 + image.pixels.size())); // pixels end
    Put32(d, 0);
    Put16(d, 1); // level type
    Put16(d, 1); // levels
    Put16(d, 3); // frame type
    Put16(d, image.frames);
    for (uint16_t f = 0; f < image.frames; ++f)
        Put32(d, uint32_t(64 + f * image.frameBytes));
    d.resize(64, 0);
    d.insert(d.end(), image.pixels.begin(), image.pixels.end());
    return d;
}

inline Bytes GimBlock(uint16_t id, const Bytes& data, const Bytes& children) {
    Bytes b;
    Put16(b, id);
    Put16(b, 0);
    Put32(b, uint32_t(16 + data.size() + children.size()));
    Put32(b, uint32_t(16 + data.size()));
    Put32(b, 16);
    b.insert(b.end(), data.begin(), data.end());
    b.insert(b.end(), children.begin(), children.end());
    return b;
}

// File header, root block at 16 holding a 20-byte block of another kind (at 32) and the picture (at 52), whose
// image block is at 68 with its data at 84, followed by the palette block when there is one.
inline Bytes GimFile(const GimImage& image, const std::optional<GimImage>& palette = std::nullopt) {
    Bytes pictureChildren = GimBlock(4, GimImageData(image), {});
    if (palette) {
        const Bytes paletteBlock = GimBlock(5, GimImageData(*palette), {});
        pictureChildren.insert(pictureChildren.end(), paletteBlock.begin(), paletteBlock.end());
    }
    Bytes rootChildren = GimBlock(0xFF, {1, 2, 3, 4}, {});
    const Bytes picture = GimBlock(3, {}, pictureChildren);
    rootChildren.insert(rootChildren.end(), picture.begin(), picture.end());
    Bytes file = {'M', 'I', 'G', '.', '0', '0', '.', '1', 'P', 'S', 'P', 0, 0, 0, 0, 0};
    const Bytes root = GimBlock(2, {}, rootChildren);
    file.insert(file.end(), root.begin(), root.end());
    return file;
}

// A recognisable colour per position, opaque.
inline uint32_t Colour(uint32_t x, uint32_t y) {
    return 0xFF000000u | (x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x * 7 + y) & 0xFF);
}

// RGBA 8888 pixels (bytes R, G, B, A) of Colour.
inline Bytes Rgba8888(uint32_t width, uint32_t height) {
    Bytes b(size_t(width) * height * 4);
    size_t at = 0;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = Colour(x, y);
            for (uint8_t byte : {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)})
                b[at++] = byte;
        }
    return b;
}

inline Bytes Png(const std::vector<uint32_t>& argb, uint32_t width, uint32_t height) {
    Bytes png;
    EXPECT_TRUE(plat::EncodePng(argb.data(), width, height, png));
    return png;
}

// A PNG of one colour.
inline Bytes FlatPng(uint32_t argb, uint32_t width, uint32_t height) {
    return Png(std::vector<uint32_t>(size_t(width) * height, argb), width, height);
}

inline Bytes FlatJpeg(uint32_t argb, uint32_t width, uint32_t height) {
    std::vector<uint32_t> pixels(size_t(width) * height, argb);
    Bytes jpeg;
    EXPECT_TRUE(plat::EncodeJpeg(pixels.data(), width, height, 95, jpeg));
    return jpeg;
}

inline Bytes GreyJpeg(uint8_t grey, uint32_t width, uint32_t height) {
    std::vector<uint8_t> pixels(size_t(width) * height, grey);
    Bytes jpeg;
    EXPECT_TRUE(plat::EncodeJpegGrey(pixels.data(), width, height, 95, jpeg));
    return jpeg;
}

inline Bytes Aimg(const Bytes& colour, const Bytes& alpha) {
    Bytes file;
    WriteAimg(colour, alpha, file);
    return file;
}

inline Bytes Jimg(const Bytes& colour, const Bytes& alpha) {
    Bytes file;
    WriteJimg(colour, alpha, file);
    return file;
}

inline std::string AsString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

} // namespace textest
