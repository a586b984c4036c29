// Triangle set-up with Direct3D 9's rules: clipping in clip space (z from 0 to w), culling, fixed-point edges with
// the top-left fill rule and pixel centres at integer coordinates, attribute planes; then the rows of each band,
// handed to the span loop the draw's plan picked.
#include "platform/d3d9/PixelMath.h"
#include "platform/d3d9/Raster.h"
#include "platform/d3d9/Resources.h"
#include "platform/d3d9/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace plat::d3d9 {

using namespace raster;

namespace {

// --- Triangle setup ---

constexpr int kSubPixelBits = 8;
constexpr float kSubPixel = 256.0f;

int64_t FloorDiv(int64_t a, int64_t b) { // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

struct ScreenVertex {
    int64_t X, Y; // sub-pixels
    float x, y;   // the snapped position in pixels
    float z;      // depth after the viewport transform
    float q;      // 1 / w
    const float* attr;
};

// Row spans of a triangle, stepped from row to row with exact integer arithmetic: for each edge the bound is
// floor(rest / d) with rest = b * Y + c, kept as quotient and remainder so that no row needs a division. Edges are
// sorted once into left bounds, right bounds and horizontal edges. Edges that do not move from row to row (vertical
// ones) are folded into the fixed limits, and horizontal edges into the first and last row they allow, so a row
// steps only the edges that move, in a loop made for their number.
struct Bound {
    int64_t d = 1, q = 0, r = 0, dq = 0, dr = 0;
    void Next() {
        q += dq;
        r += dr;
        const bool carry = r >= d;
        q += carry ? 1 : 0;
        r -= carry ? d : 0;
    }
};

// The columns a triangle's rows cover, first > last when none.
struct CoveredColumns {
    int64_t first = INT64_MAX, last = INT64_MIN;
};

template <int L, int R>
CoveredColumns WalkRows(const Bound* lefts, const Bound* rights, int64_t left, int64_t right, int rows, int* span) {
    CoveredColumns columns;
    Bound l[L > 0 ? L : 1], r[R > 0 ? R : 1];
    std::copy(lefts, lefts + L, l);
    std::copy(rights, rights + R, r);
    for (int k = 0; k < rows; ++k, span += 2) {
        int64_t lo = left, hi = right;
        for (int i = 0; i < L; ++i)
            lo = std::max(lo, -l[i].q);
        for (int i = 0; i < R; ++i)
            hi = std::min(hi, r[i].q);
        const bool covered = lo <= hi;
        span[0] = covered ? static_cast<int>(lo) : 1;
        span[1] = covered ? static_cast<int>(hi) : 0;
        columns.first = std::min(columns.first, covered ? lo : INT64_MAX);
        columns.last = std::max(columns.last, covered ? hi : INT64_MIN);
        for (int i = 0; i < L; ++i)
            l[i].Next();
        for (int i = 0; i < R; ++i)
            r[i].Next();
    }
    return columns;
}

// The covered columns of rows t.top to t.bottom into span (first, last per row; first > last when none); returns
// those of all rows.
CoveredColumns WalkSpans(const DrawState& s, const Triangle& t, int* span) {
    const int rows = t.bottom - t.top + 1;
    // Horizontal edges: the whole row is in or out, and rows only move further in or out, so they allow one run of
    // rows, first to last.
    int64_t first = 0, last = rows - 1;
    for (const Edge& e : t.edges) {
        if (e.a != 0)
            continue;
        const int64_t q = e.b * (static_cast<int64_t>(t.top) << kSubPixelBits) + e.c, dq = e.b << kSubPixelBits;
        // Row k is in when q + k * dq >= 0.
        if (q >= 0 && dq < 0)
            last = std::min(last, q / -dq);
        else if (q < 0 && dq > 0)
            first = std::max(first, (-q + dq - 1) / dq);
        else if (q < 0)
            first = rows;
    }
    if (first > last) {
        first = rows;
        last = rows - 1;
    }
    for (int64_t k = 0; k < first; ++k)
        span[2 * k] = 1, span[2 * k + 1] = 0;
    for (int64_t k = last + 1; k < rows; ++k)
        span[2 * k] = 1, span[2 * k + 1] = 0;
    if (first > last)
        return {};

    Bound lefts[2], rights[2];
    int leftCount = 0, rightCount = 0;
    int64_t left = s.clipLeft, right = s.clipRight - 1;
    const int64_t Y = static_cast<int64_t>(t.top + first) << kSubPixelBits;
    for (const Edge& e : t.edges) {
        const int64_t a = e.a << kSubPixelBits;
        if (a == 0)
            continue;
        const int64_t rest = e.b * Y + e.c;
        const int64_t step = e.b << kSubPixelBits;
        Bound b;
        b.d = a > 0 ? a : -a;
        b.q = FloorDiv(rest, b.d);
        b.r = rest - b.q * b.d;
        b.dq = FloorDiv(step, b.d);
        b.dr = step - b.dq * b.d;
        if (b.dq == 0 && b.dr == 0) {
            // Vertical edge: the same bound on every row.
            if (a > 0)
                left = std::max(left, -b.q);
            else
                right = std::min(right, b.q);
            continue;
        }
        // The edges' a sum to zero and are not all zero, so at most two lie on one side.
        if (a > 0)
            lefts[leftCount++] = b;
        else
            rights[rightCount++] = b;
    }
    int* out = span + 2 * first;
    const int n = static_cast<int>(last - first + 1);
    using Walk = CoveredColumns (*)(const Bound*, const Bound*, int64_t, int64_t, int, int*);
    static constexpr Walk kWalks[3][3] = {{WalkRows<0, 0>, WalkRows<0, 1>, WalkRows<0, 2>},
                                          {WalkRows<1, 0>, WalkRows<1, 1>, WalkRows<1, 2>},
                                          {WalkRows<2, 0>, WalkRows<2, 1>, WalkRows<2, 2>}};
    return kWalks[leftCount][rightCount](lefts, rights, left, right, n, out);
}

// Plane through three values: value(px, py) = A * (px - x0) + (B * (py - y0) + C).
void PlaneOf(float a0, float a1, float a2, float dx1, float dy1, float dx2, float dy2, float invArea, float* out) {
    float d1 = a1 - a0, d2 = a2 - a0;
    out[0] = (d1 * dy2 - d2 * dy1) * invArea;
    out[1] = (d2 * dx1 - d1 * dx2) * invArea;
    out[2] = a0;
}

void SetupTriangle(const DrawState& s, const ScreenVertex* in[3], SetupResult& r) {
    const ScreenVertex* v[3] = {in[0], in[1], in[2]};
    int64_t area = (v[1]->X - v[0]->X) * (v[2]->Y - v[0]->Y) - (v[2]->X - v[0]->X) * (v[1]->Y - v[0]->Y);
    if (area == 0)
        return;
    // Positive area is clockwise on screen (y grows downwards).
    if ((s.cullMode == D3DCULL_CCW && area < 0) || (s.cullMode == D3DCULL_CW && area > 0))
        return;
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }
    int64_t minY = std::min({v[0]->Y, v[1]->Y, v[2]->Y}), maxY = std::max({v[0]->Y, v[1]->Y, v[2]->Y});
    const int top = static_cast<int>(std::max<int64_t>(CeilDiv(minY, 256), s.clipTop));
    const int bottom = static_cast<int>(std::min<int64_t>(FloorDiv(maxY, 256), s.clipBottom - 1));
    if (top > bottom)
        return;
    int64_t minX = std::min({v[0]->X, v[1]->X, v[2]->X}), maxX = std::max({v[0]->X, v[1]->X, v[2]->X});
    if (CeilDiv(minX, 256) > s.clipRight - 1 || FloorDiv(maxX, 256) < s.clipLeft)
        return;
    // Made in its place in the list (nothing below turns the triangle down).
    Triangle& t = r.triangles.emplace_back();
    t.top = top;
    t.bottom = bottom;
    for (int i = 0; i < 3; ++i) {
        const ScreenVertex* a = v[i];
        const ScreenVertex* b = v[(i + 1) % 3];
        Edge& e = t.edges[i];
        e.a = -(b->Y - a->Y);
        e.b = b->X - a->X;
        e.c = -(e.a * a->X + e.b * a->Y);
        // Top-left rule: pixels exactly on a top or left edge belong to the triangle, on others not.
        bool topLeft = e.a > 0 || (e.a == 0 && e.b > 0);
        if (!topLeft)
            e.c -= 1;
    }
    t.x0 = v[0]->x;
    t.y0 = v[0]->y;
    float dx1 = v[1]->x - v[0]->x, dy1 = v[1]->y - v[0]->y;
    float dx2 = v[2]->x - v[0]->x, dy2 = v[2]->y - v[0]->y;
    float invArea = 1.0f / (static_cast<float>(area) / (kSubPixel * kSubPixel));
    t.perspective = !(v[0]->q == v[1]->q && v[0]->q == v[2]->q);
    t.planes = static_cast<uint32_t>(r.planes.size());
    r.planes.resize(r.planes.size() + 6 + 3 * static_cast<size_t>(r.attrCount));
    float* p = r.planes.data() + t.planes;
    PlaneOf(v[0]->z, v[1]->z, v[2]->z, dx1, dy1, dx2, dy2, invArea, p);
    PlaneOf(v[0]->q, v[1]->q, v[2]->q, dx1, dy1, dx2, dy2, invArea, p + 3);
    for (int i = 0; i < r.attrCount; ++i) {
        float a0 = v[0]->attr[i], a1 = v[1]->attr[i], a2 = v[2]->attr[i];
        // A value equal at all three corners is that value everywhere, exactly.
        bool flat = a0 == a1 && a0 == a2;
        bool divide = t.perspective && !flat;
        if (divide)
            PlaneOf(a0 * v[0]->q, a1 * v[1]->q, a2 * v[2]->q, dx1, dy1, dx2, dy2, invArea, p + 6 + 3 * i);
        else
            PlaneOf(a0, a1, a2, dx1, dy1, dx2, dy2, invArea, p + 6 + 3 * i);
        r.perspectiveAttr.push_back(divide ? 1 : 0);
    }
    // The covered columns of every row, walked once here for all bands that take the triangle.
    t.spans = static_cast<uint32_t>(r.spans.size());
    r.spans.resize(r.spans.size() + 2 * static_cast<size_t>(t.bottom - t.top + 1));
    const CoveredColumns columns = WalkSpans(s, t, r.spans.data() + t.spans);
    const bool covered = columns.first <= columns.last;
    t.left = covered ? static_cast<int>(columns.first) : 1;
    t.right = covered ? static_cast<int>(columns.last) : 0;
}

// --- Clipping ---

struct ClipPlane {
    float cx, cy, cz, cw, d; // distance = cx * x + cy * y + cz * z + cw * w + d
};

float Distance(const ClipPlane& p, const ClipVertex& v) {
    return p.cx * v.x + p.cy * v.y + p.cz * v.z + p.cw * v.w + p.d;
}

// The same in double precision, for intersections: with coordinates far outside the guard band, the float sum loses
// the few units that decide where an edge crosses the plane.
double DistanceExact(const ClipPlane& p, const ClipVertex& v) {
    return static_cast<double>(p.cx) * v.x + static_cast<double>(p.cy) * v.y + static_cast<double>(p.cz) * v.z +
           static_cast<double>(p.cw) * v.w + p.d;
}

// The point where edge a-b crosses the plane, a at distance da and b at db (of opposite signs). Interpolated in
// double precision, and the coordinate the plane bounds then set so that the point lies on the plane exactly:
// otherwise rounding on huge coordinates moves the clipped edge, and pixels inside the guard band stay uncovered.
ClipVertex Intersect(const ClipVertex& a, const ClipVertex& b, double da, double db, const ClipPlane& p,
                     int attrCount) {
    const double t = da / (da - db);
    auto lerp = [t](float from, float to) { return static_cast<float>(from + (static_cast<double>(to) - from) * t); };
    ClipVertex out;
    out.x = lerp(a.x, b.x);
    out.y = lerp(a.y, b.y);
    out.z = lerp(a.z, b.z);
    out.w = lerp(a.w, b.w);
    for (int i = 0; i < attrCount; ++i)
        out.attr[i] = lerp(a.attr[i], b.attr[i]);
    if (p.cx != 0)
        out.x = static_cast<float>(-(static_cast<double>(p.cw) * out.w + p.d) / p.cx);
    else if (p.cy != 0)
        out.y = static_cast<float>(-(static_cast<double>(p.cw) * out.w + p.d) / p.cy);
    else if (p.cz != 0)
        out.z = static_cast<float>(-(static_cast<double>(p.cw) * out.w + p.d) / p.cz);
    else
        out.w = static_cast<float>(-static_cast<double>(p.d) / p.cw);
    return out;
}

// Sutherland-Hodgman against the planes; the polygon comes back in poly.
void ClipPolygon(std::vector<ClipVertex>& poly, const ClipPlane* planes, int planeCount, int attrCount) {
    std::vector<ClipVertex> next;
    for (int p = 0; p < planeCount && !poly.empty(); ++p) {
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const ClipVertex& a = poly[i];
            const ClipVertex& b = poly[(i + 1) % poly.size()];
            const double da = DistanceExact(planes[p], a), db = DistanceExact(planes[p], b);
            if (da >= 0)
                next.push_back(a);
            if ((da >= 0) != (db >= 0))
                next.push_back(Intersect(a, b, da, db, planes[p], attrCount));
        }
        poly.swap(next);
    }
}

// --- The fast path's plan ---

// Whether a draw can take the vector loops: the alpha tests they know.
bool Simd4Ready(const DrawState& s) {
    return !s.alphaTest || s.alphaFunc == D3DCMP_GREATEREQUAL || s.alphaFunc == D3DCMP_ALWAYS;
}

// The one place that picks a span loop for the processor: the AVX2 encoding where the processor has it, else SSE2
// (every x86-64 processor has it, and the configuration may ask for it), and the scalar loop for alpha tests the
// vector loops do not know.
FastSpanFunction PickFastSpan(const DrawState& s, bool linear, FastBlend blend) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (!Simd4Ready(s))
        return ScalarFastSpan(linear, blend);
    return avx2 && !s.sse2Only ? Avx2FastSpan(linear, blend) : Sse2FastSpan(linear, blend);
}

// Which of texel (1), diffuse (2) and factor (4) an operation reads; -1 when the fast path cannot do it.
int FastArgs(int op, int arg1, int arg2) {
    auto one = [](int arg) {
        if (arg & ~static_cast<int>(D3DTA_SELECTMASK))
            return -1;
        switch (arg) {
        case D3DTA_TEXTURE:
            return 1;
        case D3DTA_DIFFUSE:
        case D3DTA_CURRENT: // stage 0: the diffuse colour
            return 2;
        case D3DTA_TFACTOR:
            return 4;
        default:
            return -1;
        }
    };
    switch (op) {
    case D3DTOP_SELECTARG1:
        return one(arg1);
    case D3DTOP_SELECTARG2:
        return one(arg2);
    case D3DTOP_MODULATE: {
        int a = one(arg1), b = one(arg2);
        // The same argument twice squares it: only the general loop does that.
        if (a < 0 || b < 0 || a == b)
            return -1;
        return a | b;
    }
    default:
        return -1;
    }
}

// A pixel program the loops know: texture times colour, with layers only while stages 1 to 3 have no texture (their
// alpha then reads 1, which changes nothing). The colour must have its four components and the texture coordinate
// two, as the loops read them.
bool PlanProgram(const DrawState& s, FastPlan& plan) {
    const PixelProgramForm form = s.pixelProgram->Form();
    if (form != PixelProgramForm::TextureTimesColour && form != PixelProgramForm::TextureTimesColourLayers)
        return false;
    if (form == PixelProgramForm::TextureTimesColourLayers)
        for (int stage = 1; stage < 4; ++stage)
            if (s.programHasTexture[stage])
                return false;
    if (s.layout.components[kVaryingColor0] != 4)
        return false;
    plan.program = true;
    plan.texture = s.programHasTexture[0];
    if (!plan.texture)
        return true;
    const SamplerView& sv = s.programSamplers[0];
    if (sv.levelCount == 0 || s.layout.components[kVaryingTexcoord0] < 2)
        return false;
    if ((sv.addressU != D3DTADDRESS_WRAP && sv.addressU != D3DTADDRESS_CLAMP) ||
        (sv.addressV != D3DTADDRESS_WRAP && sv.addressV != D3DTADDRESS_CLAMP))
        return false;
    // A program samples without a footprint: the first level, through the magnification filter where the two differ.
    const int filter = sv.needsLod ? sv.magFilter : sv.minFilter;
    plan.linear = filter != D3DTEXF_POINT && filter != D3DTEXF_NONE;
    plan.addressU = sv.addressU;
    plan.addressV = sv.addressV;
    plan.texcoordOffset = s.layout.offset[kVaryingTexcoord0];
    return true;
}

FastPlan MakeFastPlan(const DrawState& s) {
    FastPlan plan;
    if (!s.fastSpans || (!s.pixelProgram && s.stageCount > 1) || s.colorWriteMask != 0xFFFFFFFFu)
        return plan;
    if (s.depthTest && s.depthFunc != D3DCMP_LESSEQUAL && s.depthFunc != D3DCMP_ALWAYS)
        return plan;
    if (s.blend) {
        if (s.blendOp != D3DBLENDOP_ADD || s.srcBlend != D3DBLEND_SRCALPHA)
            return plan;
        bool sameAlpha =
            s.blendOpAlpha == s.blendOp && s.srcBlendAlpha == s.srcBlend && s.destBlendAlpha == s.destBlend;
        if (s.destBlend == D3DBLEND_INVSRCALPHA && sameAlpha)
            plan.blend = FastBlend::Alpha;
        else if (s.destBlend == D3DBLEND_INVSRCALPHA && s.blendOpAlpha == D3DBLENDOP_MAX)
            plan.blend = FastBlend::AlphaMax;
        else if (s.destBlend == D3DBLEND_ONE && sameAlpha)
            plan.blend = FastBlend::Additive;
        else
            return plan;
    }
    if (s.pixelProgram) {
        if (!PlanProgram(s, plan))
            return plan;
    } else if (s.stageCount == 1) {
        const StageState& st = s.stages[0];
        plan.colourArgs = FastArgs(st.colorOp, st.colorArg1, st.colorArg2);
        if (st.alphaOp == D3DTOP_DISABLE) {
            plan.alphaArgs = 2;
        } else {
            plan.alphaArgs = FastArgs(st.alphaOp, st.alphaArg1, st.alphaArg2);
        }
        if (plan.colourArgs < 0 || plan.alphaArgs < 0)
            return plan;
        // A missing texture reads white: the texel drops out.
        if (!st.hasTexture) {
            plan.colourArgs &= ~1;
            plan.alphaArgs &= ~1;
        }
        plan.texture = ((plan.colourArgs | plan.alphaArgs) & 1) != 0;
        if (plan.texture) {
            const SamplerView& sv = st.sampler;
            if (sv.needsLod || sv.levelCount == 0)
                return plan;
            if ((sv.addressU != D3DTADDRESS_WRAP && sv.addressU != D3DTADDRESS_CLAMP) ||
                (sv.addressV != D3DTADDRESS_WRAP && sv.addressV != D3DTADDRESS_CLAMP))
                return plan;
            plan.linear = sv.minFilter == D3DTEXF_LINEAR;
            plan.addressU = sv.addressU;
            plan.addressV = sv.addressV;
            plan.texcoordOffset = s.layout.offset[kVaryingTexcoord0];
        }
    } else {
        plan.colourArgs = 2;
        plan.alphaArgs = 2;
    }
    plan.colourOffset = s.layout.offset[kVaryingColor0];
    plan.span = PickFastSpan(s, plan.linear, plan.blend);
    plan.ok = true;
    return plan;
}

ColourSource SourceOf(int args) {
    switch (args) {
    case 0:
        return ColourSource::White;
    case 1:
        return ColourSource::Texel;
    case 2:
    case 4:
    case 6:
        return ColourSource::Constant;
    default:
        return ColourSource::TexelTimesConstant;
    }
}

// The constant a stage combines: diffuse, factor, or both modulated (in argument order does not matter).
uint32_t ConstantOf(int args, uint32_t diffuse, uint32_t factor) {
    if ((args & 6) == 6)
        return Modulate(diffuse, factor);
    return (args & 4) ? factor : diffuse;
}

// How a triangle is shaded, decided once when its draw is set up: the fast loop with its colour and alpha sources,
// or none for the general loop.
struct TriangleShade {
    FastSpanFunction fast = nullptr;
    ColourSource colour = ColourSource::White, alpha = ColourSource::White;
    uint32_t colourConstant = 0, alphaConstant = 0;
    bool tintTable = false; // the texel through the draw's TintTable
};

// A texture-times-colour program's colour as four byte tables, each byte of a texel to the byte the program's floats
// give for it (see FastSpanContext::tintTable): one per draw, for the first colour its triangles need it for.
struct TintTable {
    bool made = false;
    uint32_t bits[4] = {}; // the colour's r, g, b, a as float bits
    uint8_t bytes[4 * 256];
    // Whether the table is, or now is made, the one of this colour.
    bool For(const float* colour) {
        uint32_t want[4];
        std::memcpy(want, colour, sizeof want);
        if (made)
            return std::memcmp(want, bits, sizeof want) == 0;
        static constexpr int kLane[4] = {2, 1, 0, 3}; // r, g, b, a: bytes 2, 1, 0, 3 of a pixel
        constexpr float k = 1.0f / 255.0f;
        for (int channel = 0; channel < 4; ++channel)
            for (uint32_t texel = 0; texel < 256; ++texel)
                bytes[256 * kLane[channel] + texel] =
                    static_cast<uint8_t>(ToByte(static_cast<float>(texel) * k * colour[channel]));
        std::memcpy(bits, want, sizeof want);
        made = true;
        return true;
    }
};

// Whether a program's texel channel times c, in floats rounded to a byte as the program's result is, gives for
// every texel byte what the loops' byte product with c's byte gives (white and black always do, most colours too);
// byte: c's byte. The last answer for each channel is kept: a draw's triangles mostly share their colour.
bool ModulatesAsBytes(int channel, float c, uint32_t& byte) {
    struct Answer {
        uint32_t bits = 0x7FC00001u; // no colour's: a NaN the arithmetic does not make
        uint32_t byte = 0;
        bool same = false;
    };
    thread_local Answer last[4];
    uint32_t bits;
    std::memcpy(&bits, &c, sizeof bits);
    Answer& answer = last[channel];
    if (answer.bits != bits) {
        answer.bits = bits;
        answer.byte = ToByte(c);
        answer.same = true;
        // As the program computes it: the texel byte over 255, times the colour.
        constexpr float k = 1.0f / 255.0f;
        for (uint32_t texel = 0; texel < 256 && answer.same; ++texel)
            answer.same = ToByte(static_cast<float>(texel) * k * c) == Mul8(texel, answer.byte);
    }
    byte = answer.byte;
    return answer.same;
}

// A texture-times-colour program's triangle as the loops' sources: the texel times the colour's bytes, or the
// colour alone without a texture. Where the bytes would differ from the program's, the texel through the draw's
// table of the colour (table: null where none may be made, as while parts of a draw are shaded at once); none
// without it.
TriangleShade ShadeProgram(const FastPlan& plan, const float* pc, TintTable* table) {
    TriangleShade shade;
    static constexpr int kShift[4] = {16, 8, 0, 24}; // r, g, b, a
    uint32_t constant = 0;
    for (int k = 0; k < 4; ++k) {
        const float c = pc[3 * k + 2];
        uint32_t byte = ToByte(c);
        if (plan.texture && !ModulatesAsBytes(k, c, byte)) {
            const float colour[4] = {pc[2], pc[5], pc[8], pc[11]};
            if (!table || !table->For(colour))
                return shade;
            shade.colour = shade.alpha = ColourSource::Texel;
            shade.tintTable = true;
            shade.fast = plan.span;
            return shade;
        }
        constant |= byte << kShift[k];
    }
    const ColourSource source = plan.texture ? ColourSource::TexelTimesConstant : ColourSource::Constant;
    shade.colour = shade.alpha = source;
    shade.colourConstant = shade.alphaConstant = constant;
    if (plan.texture && (constant & 0x00FFFFFFu) == 0x00FFFFFFu)
        shade.colour = ColourSource::Texel;
    if (plan.texture && constant >= 0xFF000000u)
        shade.alpha = ColourSource::Texel;
    shade.fast = plan.span;
    return shade;
}

TriangleShade ShadeOf(const DrawState& s, const FastPlan& plan, const Triangle& t, const float* p, TintTable* table) {
    TriangleShade shade;
    if (!plan.ok || t.perspective)
        return shade;
    // The diffuse colour must be the same at all corners (flat planes give it exactly everywhere).
    uint32_t diffuse = 0xFFFFFFFFu;
    if (plan.colourOffset >= 0) {
        const float* pc = p + 6 + 3 * plan.colourOffset;
        for (int k = 0; k < 4; ++k)
            if (pc[3 * k] != 0.0f || pc[3 * k + 1] != 0.0f)
                return shade;
        if (plan.program)
            return ShadeProgram(plan, pc, table);
        diffuse = (ToByte(pc[11]) << 24) | (ToByte(pc[2]) << 16) | (ToByte(pc[5]) << 8) | ToByte(pc[8]);
    }
    shade.colour = SourceOf(plan.colourArgs);
    shade.alpha = SourceOf(plan.alphaArgs);
    shade.colourConstant = ConstantOf(plan.colourArgs, diffuse, s.textureFactor);
    shade.alphaConstant = ConstantOf(plan.alphaArgs, diffuse, s.textureFactor);
    // Modulating by opaque white changes nothing.
    if (shade.colour == ColourSource::TexelTimesConstant && (shade.colourConstant | 0xFF000000u) == 0xFFFFFFFFu)
        shade.colour = ColourSource::Texel;
    if (shade.alpha == ColourSource::TexelTimesConstant && shade.alphaConstant >= 0xFF000000u)
        shade.alpha = ColourSource::Texel;
    shade.fast = plan.span;
    return shade;
}

// The rows rowBegin..rowEnd - 1 of triangles first..last - 1 (or, with a list, of the triangles it names), in order.
void RasterRows(const DrawState& s, const SetupResult& r, const FastPlan& plan, const TriangleShade* shades,
                const TintTable& table, const uint32_t* list, size_t first, size_t last, int rowBegin, int rowEnd,
                uint64_t& pixels) {
    const SamplerView* sampler = plan.program ? &s.programSamplers[0] : &s.stages[0].sampler;
    const SamplerView::Level* level = plan.texture ? &sampler->levels[0] : nullptr;
    auto at = [&](size_t k) { return list ? list[k] : k; };
    for (size_t k = first; k < last; ++k) {
        // Small triangles take less time to draw than to fetch from memory: what the next ones read is asked of
        // the cache ahead, their records four ahead and, once those are in, their planes and rows two ahead.
        if (k + 4 < last) {
            const Triangle* ahead = &r.triangles[at(k + 4)];
            __builtin_prefetch(ahead);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
            __builtin_prefetch(&shades[at(k + 4)]);
        }
        if (k + 2 < last) {
            const Triangle& ahead = r.triangles[at(k + 2)];
            __builtin_prefetch(r.planes.data() + ahead.planes);
            const int row = std::clamp(rowBegin, ahead.top, ahead.bottom) - ahead.top;
            __builtin_prefetch(r.spans.data() + ahead.spans + 2 * static_cast<size_t>(row));
        }
        const size_t i = at(k);
        const Triangle& t = r.triangles[i];
        const int top = std::max(t.top, rowBegin), bottom = std::min(t.bottom, rowEnd - 1);
        if (top > bottom)
            continue;
        const float* p = r.planes.data() + t.planes;
        const int* span = r.spans.data() + t.spans + 2 * static_cast<size_t>(top - t.top);
        const TriangleShade& shade = shades[i];
        if (shade.fast) {
            const FastSpanContext context{s,
                                          plan,
                                          level,
                                          shade.colour,
                                          shade.alpha,
                                          shade.colourConstant,
                                          shade.alphaConstant,
                                          shade.tintTable ? table.bytes : nullptr};
            pixels += shade.fast(context, t, p, top, bottom, span);
            continue;
        }
        for (int py = top; py <= bottom; ++py, span += 2) {
            const int xl = span[0], xr = span[1];
            if (xl > xr)
                continue;
            pixels += static_cast<uint64_t>(xr - xl + 1);
            ShadeSpan(s, r, t, py, xl, xr);
        }
    }
}

} // namespace

// A draw set up and waiting for its pixels: its decoded state, its triangles, and references that keep what it
// reads alive until the batch is flushed. Jobs are kept for the next draws after a flush, with the room their lists
// took, so that a steady stream of draws allocates nothing.
struct DrawBatch::Job {
    // Made empty (not zeroed: Load fills what the loops read).
    Job() {}
    // Takes the state as it is, less what no loop reads: the stages past the last enabled one and, without a pixel
    // program, its samplers (kilobytes of texture levels, more than the rest of the draw's set-up costs).
    void Load(const DrawState& s) {
        static_assert(std::is_trivially_copyable_v<DrawState>);
        auto* to = reinterpret_cast<unsigned char*>(&state);
        const auto* from = reinterpret_cast<const unsigned char*>(&s);
        constexpr size_t stagesAt = offsetof(DrawState, stages), stagesEnd = stagesAt + sizeof(DrawState::stages);
        constexpr size_t samplersAt = offsetof(DrawState, programSamplers);
        constexpr size_t samplersEnd = samplersAt + sizeof(DrawState::programSamplers);
        static_assert(stagesEnd <= samplersAt, "the copy below takes the stages before the program's samplers");
        std::memcpy(to, from, stagesAt);
        const size_t stages = static_cast<size_t>(Clamp(s.stageCount, 0, kMaxStages));
        std::memcpy(to + stagesAt, from + stagesAt, stages * sizeof(StageState));
        std::memcpy(to + stagesEnd, from + stagesEnd, samplersAt - stagesEnd);
        if (s.pixelProgram)
            std::memcpy(to + samplersAt, from + samplersAt, samplersEnd - samplersAt);
        std::memcpy(to + samplersEnd, from + samplersEnd, sizeof(DrawState) - samplersEnd);
    }
    // The room the lists hold, in bytes.
    size_t Room() const {
        return setup.triangles.capacity() * sizeof(Triangle) + setup.planes.capacity() * sizeof(float) +
               setup.spans.capacity() * sizeof(int) + shades.capacity() * sizeof(TriangleShade) +
               bandTriangles.capacity() * sizeof(uint32_t);
    }
    // Lets go of what the draw held; the lists keep their room, up to 64 kilobytes each unless keepRoom says all of
    // it (for the next frame's draw of as many triangles).
    void Clear(bool keepRoom = false) {
        for (IUnknownLike* r : references)
            r->Release();
        references.clear();
        keep.reset();
        pixelConstants.clear();
        setup.triangles.clear();
        setup.planes.clear();
        setup.spans.clear();
        setup.perspectiveAttr.clear();
        shades.clear();
        tint.made = false;
        bandTriangles.clear();
        bandTriangleFirst.clear();
        const size_t kept = keepRoom ? SIZE_MAX : 64 * 1024;
        ShedRoom(setup.triangles, kept);
        ShedRoom(setup.planes, kept);
        ShedRoom(setup.spans, kept);
        ShedRoom(shades, kept);
        ShedRoom(bandTriangles, kept);
        work = 0;
    }
    DrawState state;
    SetupResult setup;
    FastPlan plan;
    std::vector<TriangleShade> shades; // one per triangle
    TintTable tint;
    // With many triangles, Flush lists those of each band the draw reaches, in order: band b's are
    // bandTriangles[bandTriangleFirst[b - firstBand] .. bandTriangleFirst[b - firstBand + 1]). Empty: every band
    // looks at every triangle.
    std::vector<uint32_t> bandTriangles, bandTriangleFirst;
    int top = 0, bottom = -1;
    uint64_t work = 0;
    std::vector<IUnknownLike*> references;
    std::shared_ptr<const void> keep;
    std::vector<float> pixelConstants;
    ~Job() { Clear(); }
};

DrawBatch::DrawBatch() = default;
DrawBatch::~DrawBatch() = default;

uint64_t DrawBatch::Add(const DrawState& s, const std::vector<ClipVertex>& vertices,
                        const std::vector<uint32_t>& triangles, IUnknownLike* const* references, size_t referenceCount,
                        std::shared_ptr<const void> keep, const std::vector<float>& pixelConstants, bool readsTarget,
                        WorkerPool* pool) {
    if (count_ == jobs_.size())
        jobs_.push_back(std::make_unique<Job>());
    Job& job = *jobs_[count_];
    job.Load(s);
    job.references.assign(references, references + referenceCount);
    job.keep = std::move(keep);
    job.pixelConstants.assign(pixelConstants.begin(), pixelConstants.end());
    job.state.pixelConstants = job.pixelConstants.data();
    const uint64_t count = triangles.size() / 3;
    if (Setup(job.state, vertices, triangles, job, pool)) {
        work_ += job.work;
        readsTarget_ = readsTarget_ || readsTarget;
        ++count_;
    } else {
        job.Clear();
    }
    return count;
}

bool DrawBatch::Uses(const IUnknownLike* object) const {
    for (size_t i = 0; i < count_; ++i)
        for (const IUnknownLike* r : jobs_[i]->references)
            if (r == object)
                return true;
    return false;
}

namespace {

// Triangles first..last - 1 of a draw (three vertex indices each) clipped, culled and set up into r; returns the
// number dropped for positions that are not finite.
size_t SetupRange(const DrawState& s, const std::vector<ClipVertex>& vertices, const std::vector<uint32_t>& triangles,
                  size_t first, size_t last, SetupResult& r) {
    // The guard band keeps screen positions within what the fixed-point edges hold.
    const float guard = std::max(1.0f, 8192.0f / std::max({s.vpHalfWidth, s.vpHalfHeight, 1.0f}));
    const ClipPlane planes[] = {
        {0, 0, 1, 0, 0},      // z >= 0
        {0, 0, -1, 1, 0},     // z <= w
        {0, 0, 0, 1, -1e-6f}, // w > 0
        {-1, 0, 0, guard, 0}, {1, 0, 0, guard, 0}, {0, -1, 0, guard, 0}, {0, 1, 0, guard, 0},
    };
    constexpr int kPlanes = sizeof(planes) / sizeof(planes[0]);

    auto project = [&](const ClipVertex& c, ScreenVertex& out) {
        float q = 1.0f / c.w;
        float sx = s.vpX + (1.0f + c.x * q) * s.vpHalfWidth;
        float sy = s.vpY + (1.0f - c.y * q) * s.vpHalfHeight;
        out.X = static_cast<int64_t>(std::floor(sx * kSubPixel + 0.5f));
        out.Y = static_cast<int64_t>(std::floor(sy * kSubPixel + 0.5f));
        out.x = static_cast<float>(out.X) / kSubPixel;
        out.y = static_cast<float>(out.Y) / kSubPixel;
        out.z = s.vpMinZ + c.z * q * (s.vpMaxZ - s.vpMinZ);
        out.q = q;
        out.attr = c.attr;
    };

    std::vector<ClipVertex> poly;
    std::vector<ScreenVertex> screen;
    size_t dropped = 0;
    for (size_t i = 3 * first; i + 2 < 3 * last; i += 3) {
        const ClipVertex* v[3] = {&vertices[triangles[i]], &vertices[triangles[i + 1]], &vertices[triangles[i + 2]]};
        // A position that is not a number, or infinite, has no place on screen: the triangle is dropped before
        // anything converts it to fixed point.
        bool finite = true;
        for (const ClipVertex* c : v)
            finite = finite && Finite(c->x) && Finite(c->y) && Finite(c->z) && Finite(c->w);
        if (!finite) {
            ++dropped;
            continue;
        }
        uint32_t outside = 0;
        for (int k = 0; k < 3; ++k)
            for (int p = 0; p < kPlanes; ++p)
                if (Distance(planes[p], *v[k]) < 0)
                    outside |= 1u << p;
        if (outside == 0) {
            ScreenVertex sv[3];
            for (int k = 0; k < 3; ++k)
                project(*v[k], sv[k]);
            const ScreenVertex* tri[3] = {&sv[0], &sv[1], &sv[2]};
            SetupTriangle(s, tri, r);
            continue;
        }
        poly.assign({*v[0], *v[1], *v[2]});
        ClipPolygon(poly, planes, kPlanes, r.attrCount);
        if (poly.size() < 3)
            continue;
        screen.resize(poly.size());
        for (size_t k = 0; k < poly.size(); ++k)
            project(poly[k], screen[k]);
        for (size_t k = 1; k + 1 < poly.size(); ++k) {
            const ScreenVertex* tri[3] = {&screen[0], &screen[k], &screen[k + 1]};
            SetupTriangle(s, tri, r);
        }
    }
    return dropped;
}

} // namespace

// One part of a draw's triangles set up on its own, and where its results go in the joined lists.
struct DrawBatch::Part {
    SetupResult setup;
    size_t dropped = 0;
    size_t triangles = 0, planes = 0, spans = 0, perspective = 0; // offsets in the joined lists
};

bool DrawBatch::Setup(const DrawState& s, const std::vector<ClipVertex>& vertices,
                      const std::vector<uint32_t>& triangles, Job& job, WorkerPool* pool) {
    if (s.clipLeft >= s.clipRight || s.clipTop >= s.clipBottom || !s.target)
        return false;
    SetupResult& r = job.setup;
    r.attrCount = s.layout.count;
    job.plan = MakeFastPlan(s);
    const size_t count = triangles.size() / 3;
    // Parts of at least this many triangles, a few per thread so that uneven parts even out.
    constexpr size_t kPartTriangles = 512;
    const unsigned threads = pool ? pool->Threads() : 1;
    const size_t partCount = threads > 1 ? std::min<size_t>(4 * threads, count / kPartTriangles) : 0;
    size_t dropped = 0;
    if (partCount < 2) {
        dropped = SetupRange(s, vertices, triangles, 0, count, r);
        job.shades.resize(r.triangles.size());
        for (size_t i = 0; i < r.triangles.size(); ++i)
            job.shades[i] = ShadeOf(s, job.plan, r.triangles[i], r.planes.data() + r.triangles[i].planes, &job.tint);
    } else {
        while (parts_.size() < partCount)
            parts_.push_back(std::make_unique<Part>());
        pool->Run(static_cast<unsigned>(partCount), [&](unsigned k) {
            Part& part = *parts_[k];
            SetupResult& own = part.setup;
            own.triangles.clear();
            own.planes.clear();
            own.spans.clear();
            own.perspectiveAttr.clear();
            own.attrCount = r.attrCount;
            part.dropped = SetupRange(s, vertices, triangles, count * k / partCount, count * (k + 1) / partCount, own);
        });
        // Each part's place in the joined lists, then the parts copied there with their offsets, and shaded.
        Part total;
        for (size_t k = 0; k < partCount; ++k) {
            Part& part = *parts_[k];
            part.triangles = total.triangles;
            part.planes = total.planes;
            part.spans = total.spans;
            part.perspective = total.perspective;
            total.triangles += part.setup.triangles.size();
            total.planes += part.setup.planes.size();
            total.spans += part.setup.spans.size();
            total.perspective += part.setup.perspectiveAttr.size();
            dropped += part.dropped;
        }
        r.triangles.resize(total.triangles);
        r.planes.resize(total.planes);
        r.spans.resize(total.spans);
        r.perspectiveAttr.resize(total.perspective);
        job.shades.resize(total.triangles);
        pool->Run(static_cast<unsigned>(partCount), [&](unsigned k) {
            Part& part = *parts_[k];
            const SetupResult& own = part.setup;
            std::copy(own.planes.begin(), own.planes.end(), r.planes.begin() + static_cast<ptrdiff_t>(part.planes));
            std::copy(own.spans.begin(), own.spans.end(), r.spans.begin() + static_cast<ptrdiff_t>(part.spans));
            std::copy(own.perspectiveAttr.begin(), own.perspectiveAttr.end(),
                      r.perspectiveAttr.begin() + static_cast<ptrdiff_t>(part.perspective));
            for (size_t i = 0; i < own.triangles.size(); ++i) {
                Triangle& t = r.triangles[part.triangles + i];
                t = own.triangles[i];
                t.planes += static_cast<uint32_t>(part.planes);
                t.spans += static_cast<uint32_t>(part.spans);
                job.shades[part.triangles + i] = ShadeOf(s, job.plan, t, r.planes.data() + t.planes, nullptr);
            }
            // What a part holds beyond its share of a large draw is let go.
            constexpr size_t kKept = 256 * 1024;
            ShedRoom(part.setup.triangles, kKept);
            ShedRoom(part.setup.planes, kKept);
            ShedRoom(part.setup.spans, kKept);
        });
    }
    if (dropped > 0)
        LogError("A draw dropped %zu triangles whose positions are not finite", dropped);
    if (r.triangles.empty())
        return false;
    job.top = s.clipBottom;
    job.bottom = s.clipTop - 1;
    for (const Triangle& t : r.triangles) {
        job.top = std::min(job.top, t.top);
        job.bottom = std::max(job.bottom, t.bottom);
        job.work += static_cast<uint64_t>(t.bottom - t.top + 1) * static_cast<uint64_t>(s.clipRight - s.clipLeft);
    }
    return true;
}

uint64_t DrawBatch::Flush(WorkerPool* pool) {
    if (count_ == 0)
        return 0;
    int top = INT32_MAX, bottom = INT32_MIN;
    for (size_t i = 0; i < count_; ++i) {
        top = std::min(top, jobs_[i]->top);
        bottom = std::max(bottom, jobs_[i]->bottom);
    }
    uint64_t pixels = 0;
    // Bands of rows; each pixel is shaded by exactly one band, in draw order, so the split changes nothing. The
    // pool's threads share out bands of 8 rows. One thread takes 128 rows at a time: each draw then reads its texture
    // in long runs, where short bands jump between the textures of all draws every few rows, and the target's rows
    // still stay in the cache while several full-screen draws pass over them. A batch with a draw that samples its own
    // target keeps the order it has always had, 8-row bands on one thread: what that draw reads depends on how far the
    // draws before it have got.
    // A batch of many small triangles (particles) shares out bands of 32 rows: a triangle in two bands is planned
    // twice, and with 8-row bands most of them would be.
    constexpr int kSharedBandRows = 8, kSerialBandRows = 128, kManyTrianglesBandRows = 32;
    const int rows = bottom - top + 1;
    const bool serial = !pool || pool->Threads() == 1 || rows <= kSharedBandRows || work_ < 32768 || readsTarget_;
    size_t triangles = 0;
    for (size_t i = 0; i < count_; ++i)
        triangles += jobs_[i]->setup.triangles.size();
    // ... as long as each thread still gets a few bands.
    const bool manyTriangles =
        !serial && triangles >= 4096 && rows >= 2 * kManyTrianglesBandRows * static_cast<int>(pool->Threads());
    const int bandRows = readsTarget_    ? kSharedBandRows
                         : serial        ? kSerialBandRows
                         : manyTriangles ? kManyTrianglesBandRows
                                         : kSharedBandRows;
    const unsigned bands = static_cast<unsigned>((rows + bandRows - 1) / bandRows);
    // The draws of each band, in draw order, listed once rather than every band looking at every draw.
    bandFirst_.assign(bands + 1, 0);
    for (size_t i = 0; i < count_; ++i)
        for (int b = (jobs_[i]->top - top) / bandRows, last = (jobs_[i]->bottom - top) / bandRows; b <= last; ++b)
            ++bandFirst_[b + 1];
    for (unsigned b = 0; b < bands; ++b)
        bandFirst_[b + 1] += bandFirst_[b];
    bandJobs_.resize(bandFirst_[bands]);
    bandFill_.assign(bandFirst_.begin(), bandFirst_.end() - 1);
    for (size_t i = 0; i < count_; ++i)
        for (int b = (jobs_[i]->top - top) / bandRows, last = (jobs_[i]->bottom - top) / bandRows; b <= last; ++b)
            bandJobs_[bandFill_[b]++] = static_cast<uint32_t>(i);
    // A draw of many triangles lists each band's own, so that a band does not look at every triangle of the draw.
    constexpr size_t kListedTriangles = 64;
    for (size_t i = 0; i < count_; ++i) {
        Job& job = *jobs_[i];
        if (job.setup.triangles.size() < kListedTriangles)
            continue;
        const int firstBand = (job.top - top) / bandRows, lastBand = (job.bottom - top) / bandRows;
        std::vector<uint32_t>& first = job.bandTriangleFirst;
        first.assign(static_cast<size_t>(lastBand - firstBand + 2), 0);
        for (const Triangle& t : job.setup.triangles)
            for (int b = (t.top - top) / bandRows, e = (t.bottom - top) / bandRows; b <= e; ++b)
                ++first[static_cast<size_t>(b - firstBand + 1)];
        for (size_t b = 1; b < first.size(); ++b)
            first[b] += first[b - 1];
        job.bandTriangles.resize(first.back());
        bandFill_.assign(first.begin(), first.end() - 1);
        for (size_t k = 0; k < job.setup.triangles.size(); ++k) {
            const Triangle& t = job.setup.triangles[k];
            for (int b = (t.top - top) / bandRows, e = (t.bottom - top) / bandRows; b <= e; ++b)
                job.bandTriangles[bandFill_[static_cast<size_t>(b - firstBand)]++] = static_cast<uint32_t>(k);
        }
    }
    auto rasterBand = [&](unsigned band, uint64_t& count) {
        const int begin = top + static_cast<int>(band) * bandRows, end = std::min(begin + bandRows, bottom + 1);
        for (uint32_t k = bandFirst_[band]; k < bandFirst_[band + 1]; ++k) {
            const Job& job = *jobs_[bandJobs_[k]];
            if (job.bandTriangleFirst.empty()) {
                RasterRows(job.state, job.setup, job.plan, job.shades.data(), job.tint, nullptr, 0,
                           job.setup.triangles.size(), begin, end, count);
                continue;
            }
            const size_t b = band - static_cast<unsigned>((job.top - top) / bandRows);
            RasterRows(job.state, job.setup, job.plan, job.shades.data(), job.tint, job.bandTriangles.data(),
                       job.bandTriangleFirst[b], job.bandTriangleFirst[b + 1], begin, end, count);
        }
    };
    if (serial) {
        for (unsigned band = 0; band < bands; ++band)
            rasterBand(band, pixels);
    } else {
        std::vector<uint64_t> counts(bands, 0);
        pool->Run(bands, [&](unsigned band) { rasterBand(band, counts[band]); });
        for (uint64_t c : counts)
            pixels += c;
    }
    // Draws of many triangles keep the room of their lists, up to a total for the batch, for the next frame's: made
    // anew each frame, lists of megabytes cost more in copies and fresh pages than their set-up.
    constexpr size_t kKeptRoom = 32 * 1024 * 1024;
    size_t kept = 0;
    for (size_t i = 0; i < count_; ++i) {
        const size_t room = jobs_[i]->Room();
        const bool keepRoom = kept + room <= kKeptRoom;
        kept += keepRoom ? room : 0;
        jobs_[i]->Clear(keepRoom);
    }
    count_ = 0;
    work_ = 0;
    readsTarget_ = false;
    return pixels;
}

} // namespace plat::d3d9
