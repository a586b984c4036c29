// File forms of the generated images: PNG (palette when the picture has at most 256 colours, else RGB or RGBA),
// 8-bit palette BMP (colours reduced when needed) and JPEG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace imggen {

// A palette picture: up to 256 colours (0xAARRGGBB) and one index per pixel.
struct PaletteImage {
    std::vector<uint32_t> palette;
    std::vector<uint8_t> indices;
};

// The exact palette when the picture has at most 256 colours; otherwise the 256 most used colours of a 5-5-5
// reduction (averaged per bucket, ties by bucket order) with every pixel mapped to the nearest one.
PaletteImage ToPalette(const std::vector<uint32_t>& argb, bool& exact);

bool EncodeImagePng(const std::vector<uint32_t>& argb, int width, int height, std::vector<uint8_t>& out);
// Alpha is dropped (the picture is laid over black first).
bool EncodeBmp8(const std::vector<uint32_t>& argb, int width, int height, std::vector<uint8_t>& out);
bool EncodeImageJpeg(const std::vector<uint32_t>& argb, int width, int height, int quality, std::vector<uint8_t>& out);

// By the extension of the path (".png", ".bmp", ".jpg"); false with a reason for another extension.
bool EncodeByExtension(const std::string& path, const std::vector<uint32_t>& argb, int width, int height, int quality,
                       std::vector<uint8_t>& out, std::string& error);

} // namespace imggen
