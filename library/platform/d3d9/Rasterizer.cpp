// Triangle rasterization with Direct3D 9's rules: clipping in clip space (z from 0 to w), culling, fixed-point
// edges with the top-left fill rule and pixel centres at integer coordinates, perspective-correct attributes, and
// the pixel stage (texture stages or a pixel program, alpha test, depth test, blending).
#include "platform/d3d9/Pipeline.h"
#include "platform/d3d9/PixelMath.h"
#include "platform/d3d9/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <emmintrin.h>
#include <immintrin.h>

namespace plat::d3d9 {

uint32_t SampleTexture(const SamplerView& s, float u, float v, float rho2) {
    if (s.levelCount == 0)
        return 0xFFFFFFFFu;
    int filter = s.minFilter;
    int level = 0;
    if (s.needsLod) {
        if (rho2 <= 1.0f) {
            filter = s.magFilter;
        } else if (s.mipFilter != D3DTEXF_NONE && s.levelCount > 1) {
            float lod = 0.5f * std::log2(rho2);
            level = std::clamp(static_cast<int>(std::floor(lod + 0.5f)), 0, s.levelCount - 1);
        }
    }
    const SamplerView::Level& l = s.levels[level];
    if (filter == D3DTEXF_POINT || filter == D3DTEXF_NONE)
        return SamplePoint(l, s.addressU, s.addressV, u, v);
    return SampleLinear(l, s.addressU, s.addressV, u, v);
}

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

struct Edge {
    int64_t a, b, c; // inside when a * X + b * Y + c >= 0, X and Y in sub-pixels
};

struct Triangle {
    Edge edges[3];
    int top, bottom; // pixel rows, inclusive
    float x0, y0;    // origin of the attribute planes (vertex 0)
    bool perspective;
    uint32_t planes; // index of the first plane float: z (3), q (3), then 3 per attribute
};

struct SetupResult {
    std::vector<Triangle> triangles;
    std::vector<float> planes;
    std::vector<uint8_t> perspectiveAttr; // per triangle and attribute: divide by q
    int attrCount = 0;
};

struct ScreenVertex {
    int64_t X, Y; // sub-pixels
    float x, y;   // the snapped position in pixels
    float z;      // depth after the viewport transform
    float q;      // 1 / w
    const float* attr;
};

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
    Triangle t;
    int64_t minY = std::min({v[0]->Y, v[1]->Y, v[2]->Y}), maxY = std::max({v[0]->Y, v[1]->Y, v[2]->Y});
    t.top = static_cast<int>(std::max<int64_t>(CeilDiv(minY, 256), s.clipTop));
    t.bottom = static_cast<int>(std::min<int64_t>(FloorDiv(maxY, 256), s.clipBottom - 1));
    if (t.top > t.bottom)
        return;
    int64_t minX = std::min({v[0]->X, v[1]->X, v[2]->X}), maxX = std::max({v[0]->X, v[1]->X, v[2]->X});
    if (CeilDiv(minX, 256) > s.clipRight - 1 || FloorDiv(maxX, 256) < s.clipLeft)
        return;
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
    r.triangles.push_back(t);
}

// --- Clipping ---

struct ClipPlane {
    float cx, cy, cz, cw, d; // distance = cx * x + cy * y + cz * z + cw * w + d
};

float Distance(const ClipPlane& p, const ClipVertex& v) {
    return p.cx * v.x + p.cy * v.y + p.cz * v.z + p.cw * v.w + p.d;
}

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t, int attrCount) {
    ClipVertex out;
    out.x = a.x + (b.x - a.x) * t;
    out.y = a.y + (b.y - a.y) * t;
    out.z = a.z + (b.z - a.z) * t;
    out.w = a.w + (b.w - a.w) * t;
    for (int i = 0; i < attrCount; ++i)
        out.attr[i] = a.attr[i] + (b.attr[i] - a.attr[i]) * t;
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
            float da = Distance(planes[p], a), db = Distance(planes[p], b);
            if (da >= 0)
                next.push_back(a);
            if ((da >= 0) != (db >= 0))
                next.push_back(Lerp(a, b, da / (da - db), attrCount));
        }
        poly.swap(next);
    }
}

// --- Pixel stage ---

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

uint32_t Channel(uint32_t c, int shift) {
    return (c >> shift) & 0xFF;
}

uint32_t Factor(int factor, uint32_t src, uint32_t dst, int shift) {
    switch (factor) {
    case D3DBLEND_ZERO:
        return 0;
    case D3DBLEND_ONE:
        return 255;
    case D3DBLEND_SRCCOLOR:
        return Channel(src, shift);
    case D3DBLEND_INVSRCCOLOR:
        return 255 - Channel(src, shift);
    case D3DBLEND_SRCALPHA:
        return src >> 24;
    case D3DBLEND_INVSRCALPHA:
        return 255 - (src >> 24);
    case D3DBLEND_DESTALPHA:
        return dst >> 24;
    case D3DBLEND_INVDESTALPHA:
        return 255 - (dst >> 24);
    case D3DBLEND_DESTCOLOR:
        return Channel(dst, shift);
    case D3DBLEND_INVDESTCOLOR:
        return 255 - Channel(dst, shift);
    default:
        return 255;
    }
}

uint32_t BlendChannel(int op, int srcFactor, int dstFactor, uint32_t src, uint32_t dst, int shift) {
    uint32_t s = Channel(src, shift), d = Channel(dst, shift);
    // Minimum and maximum ignore the factors.
    if (op == D3DBLENDOP_MIN)
        return std::min(s, d);
    if (op == D3DBLENDOP_MAX)
        return std::max(s, d);
    uint32_t sf = s * Factor(srcFactor, src, dst, shift), df = d * Factor(dstFactor, src, dst, shift);
    switch (op) {
    case D3DBLENDOP_SUBTRACT:
        return sf > df ? Div255(sf - df) : 0;
    case D3DBLENDOP_REVSUBTRACT:
        return df > sf ? Div255(df - sf) : 0;
    default:
        return std::min<uint32_t>(255, Div255(sf + df));
    }
}

uint32_t Blend(const DrawState& s, uint32_t src, uint32_t dst) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= BlendChannel(s.blendOp, s.srcBlend, s.destBlend, src, dst, shift) << shift;
    out |= BlendChannel(s.blendOpAlpha, s.srcBlendAlpha, s.destBlendAlpha, src, dst, 24) << 24;
    return out;
}

uint32_t Replicate(uint32_t alpha) {
    return alpha * 0x01010101u;
}

uint32_t StageArg(int arg, uint32_t diffuse, uint32_t current, uint32_t texel, uint32_t factor) {
    uint32_t v;
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
        v = diffuse;
        break;
    case D3DTA_TEXTURE:
        v = texel;
        break;
    case D3DTA_TFACTOR:
        v = factor;
        break;
    case D3DTA_SPECULAR:
        v = 0xFF000000u;
        break;
    default:
        v = current;
        break;
    }
    if (arg & D3DTA_ALPHAREPLICATE)
        v = Replicate(v >> 24);
    if (arg & D3DTA_COMPLEMENT)
        v = ~v;
    return v;
}

uint32_t Modulate(uint32_t a, uint32_t b) {
    return (Mul8(a >> 24, b >> 24) << 24) | (Mul8((a >> 16) & 0xFF, (b >> 16) & 0xFF) << 16) |
           (Mul8((a >> 8) & 0xFF, (b >> 8) & 0xFF) << 8) | Mul8(a & 0xFF, b & 0xFF);
}

uint32_t StageOp(int op, uint32_t a1, uint32_t a2) {
    switch (op) {
    case D3DTOP_SELECTARG1:
        return a1;
    case D3DTOP_SELECTARG2:
        return a2;
    default:
        return Modulate(a1, a2);
    }
}

// Sampling for pixel programs.
class ProgramSampler final : public TextureSampler {
public:
    explicit ProgramSampler(const DrawState& s) : state_(s) {}
    Float4 Sample(int stage, float u, float v) const override {
        if (stage < 0 || stage >= kMaxStages || !state_.programHasTexture[stage])
            return {1.0f, 1.0f, 1.0f, 1.0f};
        uint32_t c = SampleTexture(state_.programSamplers[stage], u, v, 0.0f);
        constexpr float k = 1.0f / 255.0f;
        return {((c >> 16) & 0xFF) * k, ((c >> 8) & 0xFF) * k, (c & 0xFF) * k, (c >> 24) * k};
    }

private:
    const DrawState& state_;
};

// Footprint of a texture over one pixel, squared, in level-0 texels, from the coordinate derivatives.
float Rho2(const SamplerView& s, float dudx, float dvdx, float dudy, float dvdy) {
    const float w = static_cast<float>(s.levels[0].width), h = static_cast<float>(s.levels[0].height);
    float x = dudx * w, y = dvdx * h, x2 = dudy * w, y2 = dvdy * h;
    return std::max(x * x + y * y, x2 * x2 + y2 * y2);
}

// The general span loop: every state, every pixel.
void ShadeSpan(const DrawState& s, const SetupResult& r, const Triangle& t, int py, int xl, int xr,
               const ProgramSampler& programSampler) {
    const float* p = r.planes.data() + t.planes;
    const uint8_t* divide = r.perspectiveAttr.data() + (&t - r.triangles.data()) * r.attrCount;
    const int n = r.attrCount;
    const float fy = static_cast<float>(py) - t.y0;
    const float rowZ = p[1] * fy + p[2];
    const float rowQ = p[4] * fy + p[5];
    float rowAttr[kMaxAttributes];
    for (int i = 0; i < n; ++i)
        rowAttr[i] = p[6 + 3 * i + 1] * fy + p[6 + 3 * i + 2];
    uint32_t* dst = s.target + static_cast<size_t>(py) * s.targetPitch;
    float* depthRow = s.depth ? s.depth + static_cast<size_t>(py) * s.depthPitch : nullptr;
    const AttributeLayout& L = s.layout;

    for (int px = xl; px <= xr; ++px) {
        const float fx = static_cast<float>(px) - t.x0;
        const float z = p[0] * fx + rowZ;
        if (depthRow && s.depthTest && !Compare<float>(s.depthFunc, z, depthRow[px]))
            continue;
        float attr[kMaxAttributes];
        float invQ = 1.0f;
        if (t.perspective)
            invQ = 1.0f / (p[3] * fx + rowQ);
        for (int i = 0; i < n; ++i) {
            float a = p[6 + 3 * i] * fx + rowAttr[i];
            attr[i] = divide[i] ? a * invQ : a;
        }

        uint32_t colour;
        if (s.pixelProgram) {
            Float4 varyings[kVaryingSlotCount];
            for (int slot = 0; slot < kVaryingSlotCount; ++slot) {
                float c[4] = {0.0f, 0.0f, 0.0f, slot < kVaryingTexcoord0 ? 1.0f : 0.0f};
                for (int k = 0; k < L.components[slot]; ++k)
                    c[k] = attr[L.offset[slot] + k];
                varyings[slot] = {c[0], c[1], c[2], c[3]};
            }
            PixelInput in{varyings, px, py, &programSampler};
            colour = PackFloat4(s.pixelProgram->Run(s.pixelConstants, in));
        } else {
            uint32_t diffuse = 0xFFFFFFFFu;
            if (L.offset[kVaryingColor0] >= 0) {
                const float* c = attr + L.offset[kVaryingColor0];
                diffuse = (ToByte(c[3]) << 24) | (ToByte(c[0]) << 16) | (ToByte(c[1]) << 8) | ToByte(c[2]);
            }
            uint32_t current = diffuse;
            for (int st = 0; st < s.stageCount; ++st) {
                const StageState& stage = s.stages[st];
                uint32_t texel = 0xFFFFFFFFu;
                if (stage.usesTexture && stage.hasTexture) {
                    int slot = kVaryingTexcoord0 + st;
                    float u = 0.0f, v = 0.0f;
                    if (L.offset[slot] >= 0) {
                        u = attr[L.offset[slot]];
                        v = attr[L.offset[slot] + 1];
                    }
                    float rho2 = 0.0f;
                    if (stage.sampler.needsLod && L.offset[slot] >= 0) {
                        // Derivatives of u and v along x and y from their planes.
                        const float* pu = p + 6 + 3 * L.offset[slot];
                        const float* pv = pu + 3;
                        if (t.perspective) {
                            float q = 1.0f / invQ;
                            float ux = divide[L.offset[slot]] ? (pu[0] - u * p[3]) / q : pu[0];
                            float uy = divide[L.offset[slot]] ? (pu[1] - u * p[4]) / q : pu[1];
                            float vx = divide[L.offset[slot] + 1] ? (pv[0] - v * p[3]) / q : pv[0];
                            float vy = divide[L.offset[slot] + 1] ? (pv[1] - v * p[4]) / q : pv[1];
                            rho2 = Rho2(stage.sampler, ux, vx, uy, vy);
                        } else {
                            rho2 = Rho2(stage.sampler, pu[0], pv[0], pu[1], pv[1]);
                        }
                    }
                    texel = SampleTexture(stage.sampler, u, v, rho2);
                }
                uint32_t c1 = StageArg(stage.colorArg1, diffuse, current, texel, s.textureFactor);
                uint32_t c2 = StageArg(stage.colorArg2, diffuse, current, texel, s.textureFactor);
                uint32_t rgb = StageOp(stage.colorOp, c1, c2) & 0x00FFFFFFu;
                uint32_t alpha = current & 0xFF000000u;
                if (stage.alphaOp != D3DTOP_DISABLE) {
                    uint32_t a1 = StageArg(stage.alphaArg1, diffuse, current, texel, s.textureFactor);
                    uint32_t a2 = StageArg(stage.alphaArg2, diffuse, current, texel, s.textureFactor);
                    alpha = StageOp(stage.alphaOp, a1, a2) & 0xFF000000u;
                }
                current = rgb | alpha;
            }
            colour = current;
        }

        if (s.alphaTest && !Compare<uint32_t>(s.alphaFunc, colour >> 24, s.alphaRef))
            continue;
        if (depthRow && s.depthWrite)
            depthRow[px] = z;
        uint32_t old = dst[px];
        uint32_t out = s.blend ? Blend(s, colour, old) : colour;
        dst[px] = (out & s.colorWriteMask) | (old & ~s.colorWriteMask);
    }
}

// Row spans of a triangle, stepped from row to row with exact integer arithmetic: for each edge the bound is
// floor(rest / d) with rest = b * Y + c, kept as quotient and remainder so that no row needs a division.
class SpanWalker {
public:
    SpanWalker(const DrawState& s, const Triangle& t, int firstRow) : left_(s.clipLeft), right_(s.clipRight - 1) {
        const int64_t Y = static_cast<int64_t>(firstRow) << kSubPixelBits;
        for (int i = 0; i < 3; ++i) {
            const Edge& e = t.edges[i];
            Bound& b = bounds_[i];
            const int64_t a = e.a << kSubPixelBits;
            const int64_t rest = e.b * Y + e.c;
            b.kind = a > 0 ? 1 : (a < 0 ? -1 : 0);
            if (b.kind == 0) {
                // Horizontal edge: the whole row is in or out, and rows only move further in or out.
                b.q = rest;
                b.dq = e.b << kSubPixelBits;
                continue;
            }
            b.d = a > 0 ? a : -a;
            b.q = FloorDiv(rest, b.d);
            b.r = rest - b.q * b.d;
            const int64_t step = e.b << kSubPixelBits;
            b.dq = FloorDiv(step, b.d);
            b.dr = step - b.dq * b.d;
        }
    }

    // Covered pixels of the current row; false when none.
    bool Span(int& xl, int& xr) const {
        int64_t lo = left_, hi = right_;
        for (const Bound& b : bounds_) {
            if (b.kind > 0)
                lo = std::max(lo, -b.q);
            else if (b.kind < 0)
                hi = std::min(hi, b.q);
            else if (b.q < 0)
                return false;
        }
        if (lo > hi)
            return false;
        xl = static_cast<int>(lo);
        xr = static_cast<int>(hi);
        return true;
    }

    void NextRow() {
        for (Bound& b : bounds_) {
            b.q += b.dq;
            if (b.kind == 0)
                continue;
            b.r += b.dr;
            if (b.r >= b.d) {
                b.r -= b.d;
                ++b.q;
            }
        }
    }

private:
    struct Bound {
        int kind = 0;
        int64_t d = 1, q = 0, r = 0, dq = 0, dr = 0;
    };
    Bound bounds_[3];
    int64_t left_, right_;
};

// --- The fast path: affine triangles through the common fixed-function states ---

enum class FastBlend { None, Alpha, AlphaMax, Additive };
enum class ColourSource { White, Constant, Texel, TexelTimesConstant };

// What a draw needs of the fast path, decided once per draw; ok is false when the draw needs the general loop.
struct FastPlan {
    bool ok = false;
    bool texture = false;
    bool linear = false;
    FastBlend blend = FastBlend::None;
    int addressU = D3DTADDRESS_WRAP, addressV = D3DTADDRESS_WRAP;
    // Stage arguments: whether colour and alpha come from the texel, a constant (diffuse or factor) or both.
    int colourArgs = 0; // bit 0: texel, bit 1: diffuse, bit 2: factor
    int alphaArgs = 0;
    bool colourFromCurrentAlpha = false; // alpha operation disabled: alpha of the diffuse colour
    int texcoordOffset = -1;
    int colourOffset = -1;
};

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

FastPlan MakeFastPlan(const DrawState& s) {
    FastPlan plan;
    if (!s.fastSpans || s.pixelProgram || s.stageCount > 1 || s.colorWriteMask != 0xFFFFFFFFu)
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
    if (s.stageCount == 1) {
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
    plan.ok = true;
    return plan;
}

inline int FastAddress(int i, int size, int mode) {
    if (mode == D3DTADDRESS_CLAMP)
        return i < 0 ? 0 : (i >= size ? size - 1 : i);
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
    uint32_t outA = maxAlpha ? std::max(a, dst >> 24) : Div255(a * a + (dst >> 24) * ia);
    return out | (outA << 24);
}

inline uint32_t BlendAdditive(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t v = ((dst >> shift) & 0xFF) + Mul8((src >> shift) & 0xFF, a);
        out |= std::min<uint32_t>(v, 255) << shift;
    }
    return out;
}

struct FastSpanContext {
    const DrawState& s;
    const FastPlan& plan;
    const SamplerView::Level* level;
    ColourSource colour, alpha;
    uint32_t colourConstant, alphaConstant;
    bool simd = false;
};

// Point sampling that walks one texel per pixel along a texel row: the texel positions are checked at both ends
// of the span, and since they are a linear function plus roundings far below a quarter texel, every pixel in
// between takes the texel its neighbours predict. Returns the texel row (texel = row[px + offset]) or null.
const uint32_t* FindCopyRow(const SamplerView::Level& L, float uA, float rowU, float vA, float rowV, float x0, int xl,
                            int xr, int addressV, int& offset) {
    if (vA != 0.0f)
        return nullptr;
    const float stepFirst = uA * (static_cast<float>(xl) - x0), stepLast = uA * (static_cast<float>(xr) - x0);
    const float first = (stepFirst + rowU) * L.fwidth;
    const float last = (stepLast + rowU) * L.fwidth;
    // Small magnitudes keep every rounding below a hundredth of a texel.
    const float limit = 32768.0f;
    if (!(std::fabs(first) < limit && std::fabs(last) < limit && std::fabs(rowU * L.fwidth) < limit &&
          std::fabs(stepFirst * L.fwidth) < limit && std::fabs(stepLast * L.fwidth) < limit))
        return nullptr;
    const int k0 = FloorToInt(first), k1 = FloorToInt(last);
    const float f0 = first - static_cast<float>(k0), f1 = last - static_cast<float>(k1);
    if (k0 - xl != k1 - xr || f0 < 0.25f || f0 > 0.75f || f1 < 0.25f || f1 > 0.75f || k0 < 0 || k1 >= L.width)
        return nullptr;
    offset = k0 - xl;
    // v is the same all along the row: 0 * fx + rowV is rowV.
    const int y = FastAddress(FloorToInt(rowV * L.fheight), L.height, addressV);
    return L.texels + static_cast<size_t>(y) * L.pitch;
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
        const uint32_t colour = (Combine(c.colour, texel, c.colourConstant) & 0x00FFFFFFu) |
                                (Combine(c.alpha, texel, c.alphaConstant) & 0xFF000000u);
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

// --- Four pixels at a time (SSE2). Every step is the same IEEE single-precision or integer operation as in the
// scalar loop above, in the same order, so the two give the same bits. ---

inline __m128i Floor4(__m128 f) {
    f = _mm_max_ps(f, _mm_set1_ps(-1.0e9f)); // also turns NaN into the low limit, as the scalar floor does
    f = _mm_min_ps(f, _mm_set1_ps(1.0e9f));
    const __m128i i = _mm_cvttps_epi32(f);
    return _mm_add_epi32(i, _mm_castps_si128(_mm_cmplt_ps(f, _mm_cvtepi32_ps(i))));
}

inline __m128i Select4(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Texel indices after clamping or wrapping. Wrapping other sizes than powers of two folds once by the size and
// finishes lanes still outside (coordinates more than one repeat away) one by one.
inline __m128i Address4(__m128i i, int size, bool clamp) {
    const __m128i last = _mm_set1_epi32(size - 1);
    if (clamp) {
        i = Select4(_mm_cmpgt_epi32(i, last), last, i);
        return _mm_andnot_si128(_mm_cmplt_epi32(i, _mm_setzero_si128()), i);
    }
    if ((size & (size - 1)) == 0)
        return _mm_and_si128(i, last);
    const __m128i n = _mm_set1_epi32(size), zero = _mm_setzero_si128();
    i = _mm_sub_epi32(i, _mm_and_si128(_mm_cmpgt_epi32(i, last), n));
    i = _mm_add_epi32(i, _mm_and_si128(_mm_cmplt_epi32(i, zero), n));
    const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(i, last), _mm_cmplt_epi32(i, zero));
    if (_mm_movemask_epi8(outside) == 0)
        return i;
    alignas(16) int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), i);
    for (int32_t& lane : lanes)
        lane = ModPositive(lane, size);
    return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
}

inline __m128i Gather4(const SamplerView::Level& L, __m128i x, __m128i y) {
    alignas(16) int32_t xs[4], ys[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(xs), x);
    _mm_store_si128(reinterpret_cast<__m128i*>(ys), y);
    const uint32_t* t = L.texels;
    const size_t pitch = static_cast<size_t>(L.pitch);
    return _mm_or_si128(
        _mm_setr_epi32(static_cast<int>(t[ys[0] * pitch + xs[0]]), static_cast<int>(t[ys[1] * pitch + xs[1]]),
                       static_cast<int>(t[ys[2] * pitch + xs[2]]), static_cast<int>(t[ys[3] * pitch + xs[3]])),
        _mm_set1_epi32(static_cast<int>(L.alphaOr)));
}

// The four texels of bilinear filtering for four pixels. Neighbouring columns come as one 64-bit load each,
// and a run of four consecutive columns on one row as plain vector loads; the texels are the same either way.
inline void GatherQuads(const SamplerView::Level& L, __m128i xa, __m128i xb, __m128i ya, __m128i yb, __m128i& c00,
                        __m128i& c10, __m128i& c01, __m128i& c11) {
    const __m128i one = _mm_set1_epi32(1);
    const bool pairs = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_add_epi32(xa, one), xb)) == 0xFFFF;
    if (!pairs) {
        c00 = Gather4(L, xa, ya);
        c10 = Gather4(L, xb, ya);
        c01 = Gather4(L, xa, yb);
        c11 = Gather4(L, xb, yb);
        return;
    }
    alignas(16) int32_t xs[4], ysA[4], ysB[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(xs), xa);
    _mm_store_si128(reinterpret_cast<__m128i*>(ysA), ya);
    _mm_store_si128(reinterpret_cast<__m128i*>(ysB), yb);
    const size_t pitch = static_cast<size_t>(L.pitch);
    const __m128i alphaOr = _mm_set1_epi32(static_cast<int>(L.alphaOr));
    const __m128i run = _mm_setr_epi32(0, 1, 2, 3);
    const bool sameRows = ysA[0] == ysA[3] && ysA[1] == ysA[0] && ysA[2] == ysA[0] && ysB[0] == ysB[3] &&
                          ysB[1] == ysB[0] && ysB[2] == ysB[0];
    if (sameRows && _mm_movemask_epi8(_mm_cmpeq_epi32(xa, _mm_add_epi32(_mm_set1_epi32(xs[0]), run))) == 0xFFFF) {
        const uint32_t* a = L.texels + static_cast<size_t>(ysA[0]) * pitch + xs[0];
        const uint32_t* b = L.texels + static_cast<size_t>(ysB[0]) * pitch + xs[0];
        c00 = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)), alphaOr);
        c10 = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 1)), alphaOr);
        c01 = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), alphaOr);
        c11 = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 1)), alphaOr);
        return;
    }
    __m128i pa[4], pb[4];
    for (int i = 0; i < 4; ++i) {
        pa[i] =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(L.texels + static_cast<size_t>(ysA[i]) * pitch + xs[i]));
        pb[i] =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(L.texels + static_cast<size_t>(ysB[i]) * pitch + xs[i]));
    }
    auto split = [&](const __m128i* p, __m128i& left, __m128i& right) {
        const __m128 lo = _mm_castsi128_ps(_mm_unpacklo_epi64(p[0], p[1]));
        const __m128 hi = _mm_castsi128_ps(_mm_unpacklo_epi64(p[2], p[3]));
        left = _mm_or_si128(_mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0))), alphaOr);
        right = _mm_or_si128(_mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))), alphaOr);
    };
    split(pa, c00, c10);
    split(pb, c01, c11);
}

// A per-pixel 16-bit weight (lanes 0..3 of w) spread over the four channels of pixels 0-1 (low) or 2-3 (high).
inline void SpreadWeights(__m128i w, __m128i& low, __m128i& high) {
    const __m128i w16 = _mm_packs_epi32(w, w);
    const __m128i pairs = _mm_unpacklo_epi16(w16, w16);
    low = _mm_unpacklo_epi32(pairs, pairs);
    high = _mm_unpackhi_epi32(pairs, pairs);
}

// (top * (256 - wy) + bottom * wy + 32768) >> 16 for eight 16-bit lanes, as two halves of 32-bit lanes.
inline __m128i FinishBilinear(__m128i top, __m128i bottom, __m128i iwy, __m128i wy) {
    const __m128i tl = _mm_mullo_epi16(top, iwy), th = _mm_mulhi_epu16(top, iwy);
    const __m128i bl = _mm_mullo_epi16(bottom, wy), bh = _mm_mulhi_epu16(bottom, wy);
    const __m128i round = _mm_set1_epi32(32768);
    __m128i lo = _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(tl, th), _mm_unpacklo_epi16(bl, bh)), round);
    __m128i hi = _mm_add_epi32(_mm_add_epi32(_mm_unpackhi_epi16(tl, th), _mm_unpackhi_epi16(bl, bh)), round);
    return _mm_packs_epi32(_mm_srli_epi32(lo, 16), _mm_srli_epi32(hi, 16));
}

inline __m128i Bilinear4(__m128i c00, __m128i c10, __m128i c01, __m128i c11, __m128i wx, __m128i wy) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(256);
    __m128i wxl, wxh, iwxl, iwxh, wyl, wyh, iwyl, iwyh;
    SpreadWeights(wx, wxl, wxh);
    SpreadWeights(_mm_sub_epi32(full, wx), iwxl, iwxh);
    SpreadWeights(wy, wyl, wyh);
    SpreadWeights(_mm_sub_epi32(full, wy), iwyl, iwyh);
    auto row = [&](__m128i a, __m128i b, bool high, __m128i iw, __m128i w) {
        __m128i a16 = high ? _mm_unpackhi_epi8(a, zero) : _mm_unpacklo_epi8(a, zero);
        __m128i b16 = high ? _mm_unpackhi_epi8(b, zero) : _mm_unpacklo_epi8(b, zero);
        return _mm_add_epi16(_mm_mullo_epi16(a16, iw), _mm_mullo_epi16(b16, w));
    };
    const __m128i low = FinishBilinear(row(c00, c10, false, iwxl, wxl), row(c01, c11, false, iwxl, wxl), iwyl, wyl);
    const __m128i high = FinishBilinear(row(c00, c10, true, iwxh, wxh), row(c01, c11, true, iwxh, wxh), iwyh, wyh);
    return _mm_packus_epi16(low, high);
}

// (t + (t >> 8)) >> 8 per 16-bit lane, as (t * 257) >> 16: the same integer for every t below 65536.
inline __m128i Div255Rounded(__m128i t) {
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// round(a * b / 255) per 16-bit lane, for products of bytes.
inline __m128i Mul8x8(__m128i a, __m128i b) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return Div255Rounded(t);
}

inline __m128i Modulate4(__m128i a, __m128i b) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = Mul8x8(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
    __m128i hi = Mul8x8(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
    return _mm_packus_epi16(lo, hi);
}

inline __m128i Combine4(ColourSource source, __m128i texel, __m128i constant) {
    switch (source) {
    case ColourSource::White:
        return _mm_set1_epi32(-1);
    case ColourSource::Constant:
        return constant;
    case ColourSource::Texel:
        return texel;
    default:
        return Modulate4(texel, constant);
    }
}

// s * a + d * (255 - a), divided by 255 and rounded, per channel; the alpha channel as well.
inline __m128i BlendAlpha4(__m128i src, __m128i dst) {
    const __m128i zero = _mm_setzero_si128(), max = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    auto half4 = [&](__m128i s, __m128i d) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        __m128i t =
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(max, a))), half);
        return Div255Rounded(t);
    };
    return _mm_packus_epi16(half4(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero)),
                            half4(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero)));
}

inline __m128i BlendAdditive4(__m128i src, __m128i dst) {
    const __m128i zero = _mm_setzero_si128();
    auto half4 = [&](__m128i s) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        return Mul8x8(s, a);
    };
    __m128i m = _mm_packus_epi16(half4(_mm_unpacklo_epi8(src, zero)), half4(_mm_unpackhi_epi8(src, zero)));
    return _mm_adds_epu8(dst, m);
}

// Bilinear filtering along a row whose v is the same for every pixel (quads aligned with the screen): the two
// texel rows are blended once per texel, V[x] = a[x] * (256 - wy) + b[x] * wy per channel, and each pixel then
// only blends V[xa] and V[xb] horizontally. The four-term sum is the same integer either way.
class RowBlend {
public:
    // V for texel columns first..last of the level's rows ya and yb.
    void Build(const SamplerView::Level& L, int ya, int yb, uint32_t wy, int first, int last) {
        if (static_cast<int>(values_.size()) < L.width + 1)
            values_.resize(static_cast<size_t>(L.width) + 1);
        const uint32_t* a = L.texels + static_cast<size_t>(ya) * L.pitch;
        const uint32_t* b = L.texels + static_cast<size_t>(yb) * L.pitch;
        const __m128i zero = _mm_setzero_si128(), alphaOr = _mm_set1_epi32(static_cast<int>(L.alphaOr));
        const __m128i iw = _mm_set1_epi16(static_cast<short>(256 - wy)), w = _mm_set1_epi16(static_cast<short>(wy));
        int x = first;
        for (; x + 1 <= last; x += 2) {
            __m128i ta = _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + x)), alphaOr);
            __m128i tb = _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + x)), alphaOr);
            __m128i v = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(ta, zero), iw),
                                      _mm_mullo_epi16(_mm_unpacklo_epi8(tb, zero), w));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(values_.data() + x), v);
        }
        for (; x <= last; ++x) {
            __m128i ta = _mm_or_si128(_mm_cvtsi32_si128(static_cast<int>(a[x])), alphaOr);
            __m128i tb = _mm_or_si128(_mm_cvtsi32_si128(static_cast<int>(b[x])), alphaOr);
            __m128i v = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(ta, zero), iw),
                                      _mm_mullo_epi16(_mm_unpacklo_epi8(tb, zero), w));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(values_.data() + x), v);
        }
    }

    // Four pixels: (V[xa] * (256 - wx) + V[xb] * wx + 32768) >> 16 per channel.
    __m128i Sample4(__m128i xa, __m128i xb, __m128i wx) const {
        // Per lane: 16-bit (256 - wx) in the low half, wx in the high half.
        const __m128i weights = _mm_or_si128(_mm_sub_epi32(_mm_set1_epi32(256), wx), _mm_slli_epi32(wx, 16));
        __m128i pairs[4];
        const int first = _mm_cvtsi128_si32(xa);
        const __m128i run = _mm_setr_epi32(0, 1, 2, 3), one = _mm_set1_epi32(1);
        const bool consecutive =
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi32(xa, _mm_add_epi32(_mm_set1_epi32(first), run)),
                                            _mm_cmpeq_epi32(xb, _mm_add_epi32(xa, one)))) == 0xFFFF;
        if (consecutive) {
            // Columns first..first+4: each pixel's pair is the two columns from its own.
            const uint64_t* v = values_.data() + first;
            for (int i = 0; i < 4; ++i)
                pairs[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
        } else {
            alignas(16) int32_t as[4], bs[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(as), xa);
            _mm_store_si128(reinterpret_cast<__m128i*>(bs), xb);
            for (int i = 0; i < 4; ++i)
                pairs[i] =
                    _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(values_.data() + as[i])),
                                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(values_.data() + bs[i])));
        }
        const __m128i round = _mm_set1_epi32(32768);
        auto blend = [&](__m128i pair, __m128i both) {
            const __m128i wv = _mm_shufflehi_epi16(_mm_shufflelo_epi16(both, 0x00), 0x55);
            const __m128i lo = _mm_mullo_epi16(pair, wv), hi = _mm_mulhi_epu16(pair, wv);
            const __m128i sum = _mm_add_epi32(_mm_unpacklo_epi16(lo, hi), _mm_unpackhi_epi16(lo, hi));
            return _mm_srli_epi32(_mm_add_epi32(sum, round), 16);
        };
        const __m128i s0 = blend(pairs[0], _mm_shuffle_epi32(weights, 0x00));
        const __m128i s1 = blend(pairs[1], _mm_shuffle_epi32(weights, 0x55));
        const __m128i s2 = blend(pairs[2], _mm_shuffle_epi32(weights, 0xAA));
        const __m128i s3 = blend(pairs[3], _mm_shuffle_epi32(weights, 0xFF));
        return _mm_packus_epi16(_mm_packs_epi32(s0, s1), _mm_packs_epi32(s2, s3));
    }

private:
    std::vector<uint64_t> values_; // four 16-bit channels per texel column
};

#pragma GCC push_options
#pragma GCC target("avx2")

// ColumnPairs' two passes eight columns (four pairs) at a time, for processors with AVX2: the same lane
// arithmetic, so the same values. Each returns where the narrower loop goes on.
int BlendColumnsWide(const uint32_t* a, const uint32_t* b, uint32_t alphaOrBits, uint32_t wy, uint64_t* v, int k,
                     int inside) {
    const __m256i zero = _mm256_setzero_si256(), alphaOr = _mm256_set1_epi32(static_cast<int>(alphaOrBits));
    const __m256i iw = _mm256_set1_epi16(static_cast<short>(256 - wy)), w = _mm256_set1_epi16(static_cast<short>(wy));
    const __m256i flip = _mm256_set1_epi16(static_cast<short>(0x8000));
    for (; k + 7 <= inside; k += 8, v += 8) {
        const __m256i ta = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + k)), alphaOr);
        const __m256i tb = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + k)), alphaOr);
        const __m256i lo = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(ta, zero), iw),
                                                             _mm256_mullo_epi16(_mm256_unpacklo_epi8(tb, zero), w)),
                                            flip);
        const __m256i hi = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(ta, zero), iw),
                                                             _mm256_mullo_epi16(_mm256_unpackhi_epi8(tb, zero), w)),
                                            flip);
        // Halves: lo holds columns 0-1 and 4-5, hi 2-3 and 6-7.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(v), _mm256_permute2x128_si256(lo, hi, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(v + 4), _mm256_permute2x128_si256(lo, hi, 0x31));
    }
    return k;
}

int InterleavePairsWide(const uint64_t* v, void* out, int count) {
    int i = 0;
    auto* pairs = static_cast<__m128i*>(out);
    for (; i + 3 < count; i += 4) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + i));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + i + 1));
        const __m256i lo = _mm256_unpacklo_epi16(here, next), hi = _mm256_unpackhi_epi16(here, next);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pairs + i), _mm256_permute2x128_si256(lo, hi, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pairs + i + 2), _mm256_permute2x128_si256(lo, hi, 0x31));
    }
    return i;
}

#pragma GCC pop_options

// Bilinear filtering along a row whose v is the same for every pixel, by texel column: the positions grow (or fall)
// with x, so the columns of a span lie between those of its ends, and each column k of that range holds, wrapped
// or clamped once here, the two blended texel rows at k and k + 1 side by side per channel (less 32768, so that
// they fit signed 16-bit lanes). A pixel is then one multiply-add of its column against (256 - wx, wx):
// V[xa] * (256 - wx) + V[xb] * wx, the same integer as RowBlend's.
class ColumnPairs {
public:
    // Columns first..last (texel indices before addressing) of the level's rows ya and yb blended by wy.
    // Without pairs only the blended columns are made (for the eight-pixel loop, which pairs them as it reads).
    void Build(const SamplerView::Level& L, int addressU, int ya, int yb, uint32_t wy, int first, int last, bool wide,
               bool pairs) {
        const int count = last - first + 1;
        if (static_cast<int>(blended_.size()) < count + 2)
            blended_.resize(static_cast<size_t>(count) + 2);
        // The last pair may be written one past the range (pairs go two at a time).
        if (static_cast<int>(pairs_.size()) < count + 1)
            pairs_.resize(static_cast<size_t>(count) + 1);
        first_ = first;
        const uint32_t* a = L.texels + static_cast<size_t>(ya) * L.pitch;
        const uint32_t* b = L.texels + static_cast<size_t>(yb) * L.pitch;
        const __m128i zero = _mm_setzero_si128(), alphaOr = _mm_set1_epi32(static_cast<int>(L.alphaOr));
        const __m128i iw = _mm_set1_epi16(static_cast<short>(256 - wy)), w = _mm_set1_epi16(static_cast<short>(wy));
        // Adding 0x8000 to a 16-bit lane is subtracting 32768 from the value.
        const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
        auto blend = [&](__m128i ta, __m128i tb) {
            return _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(ta, iw), _mm_mullo_epi16(tb, w)), flip);
        };
        auto one = [&](int column) {
            const __m128i ta = _mm_or_si128(_mm_cvtsi32_si128(static_cast<int>(a[column])), alphaOr);
            const __m128i tb = _mm_or_si128(_mm_cvtsi32_si128(static_cast<int>(b[column])), alphaOr);
            return blend(_mm_unpacklo_epi8(ta, zero), _mm_unpacklo_epi8(tb, zero));
        };
        // Blended values of columns first..last + 1; inside the texture four columns at a time.
        uint64_t* v = blended_.data();
        int k = first;
        const int end = last + 1;
        for (; k <= end && (k < 0 || k >= L.width); ++k)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(v + (k - first)), one(FastAddress(k, L.width, addressU)));
        const int inside = std::min(end, L.width - 1);
        if (wide && k <= inside)
            k = BlendColumnsWide(a, b, L.alphaOr, wy, v + (k - first), k, inside);
        for (; k + 3 <= inside; k += 4) {
            const __m128i ta = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k)), alphaOr);
            const __m128i tb = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k)), alphaOr);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(v + (k - first)),
                             blend(_mm_unpacklo_epi8(ta, zero), _mm_unpacklo_epi8(tb, zero)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(v + (k - first) + 2),
                             blend(_mm_unpackhi_epi8(ta, zero), _mm_unpackhi_epi8(tb, zero)));
        }
        for (; k <= end; ++k)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(v + (k - first)), one(FastAddress(k, L.width, addressU)));
        // Pairs: columns k and k + 1 interleaved per channel, two pairs from two overlapping loads.
        if (!pairs)
            return;
        Pair* out = pairs_.data();
        for (int i = wide ? InterleavePairsWide(v, out, count) : 0; i < count; i += 2) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i + 1));
            _mm_store_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi16(here, next));
            _mm_store_si128(reinterpret_cast<__m128i*>(out + i + 1), _mm_unpackhi_epi16(here, next));
        }
    }

    // Four pixels at texel columns ix (before addressing, within the built range) with weights wx.
    __m128i Sample4(__m128i ix, __m128i wx) const {
        const __m128i weights = _mm_or_si128(_mm_sub_epi32(_mm_set1_epi32(256), wx), _mm_slli_epi32(wx, 16));
        const __m128i index = _mm_sub_epi32(ix, _mm_set1_epi32(first_));
        alignas(16) int32_t is[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(is), index);
        const __m128i* pairs = reinterpret_cast<const __m128i*>(pairs_.data());
        // 32768 * 256 undoes the signed shift of both terms, 32768 rounds.
        const __m128i bias = _mm_set1_epi32(32768 * 256 + 32768);
        auto pixel = [&](int i, __m128i weight) {
            return _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(pairs[is[i]], weight), bias), 16);
        };
        const __m128i s0 = pixel(0, _mm_shuffle_epi32(weights, 0x00));
        const __m128i s1 = pixel(1, _mm_shuffle_epi32(weights, 0x55));
        const __m128i s2 = pixel(2, _mm_shuffle_epi32(weights, 0xAA));
        const __m128i s3 = pixel(3, _mm_shuffle_epi32(weights, 0xFF));
        return _mm_packus_epi16(_mm_packs_epi32(s0, s1), _mm_packs_epi32(s2, s3));
    }

    const uint64_t* Blended() const { return blended_.data(); }
    int First() const { return first_; }

private:
    std::vector<uint64_t> blended_; // four 16-bit channels per column
    struct alignas(16) Pair {
        int16_t lanes[8];
    };
    std::vector<Pair> pairs_;
    int first_ = 0;
};

// Whether a context can take the four-pixel loop: the alpha tests it knows.
bool Simd4Ready(const FastSpanContext& c) {
    const DrawState& s = c.s;
    return !s.alphaTest || s.alphaFunc == D3DCMP_GREATEREQUAL || s.alphaFunc == D3DCMP_ALWAYS;
}

// --- Eight pixels at a time (AVX2) for the plainest states: the texel is the colour, no depth and no alpha test.
// The same operations as the four-pixel loop on twice the lanes, so the same bits. ---

#pragma GCC push_options
#pragma GCC target("avx2")

struct WideSpan {
    uint32_t* dst;
    float x0, uA, rowU, fwidth;
    uint32_t alphaOr;
    const uint32_t* copyRow;  // texel = copyRow[px] (the offset applied)
    const uint32_t* pointRow; // texel = pointRow[floor(u * width)], every column inside
    const uint64_t* blended;  // bilinear: ColumnPairs' blended columns of the row
    int pairFirst;
};

// BlendAlpha4 on eight pixels.
inline __m256i BlendAlpha8(__m256i src, __m256i dst) {
    const __m256i zero = _mm256_setzero_si256(), max = _mm256_set1_epi16(255), half = _mm256_set1_epi16(128);
    auto half8 = [&](__m256i s, __m256i d) {
        const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m256i t = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, _mm256_sub_epi16(max, a))), half);
        return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
    };
    return _mm256_packus_epi16(half8(_mm256_unpacklo_epi8(src, zero), _mm256_unpacklo_epi8(dst, zero)),
                               half8(_mm256_unpackhi_epi8(src, zero), _mm256_unpackhi_epi8(dst, zero)));
}

template <bool Linear, FastBlend Blend> int WideSpanLoop(const WideSpan& w, int px, int xr) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 x0 = _mm256_set1_ps(w.x0), uA = _mm256_set1_ps(w.uA), rowU = _mm256_set1_ps(w.rowU);
    const __m256 fw = _mm256_set1_ps(w.fwidth), f256 = _mm256_set1_ps(256.0f), f128 = _mm256_set1_ps(128.0f);
    const __m256 low = _mm256_set1_ps(-1.0e9f), high = _mm256_set1_ps(1.0e9f);
    const __m256i alphaOr = _mm256_set1_epi32(static_cast<int>(w.alphaOr));
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i bias = _mm256_set1_epi32(32768 * 256 + 32768);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    auto floor8 = [&](__m256 f) {
        f = _mm256_min_ps(_mm256_max_ps(f, low), high);
        const __m256i i = _mm256_cvttps_epi32(f);
        return _mm256_add_epi32(i, _mm256_castps_si256(_mm256_cmp_ps(f, _mm256_cvtepi32_ps(i), _CMP_LT_OS)));
    };
    // Columns k and k + 1 as loaded (four channels each) to the channels interleaved, as ColumnPairs pairs them.
    const __m256i interleave = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8, 9, 2, 3,
                                                10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    auto columns = [&](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.blended + i)); };
    // Eight pixels from px; with a mask (not full), only its lanes change the target.
    auto group = [&](int px, __m256i mask, bool full) __attribute__((always_inline)) {
        __m256i texel;
        if (w.copyRow) {
            texel = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(w.copyRow + px)), alphaOr);
        } else {
            const __m256 fx = _mm256_sub_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(px), lane)), x0);
            const __m256 u = _mm256_add_ps(_mm256_mul_ps(uA, fx), rowU);
            if constexpr (Linear) {
                const __m256i fu = floor8(_mm256_sub_ps(_mm256_mul_ps(_mm256_mul_ps(u, fw), f256), f128));
                const __m256i wx = _mm256_and_si256(fu, _mm256_set1_epi32(255));
                const __m256i weights =
                    _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(256), wx), _mm256_slli_epi32(wx, 16));
                alignas(32) int32_t is[8];
                _mm256_store_si256(reinterpret_cast<__m256i*>(is),
                                   _mm256_sub_epi32(_mm256_srai_epi32(fu, 8), _mm256_set1_epi32(w.pairFirst)));
                // Pixels i and i + 1 in the two halves: a pair of columns and its weights each.
                auto two = [&](int i) {
                    const __m256i p = _mm256_shuffle_epi8(
                        _mm256_inserti128_si256(_mm256_castsi128_si256(columns(is[i])), columns(is[i + 1]), 1),
                        interleave);
                    const __m256i wv =
                        _mm256_permutevar8x32_epi32(weights, _mm256_setr_epi32(i, i, i, i, i + 1, i + 1, i + 1, i + 1));
                    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(p, wv), bias), 16);
                };
                const __m256i s01 = two(0), s23 = two(2), s45 = two(4), s67 = two(6);
                // Halves hold pixels 0 2 4 6 and 1 3 5 7 after packing; the permutation puts them in order.
                texel = _mm256_permutevar8x32_epi32(
                    _mm256_packus_epi16(_mm256_packs_epi32(s01, s23), _mm256_packs_epi32(s45, s67)), order);
            } else {
                // Plain loads: the gather instruction is slow on some processors.
                alignas(32) int32_t xs[8];
                _mm256_store_si256(reinterpret_cast<__m256i*>(xs), floor8(_mm256_mul_ps(u, fw)));
                const uint32_t* row = w.pointRow;
                auto at = [&](int i) { return static_cast<int>(row[xs[i]]); };
                texel =
                    _mm256_or_si256(_mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)), alphaOr);
            }
        }
        uint32_t* d = w.dst + px;
        if (!full) {
            const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
            const __m256i out = Blend == FastBlend::None ? texel : BlendAlpha8(texel, old);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_blendv_epi8(old, out, mask));
            return;
        }
        if constexpr (Blend == FastBlend::None) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), texel);
            return;
        }
        const __m256i alpha = _mm256_and_si256(texel, alphaMask);
        const uint32_t opaque = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(alpha, alphaMask)));
        const uint32_t clear = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(alpha, zero)));
        if ((clear & 0x88888888u) == 0x88888888u)
            return;
        if ((opaque & 0x88888888u) == 0x88888888u) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), texel);
            return;
        }
        const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), BlendAlpha8(texel, old));
    };
    for (; px + 7 <= xr; px += 8)
        group(px, _mm256_set1_epi32(-1), true);
    // The last few pixels: the final eight of the span again, with those drawn above masked out.
    if (px <= xr) {
        const int back = xr - 7;
        group(back, _mm256_cmpgt_epi32(_mm256_add_epi32(_mm256_set1_epi32(back), lane), _mm256_set1_epi32(px - 1)),
              false);
        px = xr + 1;
    }
    return px;
}

#pragma GCC pop_options

template <bool Linear, FastBlend Blend, bool Wide>
[[gnu::always_inline]] inline void FastSpan4Body(const FastSpanContext& c, const Triangle& t, const float* p, int py,
                                                 int xl, int xr) {
    const int count = xr - xl + 1;
    if (count < 4 || !c.simd) {
        FastSpan<Linear, Blend>(c, t, p, py, xl, xr);
        return;
    }
    const DrawState& s = c.s;
    const float fy = static_cast<float>(py) - t.y0;
    uint32_t* dst = s.target + static_cast<size_t>(py) * s.targetPitch;
    float* depthRow = s.depth ? s.depth + static_cast<size_t>(py) * s.depthPitch : nullptr;
    const bool depthLess = depthRow && s.depthFunc == D3DCMP_LESSEQUAL;
    const bool depthWrite = depthRow && s.depthWrite;
    const bool alphaTest = s.alphaTest && s.alphaFunc == D3DCMP_GREATEREQUAL;
    const __m128 zA = _mm_set1_ps(p[0]), rowZ = _mm_set1_ps(p[1] * fy + p[2]);
    const __m128 x0 = _mm_set1_ps(t.x0);
    const SamplerView::Level* L = c.level;
    __m128 uA = _mm_setzero_ps(), rowU = uA, vA = uA, rowV = uA, fw = uA, fh = uA;
    if (L) {
        const float* pu = p + 6 + 3 * c.plan.texcoordOffset;
        const float* pv = pu + 3;
        uA = _mm_set1_ps(pu[0]);
        rowU = _mm_set1_ps(pu[1] * fy + pu[2]);
        vA = _mm_set1_ps(pv[0]);
        rowV = _mm_set1_ps(pv[1] * fy + pv[2]);
        fw = _mm_set1_ps(L->fwidth);
        fh = _mm_set1_ps(L->fheight);
    }
    const bool clampU = c.plan.addressU == D3DTADDRESS_CLAMP, clampV = c.plan.addressV == D3DTADDRESS_CLAMP;
    const ColourSource colourSource = c.colour, alphaSource = c.alpha;
    const bool texelOnly = colourSource == ColourSource::Texel && alphaSource == ColourSource::Texel;
    // The states of the eight-pixel loop (its texture sources are checked below).
    const bool wideStates = Wide && (Blend == FastBlend::None || Blend == FastBlend::Alpha) && !depthRow &&
                            !s.alphaTest && texelOnly && count >= 8;
    const __m128i colourConstant = _mm_set1_epi32(static_cast<int>(c.colourConstant));
    const __m128i alphaConstant = _mm_set1_epi32(static_cast<int>(c.alphaConstant));
    const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF), alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i refMinusOne = _mm_set1_epi32(static_cast<int>(s.alphaRef) - 1);
    const __m128 f256 = _mm_set1_ps(256.0f), f128 = _mm_set1_ps(128.0f);
    const __m128i lane = _mm_setr_epi32(0, 1, 2, 3);
    int copyOffset = 0;
    const uint32_t* copyRow = nullptr;
    if (!Linear && L) {
        const float* pu = p + 6 + 3 * c.plan.texcoordOffset;
        copyRow = FindCopyRow(*L, pu[0], pu[1] * fy + pu[2], pu[3], pu[4] * fy + pu[5], t.x0, xl, xr, c.plan.addressV,
                              copyOffset);
    }
    const __m128i alphaOr = _mm_set1_epi32(L ? static_cast<int>(L->alphaOr) : 0);
    // Point sampling with the same v all along the row: one texel row, and no addressing when the span's columns
    // (ordered like x, see ColumnPairs) stay inside it.
    const uint32_t* pointRow = nullptr;
    bool pointInside = false;
    if (!Linear && L && !copyRow && p[6 + 3 * (c.plan.texcoordOffset + 1)] == 0.0f) {
        const float* pu = p + 6 + 3 * c.plan.texcoordOffset;
        const float* pv = pu + 3;
        const float rowUs = pu[1] * fy + pu[2], v = pv[1] * fy + pv[2];
        const int y = FastAddress(FloorToInt(v * L->fheight), L->height, c.plan.addressV);
        pointRow = L->texels + static_cast<size_t>(y) * L->pitch;
        if (std::isfinite(pu[0]) && std::isfinite(rowUs)) {
            auto column = [&](int x) {
                return FloorToInt((pu[0] * (static_cast<float>(x) - t.x0) + rowUs) * L->fwidth);
            };
            const int a = column(xl), b = column(xr);
            pointInside = std::min(a, b) >= 0 && std::max(a, b) < L->width;
        }
    }
    // Linear filtering with the same v all along the row: both texel rows blended once (see RowBlend).
    thread_local RowBlend rowBlend;
    thread_local ColumnPairs columnPairs;
    bool rowBlended = false, paired = false;
    if (Linear && L && p[6 + 3 * (c.plan.texcoordOffset + 1)] == 0.0f) {
        const float* pv = p + 6 + 3 * (c.plan.texcoordOffset + 1);
        const float v = pv[1] * fy + pv[2]; // 0 * fx + v is v
        const int fv = FloorToInt(v * L->fheight * 256.0f - 128.0f);
        const int ya = FastAddress(fv >> 8, L->height, c.plan.addressV);
        const int yb = FastAddress((fv >> 8) + 1, L->height, c.plan.addressV);
        const float* pu = p + 6 + 3 * c.plan.texcoordOffset;
        const float rowUs = pu[1] * fy + pu[2];
        // The texel columns at the ends of the span, as the pixel loop computes them.
        auto column = [&](int x) {
            return FloorToInt((pu[0] * (static_cast<float>(x) - t.x0) + rowUs) * L->fwidth * 256.0f - 128.0f) >> 8;
        };
        if (std::isfinite(pu[0]) && std::isfinite(rowUs)) {
            // Finite terms keep every position ordered like x (each rounding step is monotonic), so the
            // columns of the span lie between those of its ends.
            const int a = column(xl), b = column(xr);
            const int first = std::min(a, b), last = std::max(a, b);
            if (static_cast<int64_t>(last) - first <= 4 * static_cast<int64_t>(xr - xl + 1) + 64) {
                columnPairs.Build(*L, c.plan.addressU, ya, yb, static_cast<uint32_t>(fv & 255), first, last, Wide,
                                  !wideStates);
                paired = true;
            }
        }
        if (!paired) {
            // The columns the span reaches: between its ends when the positions grow with x and nothing wraps.
            int first = 0, last = L->width - 1;
            if (pu[0] >= 0.0f) {
                const int a = column(xl), b = column(xr) + 1;
                if (c.plan.addressU == D3DTADDRESS_CLAMP) {
                    first = std::clamp(a, 0, L->width - 1);
                    last = std::clamp(b, 0, L->width - 1);
                } else if (a >= 0 && b < L->width) {
                    first = a;
                    last = b;
                }
            }
            rowBlend.Build(*L, ya, yb, static_cast<uint32_t>(fv & 255), first, last);
            rowBlended = true;
        }
    }

    // Four pixels from px; lanes outside pass (already drawn) keep what the target holds.
    auto group = [&](int px, __m128i pass) __attribute__((always_inline)) {
        const __m128 fx = _mm_sub_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(px), lane)), x0);
        __m128 z = _mm_setzero_ps(), oldDepth = z;
        if (depthRow) {
            z = _mm_add_ps(_mm_mul_ps(zA, fx), rowZ);
            oldDepth = _mm_loadu_ps(depthRow + px);
            if (depthLess) {
                pass = _mm_and_si128(pass, _mm_castps_si128(_mm_cmple_ps(z, oldDepth)));
                if (_mm_movemask_epi8(pass) == 0)
                    return;
            }
        }
        __m128i texel = _mm_set1_epi32(-1);
        if (copyRow) {
            texel = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(copyRow + px + copyOffset)), alphaOr);
        } else if (L) {
            const __m128 u = _mm_add_ps(_mm_mul_ps(uA, fx), rowU), v = _mm_add_ps(_mm_mul_ps(vA, fx), rowV);
            if (Linear && paired) {
                const __m128i fu = Floor4(_mm_sub_ps(_mm_mul_ps(_mm_mul_ps(u, fw), f256), f128));
                texel = columnPairs.Sample4(_mm_srai_epi32(fu, 8), _mm_and_si128(fu, _mm_set1_epi32(255)));
            } else if (Linear && rowBlended) {
                const __m128i fu = Floor4(_mm_sub_ps(_mm_mul_ps(_mm_mul_ps(u, fw), f256), f128));
                const __m128i ix = _mm_srai_epi32(fu, 8);
                const __m128i wx = _mm_and_si128(fu, _mm_set1_epi32(255));
                const __m128i xa = Address4(ix, L->width, clampU);
                const __m128i xb = Address4(_mm_add_epi32(ix, _mm_set1_epi32(1)), L->width, clampU);
                texel = rowBlend.Sample4(xa, xb, wx);
            } else if constexpr (Linear) {
                const __m128i fu = Floor4(_mm_sub_ps(_mm_mul_ps(_mm_mul_ps(u, fw), f256), f128));
                const __m128i fv = Floor4(_mm_sub_ps(_mm_mul_ps(_mm_mul_ps(v, fh), f256), f128));
                const __m128i ix = _mm_srai_epi32(fu, 8), iy = _mm_srai_epi32(fv, 8);
                const __m128i wx = _mm_and_si128(fu, _mm_set1_epi32(255)), wy = _mm_and_si128(fv, _mm_set1_epi32(255));
                const __m128i one = _mm_set1_epi32(1);
                const __m128i xa = Address4(ix, L->width, clampU),
                              xb = Address4(_mm_add_epi32(ix, one), L->width, clampU);
                const __m128i ya = Address4(iy, L->height, clampV),
                              yb = Address4(_mm_add_epi32(iy, one), L->height, clampV);
                // All weights on the first texel (texel centres hit exactly): that texel, as the sums give it.
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(wx, wy), _mm_setzero_si128())) == 0xFFFF) {
                    texel = Gather4(*L, xa, ya);
                } else {
                    __m128i c00, c10, c01, c11;
                    GatherQuads(*L, xa, xb, ya, yb, c00, c10, c01, c11);
                    texel = Bilinear4(c00, c10, c01, c11, wx, wy);
                }
            } else {
                if (pointRow) {
                    __m128i ix = Floor4(_mm_mul_ps(u, fw));
                    if (!pointInside)
                        ix = Address4(ix, L->width, clampU);
                    alignas(16) int32_t xs[4];
                    _mm_store_si128(reinterpret_cast<__m128i*>(xs), ix);
                    texel = _mm_or_si128(
                        _mm_setr_epi32(static_cast<int>(pointRow[xs[0]]), static_cast<int>(pointRow[xs[1]]),
                                       static_cast<int>(pointRow[xs[2]]), static_cast<int>(pointRow[xs[3]])),
                        alphaOr);
                } else {
                    const __m128i ix = Address4(Floor4(_mm_mul_ps(u, fw)), L->width, clampU);
                    const __m128i iy = Address4(Floor4(_mm_mul_ps(v, fh)), L->height, clampV);
                    texel = Gather4(*L, ix, iy);
                }
            }
        }
        const __m128i colour =
            texelOnly ? texel
                      : _mm_or_si128(_mm_and_si128(Combine4(colourSource, texel, colourConstant), rgbMask),
                                     _mm_and_si128(Combine4(alphaSource, texel, alphaConstant), alphaMask));
        if (alphaTest) {
            pass = _mm_and_si128(pass, _mm_cmpgt_epi32(_mm_srli_epi32(colour, 24), refMinusOne));
            if (_mm_movemask_epi8(pass) == 0)
                return;
        }
        if (depthWrite)
            _mm_storeu_ps(depthRow + px,
                          _mm_castsi128_ps(Select4(pass, _mm_castps_si128(z), _mm_castps_si128(oldDepth))));
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + px));
        __m128i out;
        // Source alpha 0 leaves the target as it is and 255 replaces it, in every blend here (the sums give
        // exactly that), so whole groups of such pixels skip the arithmetic.
        const int alphaBits = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(colour, alphaMask), alphaMask)) & 0x8888;
        const int clearBits =
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(colour, alphaMask), _mm_setzero_si128())) & 0x8888;
        if constexpr (Blend == FastBlend::None)
            out = colour;
        else if (clearBits == 0x8888)
            out = old;
        else if (alphaBits == 0x8888 && Blend != FastBlend::Additive)
            out = colour;
        else if constexpr (Blend == FastBlend::Alpha)
            out = BlendAlpha4(colour, old);
        else if constexpr (Blend == FastBlend::AlphaMax)
            out = _mm_or_si128(_mm_and_si128(BlendAlpha4(colour, old), rgbMask),
                               _mm_and_si128(_mm_max_epu8(colour, old), alphaMask));
        else
            out = BlendAdditive4(colour, old);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + px), Select4(pass, out, old));
    };
    int px = xl;
    if constexpr (Wide && (Blend == FastBlend::None || Blend == FastBlend::Alpha)) {
        const bool source = Linear ? paired : (copyRow || (pointRow && pointInside));
        if (source && wideStates) {
            const float* pu = p + 6 + 3 * c.plan.texcoordOffset;
            const WideSpan wide{dst,
                                t.x0,
                                pu[0],
                                pu[1] * fy + pu[2],
                                L->fwidth,
                                L->alphaOr,
                                copyRow ? copyRow + copyOffset : nullptr,
                                pointRow,
                                Linear ? columnPairs.Blended() : nullptr,
                                Linear ? columnPairs.First() : 0};
            px = WideSpanLoop<Linear, Blend>(wide, px, xr);
        }
    }
    for (; px + 3 <= xr; px += 4)
        group(px, _mm_set1_epi32(-1));
    // The last few pixels: the final four of the span again, with those drawn above masked out.
    if (px <= xr) {
        const int back = xr - 3;
        group(back, _mm_cmpgt_epi32(_mm_add_epi32(_mm_set1_epi32(back), lane), _mm_set1_epi32(px - 1)));
    }
}

template <bool Linear, FastBlend Blend>
void FastSpan4(const FastSpanContext& c, const Triangle& t, const float* p, int py, int xl, int xr) {
    FastSpan4Body<Linear, Blend, false>(c, t, p, py, xl, xr);
}

// The same loop in the AVX2 encoding (three-operand forms, no register copies), for processors that have it; no
// fused multiply-add is enabled, so every float operation rounds as above.
template <bool Linear, FastBlend Blend>
__attribute__((target("avx2"))) void FastSpan4Avx2(const FastSpanContext& c, const Triangle& t, const float* p, int py,
                                                   int xl, int xr) {
    FastSpan4Body<Linear, Blend, true>(c, t, p, py, xl, xr);
}

using FastSpanFunction = void (*)(const FastSpanContext&, const Triangle&, const float*, int, int, int);

template <bool Linear, FastBlend Blend> FastSpanFunction Pick() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 ? &FastSpan4Avx2<Linear, Blend> : &FastSpan4<Linear, Blend>;
}

template <bool Linear> FastSpanFunction PickBlend(FastBlend blend) {
    switch (blend) {
    case FastBlend::None:
        return Pick<Linear, FastBlend::None>();
    case FastBlend::Alpha:
        return Pick<Linear, FastBlend::Alpha>();
    case FastBlend::AlphaMax:
        return Pick<Linear, FastBlend::AlphaMax>();
    default:
        return Pick<Linear, FastBlend::Additive>();
    }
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

void RasterRows(const DrawState& s, const SetupResult& r, const FastPlan& plan, int rowBegin, int rowEnd,
                uint64_t& pixels) {
    ProgramSampler sampler(s);
    const StageState* stage = s.stageCount > 0 ? &s.stages[0] : nullptr;
    for (const Triangle& t : r.triangles) {
        const int top = std::max(t.top, rowBegin), bottom = std::min(t.bottom, rowEnd - 1);
        if (top > bottom)
            continue;
        const float* p = r.planes.data() + t.planes;
        FastSpanFunction fast = nullptr;
        FastSpanContext context{s, plan, nullptr, ColourSource::White, ColourSource::White, 0, 0, false};
        if (plan.ok && !t.perspective) {
            // The diffuse colour must be the same at all corners (flat planes give it exactly everywhere).
            bool flat = true;
            uint32_t diffuse = 0xFFFFFFFFu;
            if (plan.colourOffset >= 0) {
                const float* pc = p + 6 + 3 * plan.colourOffset;
                for (int k = 0; k < 4; ++k)
                    flat = flat && pc[3 * k] == 0.0f && pc[3 * k + 1] == 0.0f;
                diffuse = (ToByte(pc[11]) << 24) | (ToByte(pc[2]) << 16) | (ToByte(pc[5]) << 8) | ToByte(pc[8]);
            }
            if (flat) {
                context.colour = SourceOf(plan.colourArgs);
                context.alpha = SourceOf(plan.alphaArgs);
                context.colourConstant = ConstantOf(plan.colourArgs, diffuse, s.textureFactor);
                context.alphaConstant = ConstantOf(plan.alphaArgs, diffuse, s.textureFactor);
                if (plan.texture)
                    context.level = &stage->sampler.levels[0];
                // Modulating by opaque white changes nothing.
                if (context.colour == ColourSource::TexelTimesConstant &&
                    (context.colourConstant | 0xFF000000u) == 0xFFFFFFFFu)
                    context.colour = ColourSource::Texel;
                if (context.alpha == ColourSource::TexelTimesConstant && context.alphaConstant >= 0xFF000000u)
                    context.alpha = ColourSource::Texel;
                context.simd = Simd4Ready(context);
                fast = plan.linear ? PickBlend<true>(plan.blend) : PickBlend<false>(plan.blend);
            }
        }
        SpanWalker walker(s, t, top);
        for (int py = top; py <= bottom; ++py, walker.NextRow()) {
            int xl, xr;
            if (!walker.Span(xl, xr))
                continue;
            pixels += static_cast<uint64_t>(xr - xl + 1);
            if (fast)
                fast(context, t, p, py, xl, xr);
            else
                ShadeSpan(s, r, t, py, xl, xr, sampler);
        }
    }
}

} // namespace

// A draw set up and waiting for its pixels: its decoded state, its triangles, and references that keep what it
// reads alive until the batch is flushed.
struct DrawBatch::Job {
    DrawState state;
    SetupResult setup;
    FastPlan plan;
    int top = 0, bottom = -1;
    uint64_t work = 0;
    std::vector<IUnknownLike*> references;
    std::shared_ptr<const void> keep;
    std::vector<float> pixelConstants;
    ~Job() {
        for (IUnknownLike* r : references)
            r->Release();
    }
};

DrawBatch::DrawBatch() = default;
DrawBatch::~DrawBatch() = default;

uint64_t DrawBatch::Add(const DrawState& s, const std::vector<ClipVertex>& vertices,
                        const std::vector<uint32_t>& triangles, std::vector<IUnknownLike*> references,
                        std::shared_ptr<const void> keep, std::vector<float> pixelConstants) {
    auto job = std::make_unique<Job>();
    job->references = std::move(references);
    job->keep = std::move(keep);
    job->pixelConstants = std::move(pixelConstants);
    job->state = s;
    job->state.pixelConstants = job->pixelConstants.data();
    uint64_t count = triangles.size() / 3;
    if (Setup(job->state, vertices, triangles, *job)) {
        work_ += job->work;
        jobs_.push_back(std::move(job));
    }
    return count;
}

bool DrawBatch::Setup(const DrawState& s, const std::vector<ClipVertex>& vertices,
                      const std::vector<uint32_t>& triangles, Job& job) {
    if (s.clipLeft >= s.clipRight || s.clipTop >= s.clipBottom || !s.target)
        return false;
    SetupResult& r = job.setup;
    r.attrCount = s.layout.count;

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
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const ClipVertex* v[3] = {&vertices[triangles[i]], &vertices[triangles[i + 1]], &vertices[triangles[i + 2]]};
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
    if (r.triangles.empty())
        return false;
    job.top = s.clipBottom;
    job.bottom = s.clipTop - 1;
    for (const Triangle& t : r.triangles) {
        job.top = std::min(job.top, t.top);
        job.bottom = std::max(job.bottom, t.bottom);
        job.work += static_cast<uint64_t>(t.bottom - t.top + 1) * static_cast<uint64_t>(s.clipRight - s.clipLeft);
    }
    job.plan = MakeFastPlan(s);
    return true;
}

uint64_t DrawBatch::Flush(WorkerPool* pool) {
    if (jobs_.empty())
        return 0;
    int top = INT32_MAX, bottom = INT32_MIN;
    for (const auto& job : jobs_) {
        top = std::min(top, job->top);
        bottom = std::max(bottom, job->bottom);
    }
    uint64_t pixels = 0;
    // Bands of rows; each pixel is shaded by exactly one band, in draw order, so the split changes nothing.
    constexpr int kBandRows = 8;
    const int rows = bottom - top + 1;
    const unsigned bands = static_cast<unsigned>((rows + kBandRows - 1) / kBandRows);
    auto rasterBand = [&](int begin, int end, uint64_t& count) {
        for (const auto& job : jobs_)
            if (job->top < end && job->bottom >= begin)
                RasterRows(job->state, job->setup, job->plan, begin, end, count);
    };
    if (!pool || pool->Threads() == 1 || bands < 2 || work_ < 32768) {
        // Band by band here too: the rows of a band stay in the cache while every draw passes over them.
        for (unsigned band = 0; band < bands; ++band) {
            int begin = top + static_cast<int>(band) * kBandRows;
            rasterBand(begin, std::min(begin + kBandRows, bottom + 1), pixels);
        }
    } else {
        std::vector<uint64_t> counts(bands, 0);
        pool->Run(bands, [&](unsigned band) {
            int begin = top + static_cast<int>(band) * kBandRows;
            rasterBand(begin, std::min(begin + kBandRows, bottom + 1), counts[band]);
        });
        for (uint64_t c : counts)
            pixels += c;
    }
    jobs_.clear();
    work_ = 0;
    return pixels;
}

} // namespace plat::d3d9
