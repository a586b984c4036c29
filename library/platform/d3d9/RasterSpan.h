// The fast path's one-pixel loop and its helpers: affine triangles through the common fixed-function states. The
// vector loops fall back to it for short spans, so each span loop file compiles its own copy (see PixelMath.h).
#pragma once

#include "platform/d3d9/PixelMath.h"
#include "platform/d3d9/Raster.h"

namespace plat::d3d9::raster {

namespace {

inline int FastAddress(int i, int size, int mode) {
    if (mode == D3DTADDRESS_CLAMP)
        return i < 0 ? 0 : (i >= size ? size - 1 : i);
    // Inside, wrapping leaves the index as it is: no division.
    if (static_cast<unsigned>(i) < static_cast<unsigned>(size))
        return i;
    return (size & (size - 1)) == 0 ? (i & (size - 1)) : ModPositive(i, size);
}

// Stage result from the texel for one of colour or alpha: the texel, the constant, or both modulated.
inline uint32_t Combine(ColourSource source, uint32_t texel, uint32_t constant) {
    switch (source) {
    case ColourSource::White:
        return 0xFFFFFFFFu;
    case ColourSource::Constant:
        return constant;
    case ColourSource::Texel:
        return texel;
    default:
        return Modulate(texel, constant);
    }
}

inline uint32_t BlendAlpha(uint32_t src, uint32_t dst, bool maxAlpha) {
    const uint32_t a = src >> 24, ia = 255 - a;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= Div255(((src >> shift) & 0xFF) * a + ((dst >> shift) & 0xFF) * ia) << shift;
    uint32_t outA = maxAlpha ? Max(a, dst >> 24) : Div255(a * a + (dst >> 24) * ia);
    return out | (outA << 24);
}

inline uint32_t BlendAdditive(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t v = ((dst >> shift) & 0xFF) + Mul8((src >> shift) & 0xFF, a);
        out |= Min<uint32_t>(v, 255) << shift;
    }
    return out;
}

// The texel row point sampling takes on a row whose v is the same for every pixel.
inline const uint32_t* PointRow(const SamplerView::Level& L, float rowV, int addressV) {
    const int y = FastAddress(FloorToInt(rowV * L.fheight), L.height, addressV);
    return L.texels + static_cast<size_t>(y) * L.pitch;
}

// The two texel rows and the vertical weight of bilinear filtering on a row whose v is the same for every pixel.
struct LinearRows {
    const uint32_t* a;
    const uint32_t* b;
    uint32_t wy;
};
inline LinearRows LinearRowsAt(const SamplerView::Level& L, float rowV, int addressV) {
    const int fv = FloorToInt(rowV * L.fheight * 256.0f - 128.0f);
    const int ya = FastAddress(fv >> 8, L.height, addressV), yb = FastAddress((fv >> 8) + 1, L.height, addressV);
    return {L.texels + static_cast<size_t>(ya) * L.pitch, L.texels + static_cast<size_t>(yb) * L.pitch,
            static_cast<uint32_t>(fv & 255)};
}

// Point sampling that walks one texel per pixel along a texel row: the texel positions are checked at both ends
// of the span, and since they are a linear function plus roundings far below a quarter texel, every pixel in
// between takes the texel its neighbours predict. True when pixels xl..xr take column px + offset.
[[gnu::always_inline]] inline bool FindCopyColumns(const SamplerView::Level& L, float uA, float rowU, float vA,
                                                   float x0, int xl, int xr, int& offset) {
    if (vA != 0.0f)
        return false;
    const float stepFirst = uA * (static_cast<float>(xl) - x0), stepLast = uA * (static_cast<float>(xr) - x0);
    const float first = (stepFirst + rowU) * L.fwidth;
    const float last = (stepLast + rowU) * L.fwidth;
    // Small magnitudes keep every rounding below a hundredth of a texel.
    const float limit = 32768.0f;
    if (!(Abs(first) < limit && Abs(last) < limit && Abs(rowU * L.fwidth) < limit &&
          Abs(stepFirst * L.fwidth) < limit && Abs(stepLast * L.fwidth) < limit))
        return false;
    const int k0 = FloorToInt(first), k1 = FloorToInt(last);
    const float f0 = first - static_cast<float>(k0), f1 = last - static_cast<float>(k1);
    if (k0 - xl != k1 - xr || f0 < 0.25f || f0 > 0.75f || f1 < 0.25f || f1 > 0.75f || k0 < 0 || k1 >= L.width)
        return false;
    offset = k0 - xl;
    return true;
}

// The same with the row: the texel row (texel = row[px + offset]) or null.
[[gnu::always_inline]] inline const uint32_t* FindCopyRow(const SamplerView::Level& L, float uA, float rowU, float vA,
                                                          float rowV, float x0, int xl, int xr, int addressV,
                                                          int& offset) {
    if (!FindCopyColumns(L, uA, rowU, vA, x0, xl, xr, offset))
        return nullptr;
    // v is the same all along the row: 0 * fx + rowV is rowV.
    return PointRow(L, rowV, addressV);
}

template <bool Linear, FastBlend Blend>
void FastSpan(const FastSpanContext& c, const Triangle& t, const float* p, int py, int xl, int xr) {
    const DrawState& s = c.s;
    const float fy = static_cast<float>(py) - t.y0;
    const float zA = p[0], rowZ = p[1] * fy + p[2];
    uint32_t* dst = s.target + static_cast<size_t>(py) * s.targetPitch;
    float* depthRow = s.depth ? s.depth + static_cast<size_t>(py) * s.depthPitch : nullptr;
    const bool depthLess = depthRow && s.depthFunc == D3DCMP_LESSEQUAL;
    const bool depthWrite = depthRow && s.depthWrite;

    float uA = 0, rowU = 0, vA = 0, rowV = 0;
    const SamplerView::Level* L = c.level;
    if (L) {
        const float* pu = p + 6 + 3 * c.plan.texcoordOffset;
        const float* pv = pu + 3;
        uA = pu[0];
        rowU = pu[1] * fy + pu[2];
        vA = pv[0];
        rowV = pv[1] * fy + pv[2];
    }
    const int addressU = c.plan.addressU, addressV = c.plan.addressV;

    int copyOffset = 0;
    const uint32_t* copyRow = nullptr;
    if (!Linear && L)
        copyRow = FindCopyRow(*L, uA, rowU, vA, rowV, t.x0, xl, xr, addressV, copyOffset);

    for (int px = xl; px <= xr; ++px) {
        const float fx = static_cast<float>(px) - t.x0;
        float z = 0.0f;
        if (depthRow) {
            z = zA * fx + rowZ;
            if (depthLess && !(z <= depthRow[px]))
                continue;
        }
        uint32_t texel = 0xFFFFFFFFu;
        if (copyRow) {
            texel = copyRow[px + copyOffset] | L->alphaOr;
        } else if (L) {
            const float u = uA * fx + rowU, v = vA * fx + rowV;
            if constexpr (Linear) {
                int fu = FloorToInt(u * L->fwidth * 256.0f - 128.0f);
                int fv = FloorToInt(v * L->fheight * 256.0f - 128.0f);
                int x0 = fu >> 8, y0 = fv >> 8;
                uint32_t wx = static_cast<uint32_t>(fu & 255), wy = static_cast<uint32_t>(fv & 255);
                int xa = FastAddress(x0, L->width, addressU), xb = FastAddress(x0 + 1, L->width, addressU);
                int ya = FastAddress(y0, L->height, addressV), yb = FastAddress(y0 + 1, L->height, addressV);
                const uint32_t* rowA = L->texels + static_cast<size_t>(ya) * L->pitch;
                const uint32_t* rowB = L->texels + static_cast<size_t>(yb) * L->pitch;
                texel = Bilinear(rowA[xa] | L->alphaOr, rowA[xb] | L->alphaOr, rowB[xa] | L->alphaOr,
                                 rowB[xb] | L->alphaOr, wx, wy);
            } else {
                int x = FastAddress(FloorToInt(u * L->fwidth), L->width, addressU);
                int y = FastAddress(FloorToInt(v * L->fheight), L->height, addressV);
                texel = L->texels[static_cast<size_t>(y) * L->pitch + x] | L->alphaOr;
            }
        }
        uint32_t colour = (Combine(c.colour, texel, c.colourConstant) & 0x00FFFFFFu) |
                          (Combine(c.alpha, texel, c.alphaConstant) & 0xFF000000u);
        if (c.tintTable)
            colour = ThroughTintTable(c.tintTable, colour);
        if (s.alphaTest && !Compare<uint32_t>(s.alphaFunc, colour >> 24, s.alphaRef))
            continue;
        if (depthWrite)
            depthRow[px] = z;
        if constexpr (Blend == FastBlend::None)
            dst[px] = colour;
        else if constexpr (Blend == FastBlend::Alpha)
            dst[px] = BlendAlpha(colour, dst[px], false);
        else if constexpr (Blend == FastBlend::AlphaMax)
            dst[px] = BlendAlpha(colour, dst[px], true);
        else
            dst[px] = BlendAdditive(colour, dst[px]);
    }
}

// The rows of a triangle in a band, each span through Span (a function inlined for every row).
template <class Span>
[[gnu::always_inline]] inline uint64_t ForEachSpan(int top, int bottom, const int* spans, Span&& span) {
    uint64_t pixels = 0;
    for (int py = top; py <= bottom; ++py, spans += 2) {
        const int xl = spans[0], xr = spans[1];
        if (xl > xr)
            continue;
        pixels += static_cast<uint64_t>(xr - xl + 1);
        span(py, xl, xr);
    }
    return pixels;
}

// A family of loops, Loop<Linear, Blend>::Run, as the function for one filter and blend.
template <template <bool, FastBlend> class Loop> FastSpanFunction SelectSpan(bool linear, FastBlend blend) {
    switch (blend) {
    case FastBlend::None:
        return linear ? &Loop<true, FastBlend::None>::Run : &Loop<false, FastBlend::None>::Run;
    case FastBlend::Alpha:
        return linear ? &Loop<true, FastBlend::Alpha>::Run : &Loop<false, FastBlend::Alpha>::Run;
    case FastBlend::AlphaMax:
        return linear ? &Loop<true, FastBlend::AlphaMax>::Run : &Loop<false, FastBlend::AlphaMax>::Run;
    default:
        return linear ? &Loop<true, FastBlend::Additive>::Run : &Loop<false, FastBlend::Additive>::Run;
    }
}

} // namespace

} // namespace plat::d3d9::raster
