// PNG through libpng, JPEG through the platform's libjpeg-turbo encoder, BMP written field by field.
#include "ImageWriters.h"

#include "platform/BinaryWriter.h"
#include "platform/image/ImageFile.h"
#include "platform/image/Jpeg.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <map>

namespace imggen {

namespace {

// libpng write callback: appends each chunk libpng produces to the vector that EncodeImagePng
// registered as the io pointer, so the whole PNG builds up in memory.
void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// The flush callback does nothing because the output is a vector and nothing is held outside it.
void FlushNothing(png_structp) {
}
// libpng calls this on a fatal error; the longjmp returns control to the setjmp in EncodeImagePng,
// which then skips the rest of the write and clears the output.
void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
// Warnings are dropped, so nothing is printed.
void OnWarning(png_structp, png_const_charp) {
}

// Folds a colour into a 15-bit bucket from the top five bits of red, green and blue; alpha takes
// no part. Example: 0xFFFF8000 gives 0x7C00 | 0x0200 | 0x0000 = 0x7E00.
uint32_t Bucket(uint32_t c) {
    return (c >> 9 & 0x7C00) | (c >> 6 & 0x03E0) | (c >> 3 & 0x001F);
}

} // namespace

PaletteImage ToPalette(const std::vector<uint32_t>& argb, bool& exact) {
    PaletteImage image;
    std::map<uint32_t, uint8_t> slots;
    // Stays true only while the distinct colours fit in 256 slots.
    exact = true;
    for (uint32_t c : argb) {
        if (slots.count(c))
            continue;
        // A 257th distinct colour ends the count, because an exact palette is then impossible.
        if (slots.size() == 256) {
            exact = false;
            break;
        }
        // The slot value is set later, once the map's sorted order gives each colour its index.
        slots.emplace(c, 0);
    }
    if (exact) {
        // Sorted colours give a palette that does not depend on pixel order.
        for (auto& [colour, slot] : slots) {
            slot = uint8_t(image.palette.size());
            image.palette.push_back(colour);
        }
        image.indices.reserve(argb.size());
        for (uint32_t c : argb)
            image.indices.push_back(slots[c]);
        return image;
    }
    // Per-bucket count and channel sums in 64 bits, so large pictures cannot overflow the totals.
    struct Sum {
        uint64_t count = 0, a = 0, r = 0, g = 0, b = 0;
    };
    // One entry for each possible 15-bit key that Bucket returns.
    std::vector<Sum> buckets(32768);
    for (uint32_t c : argb) {
        Sum& s = buckets[Bucket(c)];
        ++s.count;
        s.a += c >> 24;
        s.r += c >> 16 & 0xFF;
        s.g += c >> 8 & 0xFF;
        s.b += c & 0xFF;
    }
    std::vector<uint32_t> order;
    for (uint32_t i = 0; i < buckets.size(); ++i)
        if (buckets[i].count)
            order.push_back(i);
    // The stable sort puts counts in descending order and keeps ascending bucket order among equal
    // counts, which is the tie rule.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t l, uint32_t r) { return buckets[l].count > buckets[r].count; });
    // Pixels whose bucket falls past the first 256 are still mapped, to the nearest kept mean,
    // below.
    order.resize(std::min<size_t>(order.size(), 256));
    for (uint32_t i : order) {
        const Sum& s = buckets[i];
        // Rounded mean: half the count is added before dividing, so sums of 10, 10 and 11 give (31
        // + 1) / 3 = 10. The count is never zero here, because only non-empty buckets entered the
        // order.
        auto mean = [&](uint64_t v) { return uint32_t((v + s.count / 2) / s.count); };
        image.palette.push_back(mean(s.a) << 24 | mean(s.r) << 16 | mean(s.g) << 8 | mean(s.b));
    }
    // Caches the answer for each distinct colour, so the palette search runs once per colour
    // rather than once per pixel.
    std::map<uint32_t, uint8_t> nearest;
    image.indices.reserve(argb.size());
    for (uint32_t c : argb) {
        auto found = nearest.find(c);
        if (found == nearest.end()) {
            int best = 0;
            long bestDistance = -1;
            for (size_t k = 0; k < image.palette.size(); ++k) {
                const uint32_t p = image.palette[k];
                long d = 0;
                // Squared distance over all four channels, alpha included. Only a strictly smaller
                // distance replaces the best, so the earlier entry wins a tie.
                for (int shift = 0; shift < 32; shift += 8) {
                    const long delta = long(c >> shift & 0xFF) - long(p >> shift & 0xFF);
                    d += delta * delta;
                }
                if (bestDistance < 0 || d < bestDistance) {
                    bestDistance = d;
                    best = int(k);
                }
            }
            found = nearest.emplace(c, uint8_t(best)).first;
        }
        image.indices.push_back(found->second);
    }
    return image;
}

bool EncodeImagePng(const std::vector<uint32_t>& argb, int width, int height, std::vector<uint8_t>& out) {
    out.clear();
    if (width <= 0 || height <= 0 || argb.size() != size_t(width) * height)
        return false;
    bool exact = false;
    const PaletteImage palette = ToPalette(argb, exact);
    // Being opaque decides between RGB and RGBA output, and whether a palette PNG needs a tRNS
    // chunk.
    const bool opaque = std::all_of(argb.begin(), argb.end(), [](uint32_t c) { return c >> 24 == 0xFF; });
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> row;
    // volatile because it changes between setjmp and a possible longjmp; without it, its value
    // after the jump would be indeterminate.
    volatile bool ok = false;
    // setjmp returns 0 on entry; a libpng error comes back here with 1, which bypasses the block
    // and leaves ok false.
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &out, WriteToVector, FlushNothing);
        png_set_compression_level(png, 9);
        // A palette when the colours are exact; otherwise RGB for opaque pictures and RGBA for the
        // rest.
        const int type = exact ? PNG_COLOR_TYPE_PALETTE : opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, type, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        std::vector<png_color> colours;
        std::vector<png_byte> alphas;
        if (exact) {
            for (uint32_t c : palette.palette) {
                colours.push_back({png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
                alphas.push_back(png_byte(c >> 24));
            }
            png_set_PLTE(png, info, colours.data(), int(colours.size()));
            // tRNS carries each palette entry's alpha and is left out when every pixel is opaque.
            if (!opaque)
                png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
        }
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            row.clear();
            for (int x = 0; x < width; ++x) {
                const size_t i = size_t(y) * width + x;
                const uint32_t c = argb[i];
                if (exact) {
                    // A palette row holds one index byte per pixel.
                    row.push_back(palette.indices[i]);
                    continue;
                }
                row.insert(row.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
                if (!opaque)
                    row.push_back(uint8_t(c >> 24));
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    // Frees the structs on both the success and the failure path; info is null when its creation
    // failed.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // A failed write may leave partial bytes behind, so they are cleared.
    if (!ok)
        out.clear();
    return ok;
}

bool EncodeBmp8(const std::vector<uint32_t>& argb, int width, int height, std::vector<uint8_t>& out) {
    out.clear();
    if (width <= 0 || height <= 0 || argb.size() != size_t(width) * height)
        return false;
    // Multiplies each channel by alpha, which lays the picture over black. Example: red 200 at
    // alpha 128 gives (25600 + 127) / 255 = 100.
    std::vector<uint32_t> opaque(argb.size());
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint32_t c = argb[i], a = c >> 24;
        auto over = [a](uint32_t v) { return (v * a + 127) / 255; };
        opaque[i] = 0xFF000000u | over(c >> 16 & 0xFF) << 16 | over(c >> 8 & 0xFF) << 8 | over(c & 0xFF);
    }
    bool exact = false;
    const PaletteImage palette = ToPalette(opaque, exact);
    // BMP rows are padded to a multiple of four bytes; width 5 gives stride 8.
    const uint32_t stride = (uint32_t(width) + 3) & ~3u;
    // A 14-byte file header and a 40-byte info header, then a colour table that always has 256
    // four-byte entries, whatever the palette's size.
    const uint32_t dataOffset = 14 + 40 + 256 * 4;
    const uint32_t fileSize = dataOffset + stride * uint32_t(height);
    plat::BinaryWriter header;
    header.Text("BM");
    header.U32(fileSize);
    header.U32(0);
    header.U32(dataOffset);
    header.U32(40); // the header size
    header.U32(uint32_t(width));
    header.U32(uint32_t(height)); // positive: rows from the bottom
    header.U16(1);
    header.U16(8);
    header.U32(0); // no compression
    header.U32(stride * uint32_t(height));
    header.U32(2835); // 72 dots per inch
    header.U32(2835);
    // Colours used is the true palette size; the table entries beyond it are written as zero.
    header.U32(uint32_t(palette.palette.size()));
    header.U32(0);
    out = header.Take();
    out.reserve(fileSize);
    for (size_t k = 0; k < 256; ++k) {
        const uint32_t c = k < palette.palette.size() ? palette.palette[k] : 0;
        // Table entries go in blue, green, red, reserved order.
        out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0});
    }
    // The bottom row comes first, to match the positive height in the header.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x)
            out.push_back(palette.indices[size_t(y) * width + x]);
        for (uint32_t pad = uint32_t(width); pad < stride; ++pad)
            out.push_back(0);
    }
    return true;
}

bool EncodeImageJpeg(const std::vector<uint32_t>& argb, int width, int height, int quality, std::vector<uint8_t>& out) {
    if (width <= 0 || height <= 0 || argb.size() != size_t(width) * height)
        return false;
    return plat::EncodeJpeg(argb.data(), uint32_t(width), uint32_t(height), quality, out);
}

bool EncodeByExtension(const std::string& path, const std::vector<uint32_t>& argb, int width, int height, int quality,
                       std::vector<uint8_t>& out, std::string& error) {
    // The extension is the text after the last dot, compared case-sensitively; a path without a
    // dot gives an empty extension and the unknown-kind error.
    const size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : path.substr(dot + 1);
    bool ok = false;
    if (extension == "png")
        ok = EncodeImagePng(argb, width, height, out);
    else if (extension == "bmp")
        ok = EncodeBmp8(argb, width, height, out);
    else if (extension == "jpg")
        ok = EncodeImageJpeg(argb, width, height, quality, out);
    else {
        error = "unknown image kind \"" + extension + "\" (png, bmp or jpg)";
        return false;
    }
    // Every encoder failure reports this same message.
    if (!ok)
        error = "cannot encode the picture";
    return ok;
}

} // namespace imggen
