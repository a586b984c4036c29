// The engine's viewport record: a pixel rectangle of the render target and its depth range.
#pragma once

#include <cstdint>

struct cViewport {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};
