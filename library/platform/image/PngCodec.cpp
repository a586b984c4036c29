// PNG reading and writing through libpng.
#include "platform/image/ImageCodecs.h"

#include <png.h>

#include <csetjmp>

namespace plat::image_detail {

namespace {

// The eight-byte PNG file signature that IsPng compares against the start of the data.
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};

// Read state handed to libpng as both the io pointer and the error pointer. pos advances through
// data, and message receives the text of the last libpng error for DecodePng to report.
struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
    char message[128];
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // pos never passes size, so size - pos cannot wrap. png_error does not return; it ends in
    // OnError's jump.
    if (count > src->size - src->pos)
        png_error(png, "the PNG data ends early");
    std::memcpy(out, src->data + src->pos, count);
    src->pos += count;
}

// libpng calls this on a fatal error. The message is copied, cut to 127 characters and terminated,
// then png_longjmp returns control to the caller's setjmp. EncodePng registers no error pointer,
// so the copy is skipped there.
void OnError(png_structp png, png_const_charp message) {
    auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
    if (src) {
        std::strncpy(src->message, message, sizeof(src->message) - 1);
        src->message[sizeof(src->message) - 1] = 0;
    }
    png_longjmp(png, 1);
}

// Warnings are dropped.
void OnWarning(png_structp, png_const_charp) {
}

// Appends each piece of encoded output to the vector given as the io pointer.
void WriteToVector(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void FlushNothing(png_structp) {
}

} // namespace

// 33 bytes is the 8-byte signature plus the first chunk's 4-byte length, 4-byte type, 13 data
// bytes and 4-byte CRC; offset 12 is that chunk's type.
bool IsPng(std::span<const uint8_t> data) {
    // The signature alone identifies PNG; IHDR must follow it.
    return data.size() >= 33 && std::memcmp(data.data(), kSignature, 8) == 0 &&
           std::memcmp(data.data() + 12, "IHDR", 4) == 0;
}

bool PngInfo(std::span<const uint8_t> data, ImageInfo& info, std::string* error) {
    // IHDR data starts at offset 16, after the signature, chunk length and type. Width and height
    // are big-endian, byte 8 is the bit depth and byte 9 the colour type; every read stays within
    // the 33 bytes IsPng requires.
    const uint8_t* ihdr = data.data() + 16;
    uint32_t width = (uint32_t(ihdr[0]) << 24) | (uint32_t(ihdr[1]) << 16) | (uint32_t(ihdr[2]) << 8) | ihdr[3];
    uint32_t height = (uint32_t(ihdr[4]) << 24) | (uint32_t(ihdr[5]) << 16) | (uint32_t(ihdr[6]) << 8) | ihdr[7];
    uint8_t colourType = ihdr[9];
    if (!SizeAcceptable(width, height)) {
        SetError(error, "PNG size out of range");
        return false;
    }
    // Deflate packs at most about 1032 bytes into one, so a header far larger than its data is damaged.
    uint64_t bitsPerPixel = uint64_t(ihdr[8]) * (colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1);
    // Each row is one filter byte plus its packed samples. For 1000 x 1000 8-bit RGBA that is
    // 4,001,000 bytes, so the data must be at least 3,877 bytes long.
    uint64_t rawBytes = uint64_t(height) * (1 + (uint64_t(width) * bitsPerPixel + 7) / 8);
    if (rawBytes / 1032 > data.size()) {
        SetError(error, "PNG data too short for its size");
        return false;
    }
    bool hasTransparency = colourType == 4 || colourType == 6;
    // Walk the chunks before the image data for a transparency chunk.
    size_t pos = 8;
    // Each chunk is its data wrapped in 12 bytes of length, type and CRC. The walk stops at the
    // first IDAT, at a length running past the end, or once tRNS is found.
    while (!hasTransparency && pos + 8 <= data.size()) {
        uint32_t length = (uint32_t(data[pos]) << 24) | (uint32_t(data[pos + 1]) << 16) |
                          (uint32_t(data[pos + 2]) << 8) | data[pos + 3];
        const uint8_t* type = data.data() + pos + 4;
        if (std::memcmp(type, "IDAT", 4) == 0)
            break;
        if (std::memcmp(type, "tRNS", 4) == 0)
            hasTransparency = true;
        if (length > data.size() - pos - 8)
            break;
        pos += 12 + size_t(length);
    }
    info.width = width;
    info.height = height;
    info.mipLevels = 1;
    // A palette image reports P8 even with tRNS, while a transparency chunk on a grey or RGB image
    // makes it A8R8G8B8.
    if (colourType == 3)
        info.layout = PixelLayout::P8;
    else if (hasTransparency)
        info.layout = PixelLayout::A8R8G8B8;
    else if (colourType == 0)
        info.layout = PixelLayout::L8;
    else
        info.layout = PixelLayout::X8R8G8B8;
    return true;
}

bool DecodePng(std::span<const uint8_t> data, DecodedImage& image, std::string* error) {
    // PngInfo rejects out-of-range sizes and too-short data before libpng allocates anything.
    if (!PngInfo(data, image.info, error))
        return false;
    PngSource src{data.data(), data.size(), 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, OnError, OnWarning);
    if (!png) {
        SetError(error, "out of memory");
        return false;
    }
    png_infop pngInfo = png_create_info_struct(png);
    // Everything with a destructor is made before the jump point, so an error jump skips no destructor.
    image.levels.resize(1);
    ImageLevel& level = image.levels[0];
    std::vector<png_bytep> rows;
    // volatile, so the value set inside the setjmp branch still holds after a longjmp.
    volatile bool ok = false;
    if (pngInfo && setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &src, ReadFromMemory);
        png_set_user_limits(png, kMaxImageDimension, kMaxImageDimension);
        png_read_info(png, pngInfo);
        png_uint_32 width = png_get_image_width(png, pngInfo);
        png_uint_32 height = png_get_image_height(png, pngInfo);
        // These transforms bring every input to 8-bit B, G, R, A. Palette, low-depth grey and tRNS
        // are expanded, 16-bit samples are cut to 8, grey is copied into three channels, and a
        // 0xff filler supplies alpha where there is none. On a little-endian host each pixel then
        // reads as 0xAARRGGBB.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_bgr(png);
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
        // Lets png_read_image deinterlace Adam7 images into full rows.
        png_set_interlace_handling(png);
        png_read_update_info(png, pngInfo);
        // Guards the buffer below: each row must be exactly width uint32 values.
        if (png_get_rowbytes(png, pngInfo) != size_t(width) * 4)
            png_error(png, "unexpected PNG row layout");
        level.width = width;
        level.height = height;
        level.pixels.assign(size_t(width) * height, 0);
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = reinterpret_cast<png_bytep>(level.pixels.data() + size_t(y) * width);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        ok = true;
    }
    // Runs both on success and after an error jump; pngInfo is passed only if it was created.
    png_destroy_read_struct(&png, pngInfo ? &pngInfo : nullptr, nullptr);
    if (!ok) {
        if (error)
            *error = src.message[0] ? src.message : "damaged PNG data";
        return false;
    }
    return true;
}

} // namespace plat::image_detail

namespace plat {

bool EncodePng(const uint32_t* argb, uint32_t width, uint32_t height, std::vector<uint8_t>& out) {
    out.clear();
    // Zero-sized images are refused before libpng is involved.
    if (width == 0 || height == 0)
        return false;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, image_detail::OnError, image_detail::OnWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    volatile bool ok = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &out, image_detail::WriteToVector, image_detail::FlushNothing);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Incoming rows are B, G, R, A in memory, and the swap turns them into PNG's RGBA order.
        png_set_bgr(png);
        for (uint32_t y = 0; y < height; ++y)
            png_write_row(png, reinterpret_cast<png_const_bytep>(argb + size_t(y) * width));
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // An error jump can leave part of a file in out, so it is discarded.
    if (!ok)
        out.clear();
    return ok;
}

} // namespace plat
