// PNG files of 32-bit images through libpng's simplified interface.
#include "platform/d3d9/DeviceSeams.h"
#include "platform/d3d9/Resources.h"

#include <png.h>

#include <cstring>

namespace plat {

// Image pixels are 0xAARRGGBB words: bytes B, G, R, A in memory, which is libpng's BGRA layout.
bool WritePng(const std::string& path, const Image& image) {
    // Rejects empty images and any whose pixel count is not width times height (a 3x2 image must
    // hold exactly 6 words), so libpng never reads past the vector.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        return false;
    png_image png;
    // The simplified interface expects a zeroed png_image with only version set before the call
    // fills in its own state.
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_BGRA;
    // Rows are tightly packed at width * 4 bytes, with no colour map because BGRA is not paletted.
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), image.width * 4, nullptr)) {
        d3d9::LogError("cannot write %s: %s", path.c_str(), png.message);
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, Image& out) {
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        d3d9::LogError("cannot read %s: %s", path.c_str(), png.message);
        return false;
    }
    // Set after the header is read, so the decode converts whatever the file holds into BGRA.
    png.format = PNG_FORMAT_BGRA;
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    // Sized before decoding, because the decode writes into caller memory at a stride of width * 4
    // bytes.
    out.pixels.assign(static_cast<size_t>(png.width) * png.height, 0);
    if (!png_image_finish_read(&png, nullptr, out.pixels.data(), static_cast<png_int_32>(png.width * 4), nullptr)) {
        d3d9::LogError("cannot decode %s: %s", path.c_str(), png.message);
        png_image_free(&png);
        return false;
    }
    return true;
}

} // namespace plat
