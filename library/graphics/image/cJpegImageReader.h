// The JPEG reader of the "jpg" and "jimg" textures: made for one image in memory, it reads the colour JPEG's header
// and decodes into locked 32-bit pixels (blue, green, red, alpha bytes).
#pragma once

#include "graphics/image/ImageContainers.h"
#include "platform/image/Jpeg.h"

#include <cstddef>
#include <cstdint>
#include <span>

class cJpegImageReader {
public:
    enum class Kind {
        Jpeg,          // a plain JPEG file
        JpegWithAlpha, // a "jimg" container
    };

    cJpegImageReader(Kind kind, std::span<const uint8_t> data);

    // Splits a "jimg" into its parts and reads the colour JPEG's header. False for damaged containers, data that is
    // no JPEG, and images larger than any texture the loader makes.
    bool ReadHeader();
    const plat::JpegHeader& GetHeader() const { return header_; }

    // Decodes into width x height pixels, rows pitch bytes apart. A plain JPEG's colour (grey spread over the three
    // colour bytes) gets opaque alpha; a four-component one is copied as it is stored. A "jimg" takes its alpha
    // from the alpha JPEG; when that cannot be decoded the colour stays, opaque, with a warning in the log. False,
    // with the pixels untouched, when the colour cannot be decoded.
    bool Decode(uint8_t* pixels, size_t pitch);

private:
    Kind kind_;
    std::span<const uint8_t> data_;
    cImageContainerParts parts_;
    plat::JpegHeader header_;
    bool headerRead_ = false;
};
