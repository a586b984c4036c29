// DDS file writing; reading goes through DecodeImage.
#pragma once

#include "platform/image/ImageFile.h"

namespace plat {

// Writes a DDS file of the given layout from the raw bytes of each level (rows tightly packed, or DXT blocks), level
// 0 first, each level half the size of the one before. False for layouts DDS cannot hold here (Unknown, P8) or
// levels of the wrong size.
bool EncodeDds(PixelLayout layout, uint32_t width, uint32_t height, const std::vector<std::vector<uint8_t>>& levels,
               std::vector<uint8_t>& out);

} // namespace plat
