// JPEG and "jimg" decoding into texture pixels, on the platform's JPEG decoder.
#include "graphics/image/cJpegImageReader.h"

#include "framework/cLog.h"
#include "platform/image/ImageFile.h"

cJpegImageReader::cJpegImageReader(Kind kind, std::span<const uint8_t> data) : kind_(kind), data_(data) {
}

bool cJpegImageReader::ReadHeader() {
    // Cleared first so that a failed re-read leaves Decode refusing to run on the header of an
    // earlier read.
    headerRead_ = false;
    if (kind_ == Kind::JpegWithAlpha) {
        if (!SplitJimg(data_, parts_))
            return false;
    } else {
        // A plain JPEG is its own colour part and has no alpha part.
        parts_ = {data_, {}};
    }
    if (!plat::ReadJpegHeader(parts_.colour, header_))
        return false;
    // The product is taken in 64 bits so that two large sides cannot wrap around and pass the
    // pixel limit.
    if (header_.width == 0 || header_.height == 0 || header_.width > plat::kMaxImageDimension ||
        header_.height > plat::kMaxImageDimension || uint64_t(header_.width) * header_.height > plat::kMaxImagePixels)
        return false;
    headerRead_ = true;
    return true;
}

namespace {

// Sets byte 3 of each 4-byte pixel, the alpha byte of the blue, green, red, alpha layout, to 0xFF
// and leaves the colour bytes as decoded.
void SetOpaque(uint8_t* pixels, size_t pitch, uint32_t width, uint32_t height) {
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = pixels + y * pitch;
        for (uint32_t x = 0; x < width; ++x)
            row[x * 4 + 3] = 0xFF;
    }
}

} // namespace

bool cJpegImageReader::Decode(uint8_t* pixels, size_t pitch) {
    if (!headerRead_ || !pixels)
        return false;
    const uint32_t width = header_.width;
    const uint32_t height = header_.height;
    // A four-component plain JPEG returns here, before the opaque fill, so its fourth component
    // keeps the value it was stored with.
    if (kind_ == Kind::Jpeg && header_.components == 4)
        return plat::DecodeJpegFourComponents(parts_.colour, pixels, pitch, width, height);
    if (!plat::DecodeJpegIntoColourBytes(parts_.colour, pixels, pitch, width, height))
        return false;
    if (kind_ == Kind::Jpeg) {
        SetOpaque(pixels, pitch, width, height);
        return true;
    }
    // When the alpha JPEG fails, the alpha bytes are forced to 0xFF so the colour still shows, and
    // the call still succeeds.
    if (!plat::DecodeJpegIntoAlphaByte(parts_.alpha, pixels, pitch, width, height)) {
        SetOpaque(pixels, pitch, width, height);
        KLOG(kLogWarning, "jimg alpha image could not be decoded; the image is opaque\n");
    }
    return true;
}
