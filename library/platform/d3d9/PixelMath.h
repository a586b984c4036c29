// Integer colour arithmetic of the pixel stage, shared by the general and the specialised span loops so that both
// give the same bits. Internal linkage: RasterAvx2.cpp compiles these for AVX2, and a copy of theirs must never
// stand in for another file's.
#pragma once

#include "platform/d3d9/Pipeline.h"

#include <cstdint>

namespace plat::d3d9 {

namespace {

// Minimum, maximum, clamp, absolute value and finiteness as the standard library gives them; local copies, since
// the standard ones would be shared (out of line in unoptimised builds) with the AVX2 file's.
template <class T> constexpr T Min(T a, T b) {
    return b < a ? b : a;
}
template <class T> constexpr T Max(T a, T b) {
    return a < b ? b : a;
}
template <class T> constexpr T Clamp(T v, T lo, T hi) {
    return v < lo ? lo : (hi < v ? hi : v);
}
inline float Abs(float f) {
    return __builtin_fabsf(f);
}
inline bool Finite(float f) {
    return __builtin_isfinite(f);
}

// round(x / 255) for x up to 65535 (products of two bytes).
inline uint32_t Mul8(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}
// round(x / 255) for any sum of two byte products.
inline uint32_t Div255(uint32_t x) {
    return (x + 127) / 255;
}

// Colour float 0..1 to a byte, rounded, clamped.
inline uint32_t ToByte(float f) {
    if (!(f > 0.0f))
        return 0;
    if (f >= 1.0f)
        return 255;
    return static_cast<uint32_t>(f * 255.0f + 0.5f);
}

inline uint32_t Modulate(uint32_t a, uint32_t b) {
    return (Mul8(a >> 24, b >> 24) << 24) | (Mul8((a >> 16) & 0xFF, (b >> 16) & 0xFF) << 16) |
           (Mul8((a >> 8) & 0xFF, (b >> 8) & 0xFF) << 8) | Mul8(a & 0xFF, b & 0xFF);
}

// Depth values compare as floats, alpha values as integers.
template <class T> bool Compare(int func, T a, T b) {
    switch (func) {
    case D3DCMP_NEVER:
        return false;
    case D3DCMP_LESS:
        return a < b;
    case D3DCMP_EQUAL:
        return a == b;
    case D3DCMP_LESSEQUAL:
        return a <= b;
    case D3DCMP_GREATER:
        return a > b;
    case D3DCMP_NOTEQUAL:
        return a != b;
    case D3DCMP_GREATEREQUAL:
        return a >= b;
    default:
        return true;
    }
}

inline uint32_t PackFloat4(const Float4& c) {
    return (ToByte(c.w) << 24) | (ToByte(c.x) << 16) | (ToByte(c.y) << 8) | ToByte(c.z);
}

// Floor of a float to int; the value is limited first so that no conversion overflows.
inline int FloorToInt(float f) {
    if (!(f > -1.0e9f))
        f = -1.0e9f;
    if (!(f < 1.0e9f))
        f = 1.0e9f;
    int i = static_cast<int>(f);
    return i - (f < static_cast<float>(i) ? 1 : 0);
}

inline int ModPositive(int a, int n) {
    int m = a % n;
    return m < 0 ? m + n : m;
}

inline int Address(int i, int size, int mode) {
    switch (mode) {
    case D3DTADDRESS_WRAP:
        return (size & (size - 1)) == 0 ? (i & (size - 1)) : ModPositive(i, size);
    case D3DTADDRESS_MIRROR: {
        int m = ModPositive(i, 2 * size);
        return m >= size ? 2 * size - 1 - m : m;
    }
    default: // clamp (border and mirror-once clamp too)
        return i < 0 ? 0 : (i >= size ? size - 1 : i);
    }
}

inline uint32_t Bilinear(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint32_t fx, uint32_t fy) {
    uint32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy, w11 = fx * fy;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t v = ((c00 >> shift) & 0xFF) * w00 + ((c10 >> shift) & 0xFF) * w10 + ((c01 >> shift) & 0xFF) * w01 +
                     ((c11 >> shift) & 0xFF) * w11;
        out |= ((v + 32768) >> 16) << shift;
    }
    return out;
}

inline uint32_t SamplePoint(const SamplerView::Level& level, int addressU, int addressV, float u, float v) {
    int x = Address(FloorToInt(u * level.fwidth), level.width, addressU);
    int y = Address(FloorToInt(v * level.fheight), level.height, addressV);
    return level.texels[static_cast<size_t>(y) * level.pitch + x] | level.alphaOr;
}

// Texel centres sit at +0.5: the position is taken in 1/256 texel and shifted by half a texel.
inline uint32_t SampleLinear(const SamplerView::Level& level, int addressU, int addressV, float u, float v) {
    int fu = FloorToInt(u * level.fwidth * 256.0f - 128.0f);
    int fv = FloorToInt(v * level.fheight * 256.0f - 128.0f);
    int x0 = fu >> 8, y0 = fv >> 8;
    uint32_t fx = static_cast<uint32_t>(fu & 255), fy = static_cast<uint32_t>(fv & 255);
    int xa = Address(x0, level.width, addressU), xb = Address(x0 + 1, level.width, addressU);
    int ya = Address(y0, level.height, addressV), yb = Address(y0 + 1, level.height, addressV);
    const uint32_t* rowA = level.texels + static_cast<size_t>(ya) * level.pitch;
    const uint32_t* rowB = level.texels + static_cast<size_t>(yb) * level.pitch;
    return Bilinear(rowA[xa] | level.alphaOr, rowA[xb] | level.alphaOr, rowB[xa] | level.alphaOr,
                    rowB[xb] | level.alphaOr, fx, fy);
}

} // namespace

} // namespace plat::d3d9
