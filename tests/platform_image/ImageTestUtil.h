// Small helpers for building image-file fixtures in memory.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace imgtest {

using Bytes = std::vector<uint8_t>;

inline void Put8(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
}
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

// A w x h test picture: every pixel differs, alpha varies by row.
inline std::vector<uint32_t> Pattern(uint32_t w, uint32_t h, bool withAlpha = true) {
    std::vector<uint32_t> px(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t a = withAlpha ? (255 - y * 40) & 0xff : 255;
            uint32_t r = (x * 50 + 10) & 0xff, g = (y * 60 + 20) & 0xff, b = (x * 17 + y * 31) & 0xff;
            px[size_t(y) * w + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return px;
}

// Largest difference over the four channels of two pixel lists of equal length.
inline int MaxChannelError(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, bool alpha = true) {
    int worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int k = 0; k < (alpha ? 32 : 24); k += 8) {
            int d = int((a[i] >> k) & 0xff) - int((b[i] >> k) & 0xff);
            worst = std::max(worst, d < 0 ? -d : d);
        }
    return worst;
}

} // namespace imgtest
