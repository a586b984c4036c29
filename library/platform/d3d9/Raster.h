// What the rasterizer's files share: a draw's triangles after set-up, the fast path's plan for a draw, and the
// span loops each file offers. Only the rasterizer's own files include it.
#pragma once

#include "platform/d3d9/Pipeline.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace plat::d3d9::raster {

struct Edge {
    int64_t a, b, c; // inside when a * X + b * Y + c >= 0, X and Y in sub-pixels
};

struct Triangle {
    Edge edges[3];
    int top, bottom; // pixel rows, inclusive
    int left, right; // the columns its rows cover, inclusive
    float x0, y0;    // origin of the attribute planes (vertex 0)
    bool perspective;
    uint32_t planes; // index of the first plane float: z (3), q (3), then 3 per attribute
    uint32_t spans;  // index of the first row's covered columns (first, last; first > last when none)
};

// An allocator whose resize leaves new elements uninitialised: lists that are written in full after they grow (the
// parts of a draw's set-up copied into place) need not be zeroed first.
template <class T> struct Uninitialised : std::allocator<T> {
    template <class U> struct rebind { using other = Uninitialised<U>; };
    Uninitialised() = default;
    template <class U> Uninitialised(const Uninitialised<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
template <class T> using SetupList = std::vector<T, Uninitialised<T>>;

struct SetupResult {
    SetupList<Triangle> triangles;
    SetupList<float> planes;
    SetupList<int> spans;
    SetupList<uint8_t> perspectiveAttr; // per triangle and attribute: divide by q
    int attrCount = 0;
};

// --- The fast path: affine triangles through the common fixed-function states ---

enum class FastBlend { None, Alpha, AlphaMax, Additive };
enum class ColourSource { White, Constant, Texel, TexelTimesConstant };

struct FastSpanContext;
// Rows top..bottom of a triangle whose attribute planes start at p, row py covering columns spans[2 * (py - top)]
// to spans[2 * (py - top) + 1] (none when the first is greater); returns the pixels covered. One call takes the
// triangle's rows of a band, so what stays the same from row to row is fetched once.
using FastSpanFunction = uint64_t (*)(const FastSpanContext&, const Triangle&, const float*, int, int, const int*);

// What a draw needs of the fast path, decided once per draw; ok is false when the draw needs the general loop.
struct FastPlan {
    bool ok = false;
    bool texture = false;
    bool linear = false;
    // The draw's pixel program is texture times colour: the texture of its first sampler, the colour of the loops'
    // sources checked triangle by triangle against the program's arithmetic.
    bool program = false;
    FastBlend blend = FastBlend::None;
    int addressU = D3DTADDRESS_WRAP, addressV = D3DTADDRESS_WRAP;
    // Stage arguments: whether colour and alpha come from the texel, a constant (diffuse or factor) or both.
    int colourArgs = 0; // bit 0: texel, bit 1: diffuse, bit 2: factor
    int alphaArgs = 0;
    bool colourFromCurrentAlpha = false; // alpha operation disabled: alpha of the diffuse colour
    int texcoordOffset = -1;
    int colourOffset = -1;
    FastSpanFunction span = nullptr; // the loop for this plan and processor
};

struct FastSpanContext {
    const DrawState& s;
    const FastPlan& plan;
    const SamplerView::Level* level;
    ColourSource colour, alpha;
    uint32_t colourConstant, alphaConstant;
    // A texture-times-colour program's colour that bytes cannot multiply as the program's floats do: the colour is
    // the texel (both sources Texel), each of its bytes then looked up here (256 bytes per byte of the pixel, the
    // lowest first). Null otherwise.
    const uint8_t* tintTable = nullptr;
};

// A pixel's bytes through their tables (see FastSpanContext::tintTable).
[[gnu::always_inline]] inline uint32_t ThroughTintTable(const uint8_t* table, uint32_t c) {
    return static_cast<uint32_t>(table[c & 0xFF]) | static_cast<uint32_t>(table[256 + ((c >> 8) & 0xFF)]) << 8 |
           static_cast<uint32_t>(table[512 + ((c >> 16) & 0xFF)]) << 16 |
           static_cast<uint32_t>(table[768 + (c >> 24)]) << 24;
}

// The general loop (RasterGeneral.cpp): every state, every pixel.
void ShadeSpan(const DrawState& s, const SetupResult& r, const Triangle& t, int py, int xl, int xr);

// The fast path's loops for a filter and a blend: one pixel at a time (RasterGeneral.cpp), four with SSE2
// (RasterSse2.cpp), eight and four in the AVX2 encoding (RasterAvx2.cpp). RasterSetup.cpp picks among them.
FastSpanFunction ScalarFastSpan(bool linear, FastBlend blend);
FastSpanFunction Sse2FastSpan(bool linear, FastBlend blend);
FastSpanFunction Avx2FastSpan(bool linear, FastBlend blend);

} // namespace plat::d3d9::raster
