// Image files held in memory (PNG, JPEG, BMP, TGA, DDS) decoded into 32-bit pixels, with their signatures and
// header information; the texture loader builds on this.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat {

// The file kinds, numbered as the texture loader reports them.
enum class ImageFileType : uint32_t { Bmp = 0, Jpg = 1, Tga = 2, Png = 3, Dds = 4 };

// The pixel layout an image file stores.
enum class PixelLayout {
    Unknown,
    A8R8G8B8,
    X8R8G8B8,
    R8G8B8,
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
    L8,
    A8L8,
    P8,
    Dxt1,
    Dxt3,
    Dxt5,
};

struct ImageInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t mipLevels = 1;
    PixelLayout layout = PixelLayout::Unknown;
    ImageFileType fileType = ImageFileType::Bmp;
};

struct ImageLevel {
    uint32_t width = 0;
    uint32_t height = 0;
    // 0xAARRGGBB, rows top to bottom, no padding.
    std::vector<uint32_t> pixels;
    // The DXT blocks exactly as the file stores them, when it stores a compressed level.
    std::vector<uint8_t> blocks;
};

struct DecodedImage {
    ImageInfo info;
    std::vector<ImageLevel> levels;
};

// The largest width or height, and the most pixels, any reader accepts; larger headers are treated as damaged
// rather than allocated.
constexpr uint32_t kMaxImageDimension = 16384;
constexpr uint64_t kMaxImagePixels = uint64_t(1) << 26;

// Recognises a file by its signature and a consistent header; data of any other kind answers nothing.
std::optional<ImageFileType> DetectImageFile(std::span<const uint8_t> data);

// Reads only the header. False (with a reason in error) for unknown or damaged data.
bool ReadImageInfo(std::span<const uint8_t> data, ImageInfo& info, std::string* error = nullptr);

// Decodes every level the file holds (DDS mip levels; one level otherwise). Bytes after the image are ignored.
bool DecodeImage(std::span<const uint8_t> data, DecodedImage& image, std::string* error = nullptr);

// Writes 8-bit RGBA PNG data (used for screenshots and golden frames).
bool EncodePng(const uint32_t* argb, uint32_t width, uint32_t height, std::vector<uint8_t>& out);

} // namespace plat
