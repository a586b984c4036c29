// JPEG reading and writing through libjpeg-turbo.
#include "platform/image/Jpeg.h"

#include "platform/image/ImageCodecs.h"

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>

namespace plat {

namespace {

// base must stay the first member: OnJpegError casts the jpeg_error_mgr pointer libjpeg passes
// back to ErrorManager.
struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's default error_exit ends the process. Instead, this keeps the formatted message and
// jumps back to the caller's setjmp.
void OnJpegError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    longjmp(manager->jump, 1);
}

// Warnings and trace messages are dropped.
void OnJpegMessage(j_common_ptr, int) {
}

void InitErrors(ErrorManager& errors) {
    jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegError;
    errors.base.emit_message = OnJpegMessage;
    // An empty message lets callers tell a library error from a failure that left no text.
    errors.message[0] = 0;
}

bool IsFourComponent(J_COLOR_SPACE space) {
    return space == JCS_CMYK || space == JCS_YCCK;
}

// Decodes into rows pitch bytes apart; rows or columns beyond the destination are dropped.
// outSpace 0 picks the four-component output. Values that live across the jump point are held by the caller.
bool DecodeRows(std::span<const uint8_t> data, J_COLOR_SPACE outSpace, int outComponents, uint8_t* dst, size_t pitch,
                uint32_t dstWidth, uint32_t dstHeight, std::vector<uint8_t>& scratch, std::string* error) {
    if (!image_detail::IsJpeg(data))
        return false;
    jpeg_decompress_struct info;
    ErrorManager errors;
    InitErrors(errors);
    info.err = &errors.base;
    // This is volatile because it is set after setjmp and read after a possible longjmp.
    volatile bool ok = false;
    // The second return, from longjmp, skips the body and goes straight to cleanup.
    if (setjmp(errors.jump) == 0) {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
        jpeg_read_header(&info, TRUE);
        // The size is checked before jpeg_start_decompress, so oversized headers never reach the
        // decoder's allocations.
        if (!image_detail::SizeAcceptable(info.image_width, info.image_height)) {
            std::snprintf(errors.message, sizeof(errors.message), "JPEG size out of range");
            longjmp(errors.jump, 1);
        }
        bool four = IsFourComponent(info.jpeg_color_space);
        // The four-component request is met only by CMYK or YCCK data, whose components come out
        // as stored. All other requests refuse four-component data.
        if (outComponents == 4 && outSpace == JCS_UNKNOWN) {
            if (!four) {
                std::snprintf(errors.message, sizeof(errors.message), "not a four-component JPEG");
                longjmp(errors.jump, 1);
            }
            info.out_color_space = JCS_CMYK;
        } else {
            if (four) {
                std::snprintf(errors.message, sizeof(errors.message), "four-component JPEG");
                longjmp(errors.jump, 1);
            }
            info.out_color_space = outSpace;
        }
        jpeg_start_decompress(&info);
        // If the library picks a different component count for the requested space, the copy below
        // would read the wrong width, so it is refused.
        if (info.output_components != outComponents) {
            std::snprintf(errors.message, sizeof(errors.message), "unexpected JPEG output");
            longjmp(errors.jump, 1);
        }
        // scratch holds one full decoded row, of which only the part that fits the destination
        // width is copied.
        size_t rowBytes = size_t(info.output_width) * outComponents;
        size_t copyBytes = size_t(std::min<uint32_t>(info.output_width, dstWidth)) * outComponents;
        scratch.resize(rowBytes);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = scratch.data();
            // The row index is taken before the read, because jpeg_read_scanlines advances
            // output_scanline.
            uint32_t y = info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
            // Rows past dstHeight are still decoded, since jpeg_finish_decompress expects every
            // scanline read.
            if (y < dstHeight)
                std::memcpy(dst + size_t(y) * pitch, scratch.data(), copyBytes);
        }
        jpeg_finish_decompress(&info);
        ok = true;
    }
    // Destroy runs on both the success and the jump path, freeing what create allocated.
    jpeg_destroy_decompress(&info);
    if (!ok && error)
        *error = errors.message[0] ? errors.message : "damaged JPEG data";
    return ok;
}

// Four components are read as blue, green, red, pad, which matches 0xAARRGGBB values in memory on
// a little-endian machine.
bool Encode(const uint8_t* rows, size_t pitch, int components, uint32_t width, uint32_t height, int quality,
            std::vector<uint8_t>& out) {
    out.clear();
    if (width == 0 || height == 0)
        return false;
    jpeg_compress_struct info;
    ErrorManager errors;
    InitErrors(errors);
    info.err = &errors.base;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    volatile bool ok = false;
    if (setjmp(errors.jump) == 0) {
        jpeg_create_compress(&info);
        // The library allocates buffer and reports its size. It is copied only on success, and
        // freed on every path after create.
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = width;
        info.image_height = height;
        info.input_components = components;
        info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_EXT_BGRX;
        jpeg_set_defaults(&info);
        // TRUE forces baseline-compatible quantisation tables.
        jpeg_set_quality(&info, quality, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            // The cast is needed only because libjpeg's row type is non-const; the rows are only
            // read.
            JSAMPROW row = const_cast<JSAMPROW>(rows + size_t(info.next_scanline) * pitch);
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        ok = true;
    }
    jpeg_destroy_compress(&info);
    if (ok)
        out.assign(buffer, buffer + size);
    std::free(buffer);
    return ok;
}

} // namespace

// This answers false for an oversized image or one whose data is far too short for its stated
// size.
bool ReadJpegHeader(std::span<const uint8_t> data, JpegHeader& header) {
    if (!image_detail::IsJpeg(data))
        return false;
    jpeg_decompress_struct info;
    ErrorManager errors;
    InitErrors(errors);
    info.err = &errors.base;
    volatile bool ok = false;
    if (setjmp(errors.jump) == 0) {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
        jpeg_read_header(&info, TRUE);
        header.width = info.image_width;
        header.height = info.image_height;
        header.components = info.num_components;
        // Every 8x8 block takes at least a bit or two, so a header far larger than its data is damaged.
        uint64_t blocks = uint64_t((header.width + 7) / 8) * ((header.height + 7) / 8);
        ok = image_detail::SizeAcceptable(header.width, header.height) && blocks / 8 <= data.size();
    }
    jpeg_destroy_decompress(&info);
    return ok;
}

bool DecodeJpegBgr(std::span<const uint8_t> data, uint8_t* dst, size_t pitch, uint32_t width, uint32_t height) {
    std::vector<uint8_t> scratch;
    return DecodeRows(data, JCS_EXT_BGR, 3, dst, pitch, width, height, scratch, nullptr);
}

bool DecodeJpegGrey(std::span<const uint8_t> data, uint8_t* dst, size_t pitch, uint32_t width, uint32_t height) {
    std::vector<uint8_t> scratch;
    return DecodeRows(data, JCS_GRAYSCALE, 1, dst, pitch, width, height, scratch, nullptr);
}

bool DecodeJpegFourComponents(std::span<const uint8_t> data, uint8_t* dst, size_t pitch, uint32_t width,
                              uint32_t height) {
    std::vector<uint8_t> scratch;
    return DecodeRows(data, JCS_UNKNOWN, 4, dst, pitch, width, height, scratch, nullptr);
}

bool DecodeJpegIntoColourBytes(std::span<const uint8_t> data, uint8_t* pixels, size_t pitch, uint32_t width,
                               uint32_t height) {
    // Decoding into a separate buffer first means a failed decode never touches pixels.
    std::vector<uint8_t> aside(size_t(width) * height * 3);
    if (!DecodeJpegBgr(data, aside.data(), size_t(width) * 3, width, height))
        return false;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* src = aside.data() + size_t(y) * width * 3;
        uint8_t* row = pixels + size_t(y) * pitch;
        for (uint32_t x = 0; x < width; ++x) {
            // Bytes 0 to 2 receive blue, green and red; byte 3 of each pixel is left as it was.
            row[x * 4 + 0] = src[x * 3 + 0];
            row[x * 4 + 1] = src[x * 3 + 1];
            row[x * 4 + 2] = src[x * 3 + 2];
        }
    }
    return true;
}

bool DecodeJpegIntoAlphaByte(std::span<const uint8_t> data, uint8_t* pixels, size_t pitch, uint32_t width,
                             uint32_t height) {
    std::vector<uint8_t> aside(size_t(width) * height);
    // The grey buffer is packed, so its pitch is just width.
    if (!DecodeJpegGrey(data, aside.data(), width, width, height))
        return false;
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = pixels + size_t(y) * pitch;
        for (uint32_t x = 0; x < width; ++x)
            row[x * 4 + 3] = aside[size_t(y) * width + x];
    }
    return true;
}

bool EncodeJpeg(const uint32_t* argb, uint32_t width, uint32_t height, int quality, std::vector<uint8_t>& out) {
    // The pitch is 4 bytes per pixel, and the alpha byte is passed as the ignored pad.
    return Encode(reinterpret_cast<const uint8_t*>(argb), size_t(width) * 4, 4, width, height, quality, out);
}

bool EncodeJpegGrey(const uint8_t* grey, uint32_t width, uint32_t height, int quality, std::vector<uint8_t>& out) {
    // One byte per pixel, so the pitch equals width.
    return Encode(grey, width, 1, width, height, quality, out);
}

namespace image_detail {

bool IsJpeg(std::span<const uint8_t> data) {
    // This checks the start-of-image marker and the marker byte that follows it.
    return data.size() >= 4 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
}

bool JpegInfo(std::span<const uint8_t> data, ImageInfo& info, std::string* error) {
    JpegHeader header;
    if (!ReadJpegHeader(data, header)) {
        SetError(error, "damaged JPEG data");
        return false;
    }
    info.width = header.width;
    info.height = header.height;
    info.mipLevels = 1;
    // Every image with other than one component is reported as X8R8G8B8, including four-component
    // files that DecodeJpeg then refuses.
    info.layout = header.components == 1 ? PixelLayout::L8 : PixelLayout::X8R8G8B8;
    return true;
}

bool DecodeJpeg(std::span<const uint8_t> data, DecodedImage& image, std::string* error) {
    // The header is checked first, so the size limits and data-length test apply before the pixel
    // buffer is allocated.
    if (!JpegInfo(data, image.info, error))
        return false;
    image.levels.resize(1);
    ImageLevel& level = image.levels[0];
    level.width = image.info.width;
    level.height = image.info.height;
    level.pixels.assign(size_t(level.width) * level.height, 0);
    std::vector<uint8_t> scratch;
    // The decoded blue, green, red, alpha bytes land in the uint32 pixels, with libjpeg-turbo
    // filling the alpha byte with 0xff.
    return DecodeRows(data, JCS_EXT_BGRA, 4, reinterpret_cast<uint8_t*>(level.pixels.data()), size_t(level.width) * 4,
                      level.width, level.height, scratch, error);
}

} // namespace image_detail

} // namespace plat
