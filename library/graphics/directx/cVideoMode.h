// A display mode as the settings keep it: window placement, size, colour depth and windowed or full screen.
#pragma once

#include <cstdint>

struct cVideoMode {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 1024;
    int32_t height = 768;
    int32_t bpp = 32; // 16, 24 or 32
    bool windowed = false;

    bool operator==(const cVideoMode&) const = default;
};
