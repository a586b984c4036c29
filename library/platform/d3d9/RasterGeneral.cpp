// The general pixel stage, every state for every pixel: texture stages or a pixel program, alpha test, depth
// test and blending; and the fast path's one-pixel loops.
#include "platform/d3d9/PixelMath.h"
#include "platform/d3d9/Raster.h"
#include "platform/d3d9/RasterSpan.h"

#include <algorithm>
#include <cmath>
#ifdef __SSE2__
#include "platform/d3d9/RasterSse2.h"
#endif

namespace plat::d3d9 {

// Returns packed ARGB with red at bits 16 and blue at bits 0, as the shifts in ProgramSampler
// show. rho2 is the squared footprint from Rho2. With needsLod set, a footprint of at most one
// texel counts as magnification and uses magFilter at level 0. A larger one picks a single mip
// level. Without needsLod, level 0 is always sampled with minFilter.
uint32_t SampleTexture(const SamplerView& s, float u, float v, float rho2) {
    // A sampler with no levels yields opaque white, so an unbound or empty texture does not darken
    // the pixel.
    if (s.levelCount == 0)
        return 0xFFFFFFFFu;
    int filter = s.minFilter;
    int level = 0;
    if (s.needsLod) {
        if (rho2 <= 1.0f) {
            filter = s.magFilter;
        } else if (s.mipFilter != D3DTEXF_NONE && s.levelCount > 1) {
            // lod is log2 of the footprint's side length, and it is rounded to the nearest level
            // and clamped to the chain. For example, rho2 = 16 gives lod 2 and level 2, while rho2
            // = 6 gives lod 1.29, which floors from 1.79 to level 1. Only one level is sampled,
            // whatever the mip filter.
            float lod = 0.5f * std::log2(rho2);
            level = std::clamp(static_cast<int>(std::floor(lod + 0.5f)), 0, s.levelCount - 1);
        }
    }
    const SamplerView::Level& l = s.levels[level];
    // Point and none both fetch the nearest texel; every other filter value goes to bilinear.
    if (filter == D3DTEXF_POINT || filter == D3DTEXF_NONE)
        return SamplePoint(l, s.addressU, s.addressV, u, v);
    return SampleLinear(l, s.addressU, s.addressV, u, v);
}

using namespace raster;

namespace {

// Extracts one byte of a packed colour: shift 0 is blue, 8 is green, 16 is red and 24 is alpha,
// matching the packing at the diffuse colour.
uint32_t Channel(uint32_t c, int shift) {
    return (c >> shift) & 0xFF;
}

// Weight from 0 to 255 for one channel. Colour factors read the channel at shift, while alpha
// factors always read the top byte whatever the shift. An unlisted factor acts as ONE.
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

// Products are in 0..255*255 and Div255 brings them back to a byte. For example, with s = 200 and
// factor 128, and d = 100 and factor 127, the sum 38300 gives about 150.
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
        // Subtraction saturates at 0 instead of wrapping the unsigned value.
        return sf > df ? Div255(sf - df) : 0;
    case D3DBLENDOP_REVSUBTRACT:
        return df > sf ? Div255(df - sf) : 0;
    default:
        // Addition can reach 2*255*255, so the result is clamped to 255.
        return std::min<uint32_t>(255, Div255(sf + df));
    }
}

// Colour channels use blendOp and the colour factors, while alpha uses its own op and factors.
// This is why separate alpha states need no special case.
uint32_t Blend(const DrawState& s, uint32_t src, uint32_t dst) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= BlendChannel(s.blendOp, s.srcBlend, s.destBlend, src, dst, shift) << shift;
    out |= BlendChannel(s.blendOpAlpha, s.srcBlendAlpha, s.destBlendAlpha, src, dst, 24) << 24;
    return out;
}

// Copies one byte into all four, so 0x80 becomes 0x80808080.
uint32_t Replicate(uint32_t alpha) {
    return alpha * 0x01010101u;
}

// Resolves a D3DTA argument to a packed colour. Specular is treated as opaque black, and any other
// selector, including current, falls to the running colour. Alpha replicate is applied before
// complement, and complement inverts every byte, each becoming 255 minus its value.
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

// Only the two select ops are told apart; every other op, listed or not, is Modulate.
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
    // Stages out of range or without a texture return white, so a program that samples them
    // multiplies by 1. A rho2 of 0 means a needsLod sampler always takes magFilter at level 0.
    // Channels come back as (r, g, b, a) in 0..1.
    Float4 Sample(int stage, float u, float v) const override {
        if (stage < 0 || stage >= kMaxStages || !state_.programHasTexture[stage])
            return {1.0f, 1.0f, 1.0f, 1.0f};
        uint32_t c = SampleTexture(state_.programSamplers[stage], u, v, 0.0f);
        constexpr float k = 1.0f / 255.0f;
        return {((c >> 16) & 0xFF) * k, ((c >> 8) & 0xFF) * k, (c & 0xFF) * k, (c >> 24) * k};
    }

private:
    // Held by reference, so the DrawState must outlive the sampler.
    const DrawState& state_;
};

// Footprint of a texture over one pixel, squared, in level-0 texels, from the coordinate derivatives.
float Rho2(const SamplerView& s, float dudx, float dvdx, float dudy, float dvdy) {
    // Derivatives are in texture units and are scaled by level 0's size. For example, dudx = 0.01
    // on a 256-wide texture is 2.56 texels per pixel. The larger squared length along x or y is
    // kept.
    const float w = static_cast<float>(s.levels[0].width), h = static_cast<float>(s.levels[0].height);
    float x = dudx * w, y = dvdx * h, x2 = dudy * w, y2 = dvdy * h;
    return std::max(x * x + y * y, x2 * x2 + y2 * y2);
}

// The blends that have a loop of their own (giving the bits of Blend); General for the others.
enum class SpanBlend { None, Alpha, AlphaMax, Additive, General };

// Decided once per span. Every specialised loop needs an ADD op with SRCALPHA as the source
// factor.
SpanBlend SpanBlendOf(const DrawState& s) {
    if (!s.blend)
        return SpanBlend::None;
    // Without the specialised loops every blend goes the general way, the reference the others are held to.
    if (!s.fastSpans)
        return SpanBlend::General;
    if (s.blendOp != D3DBLENDOP_ADD || s.srcBlend != D3DBLEND_SRCALPHA)
        return SpanBlend::General;
    const bool sameAlpha =
        s.blendOpAlpha == s.blendOp && s.srcBlendAlpha == s.srcBlend && s.destBlendAlpha == s.destBlend;
    if (s.destBlend == D3DBLEND_INVSRCALPHA && sameAlpha)
        return SpanBlend::Alpha;
    // MIN and MAX ignore factors in BlendChannel, so any alpha factors are accepted here.
    if (s.destBlend == D3DBLEND_INVSRCALPHA && s.blendOpAlpha == D3DBLENDOP_MAX)
        return SpanBlend::AlphaMax;
    if (s.destBlend == D3DBLEND_ONE && sameAlpha)
        return SpanBlend::Additive;
    return SpanBlend::General;
}

// The attributes a span interpolates: all of them, or those of the given varying slots (bits) only.
struct AttributeList {
    // Indices into the per-pixel attribute array. Only the first count entries are valid.
    int index[kMaxAttributes];
    int count = 0;
    AttributeList(const AttributeLayout& L, int attrCount, uint32_t slots) {
        // ~0u means the caller reads every slot, so every attribute up to attrCount is listed.
        if (slots == ~0u) {
            for (int i = 0; i < attrCount; ++i)
                index[count++] = i;
            return;
        }
        // Slots absent from the layout (offset < 0) are skipped, and components are cut at
        // attrCount, so no index reaches attrCount.
        for (int slot = 0; slot < kVaryingSlotCount; ++slot)
            if ((slots & VaryingBit(slot)) && L.offset[slot] >= 0)
                for (int k = 0; k < L.components[slot] && L.offset[slot] + k < attrCount; ++k)
                    index[count++] = L.offset[slot] + k;
    }
};

// The loop over a span; programColour(attr, px, py) gives a pixel program's colour from the pixel's attributes, of
// which those of the slots programColour.kReads are interpolated (~0u: all).
template <class ProgramColour>
void ShadeSpanWith(const DrawState& s, const SetupResult& r, const Triangle& t, int py, int xl, int xr,
                   const ProgramColour& programColour) {
    // Plane layout per triangle: p[0..2] is z as (d/dx, d/dy, constant), p[3..5] is q, and from
    // p[6] there are three floats per attribute.
    const float* p = r.planes.data() + t.planes;
    // Per-attribute perspective flags, located by t's position in r.triangles, so t must be an
    // element of that vector.
    const uint8_t* divide = r.perspectiveAttr.data() + (&t - r.triangles.data()) * r.attrCount;
    // Fixed-function shading and unknown programs read every attribute; a known form lists only
    // the slots it samples.
    const AttributeList list(s.layout, r.attrCount, s.pixelProgram ? programColour.Reads() : ~0u);
    const int n = list.count;
    const int* index = list.index;
    const SpanBlend blend = SpanBlendOf(s);
    // Coordinates are relative to the triangle's origin. The row terms are computed once, so each
    // pixel needs one multiply-add per plane.
    const float fy = static_cast<float>(py) - t.y0;
    const float rowZ = p[1] * fy + p[2];
    const float rowQ = p[4] * fy + p[5];
    // Only listed indices are filled, so later reads must go through index too.
    float rowAttr[kMaxAttributes];
    for (int j = 0; j < n; ++j) {
        const int i = index[j];
        rowAttr[i] = p[6 + 3 * i + 1] * fy + p[6 + 3 * i + 2];
    }
    // The pitches are in elements, not bytes, because the arithmetic is on uint32_t and float
    // pointers.
    uint32_t* dst = s.target + static_cast<size_t>(py) * s.targetPitch;
    float* depthRow = s.depth ? s.depth + static_cast<size_t>(py) * s.depthPitch : nullptr;
    const AttributeLayout& L = s.layout;

    // xr is inclusive.
    for (int px = xl; px <= xr; ++px) {
        const float fx = static_cast<float>(px) - t.x0;
        const float z = p[0] * fx + rowZ;
        // The depth test runs before shading, so hidden pixels cost no texture work and write
        // neither depth nor colour.
        if (depthRow && s.depthTest && !Compare<float>(s.depthFunc, z, depthRow[px]))
            continue;
        float attr[kMaxAttributes];
        float invQ = 1.0f;
        // For flagged attributes the planes interpolate the attribute scaled by q, so dividing by
        // the interpolated q restores the perspective-correct value.
        if (t.perspective)
            invQ = 1.0f / (p[3] * fx + rowQ);
        for (int j = 0; j < n; ++j) {
            const int i = index[j];
            float a = p[6 + 3 * i] * fx + rowAttr[i];
            attr[i] = divide[i] ? a * invQ : a;
        }

        uint32_t colour;
        // Forms with a Packed member produce the packed colour themselves. The other forms return
        // floats that PackFloat4 packs.
        if constexpr (requires { programColour.Packed(attr); }) {
            colour = programColour.Packed(attr);
        } else if (s.pixelProgram) {
            colour = PackFloat4(programColour(attr, px, py));
        } else {
            // Without a colour varying, the diffuse colour is opaque white.
            uint32_t diffuse = 0xFFFFFFFFu;
            if (L.offset[kVaryingColor0] >= 0) {
                const float* c = attr + L.offset[kVaryingColor0];
                // Floats (r, g, b, a) are packed as A, R, G, B from high byte to low.
                diffuse = (ToByte(c[3]) << 24) | (ToByte(c[0]) << 16) | (ToByte(c[1]) << 8) | ToByte(c[2]);
            }
            uint32_t current = diffuse;
            // The stages fold into current, which starts as the diffuse colour.
            for (int st = 0; st < s.stageCount; ++st) {
                const StageState& stage = s.stages[st];
                uint32_t texel = 0xFFFFFFFFu;
                // A stage that does not sample, or has no texture bound, sees a white texel.
                if (stage.usesTexture && stage.hasTexture) {
                    int slot = kVaryingTexcoord0 + st;
                    float u = 0.0f, v = 0.0f;
                    // A missing texcoord slot samples at (0, 0).
                    if (L.offset[slot] >= 0) {
                        u = attr[L.offset[slot]];
                        v = attr[L.offset[slot] + 1];
                    }
                    float rho2 = 0.0f;
                    if (stage.sampler.needsLod && L.offset[slot] >= 0) {
                        // Derivatives of u and v along x and y from their planes.
                        const float* pu = p + 6 + 3 * L.offset[slot];
                        const float* pv = pu + 3;
                        // When u = a/q with a and q linear, the quotient rule gives du/dx = (a_x -
                        // u * q_x) / q. That is the expression below, with q recovered from invQ
                        // and v's plane three floats after u's.
                        if (t.perspective) {
                            float q = 1.0f / invQ;
                            float ux = divide[L.offset[slot]] ? (pu[0] - u * p[3]) / q : pu[0];
                            float uy = divide[L.offset[slot]] ? (pu[1] - u * p[4]) / q : pu[1];
                            float vx = divide[L.offset[slot] + 1] ? (pv[0] - v * p[3]) / q : pv[0];
                            float vy = divide[L.offset[slot] + 1] ? (pv[1] - v * p[4]) / q : pv[1];
                            rho2 = Rho2(stage.sampler, ux, vx, uy, vy);
                        } else {
                            // Without perspective, the plane slopes are the derivatives
                            // themselves.
                            rho2 = Rho2(stage.sampler, pu[0], pv[0], pu[1], pv[1]);
                        }
                    }
                    texel = SampleTexture(stage.sampler, u, v, rho2);
                }
                uint32_t c1 = StageArg(stage.colorArg1, diffuse, current, texel, s.textureFactor);
                uint32_t c2 = StageArg(stage.colorArg2, diffuse, current, texel, s.textureFactor);
                uint32_t rgb = StageOp(stage.colorOp, c1, c2) & 0x00FFFFFFu;
                // With the alpha op disabled, alpha passes through from the previous stage (or
                // from diffuse at stage 0), whatever the colour op did.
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

        // The alpha test uses the shaded colour's top byte and runs before the depth write, so
        // discarded pixels leave depth untouched.
        if (s.alphaTest && !Compare<uint32_t>(s.alphaFunc, colour >> 24, s.alphaRef))
            continue;
        // Depth is written before blending, and colorWriteMask does not affect it.
        if (depthRow && s.depthWrite)
            depthRow[px] = z;
        uint32_t old = dst[px];
        uint32_t out;
        switch (blend) {
        case SpanBlend::None:
            out = colour;
            break;
        case SpanBlend::Alpha:
            out = BlendAlpha(colour, old, false);
            break;
        case SpanBlend::AlphaMax:
            out = BlendAlpha(colour, old, true);
            break;
        case SpanBlend::Additive:
            out = BlendAdditive(colour, old);
            break;
        default:
            out = Blend(s, colour, old);
            break;
        }
        // Set mask bits take the new value and clear bits keep the old one. For example,
        // 0x00FFFFFF leaves the target's alpha as it was.
        dst[px] = (out & s.colorWriteMask) | (old & ~s.colorWriteMask);
    }
}

// A varying as a program reads it: the layout's components, the others 0 but the colours' alpha, 1.
[[gnu::always_inline]] inline Float4 Varying(const AttributeLayout& L, const float* attr, int slot) {
    // Components beyond the layout's count are zero, except the fourth, which is 1 for slots
    // before kVaryingTexcoord0.
    float c[4] = {0.0f, 0.0f, 0.0f, slot < kVaryingTexcoord0 ? 1.0f : 0.0f};
    for (int k = 0; k < L.components[slot]; ++k)
        c[k] = attr[L.offset[slot] + k];
    return {c[0], c[1], c[2], c[3]};
}

// Any program, through its Run and the sampler interface.
struct RunProgram {
    const DrawState& s;
    ProgramSampler sampler;
    // The program may read any slot, so all attributes are interpolated.
    static uint32_t Reads() { return ~0u; }
    // Builds every slot's varying for each pixel, then calls the program, which samples through
    // the ProgramSampler member.
    Float4 operator()(const float* attr, int px, int py) const {
        Float4 varyings[kVaryingSlotCount];
        for (int slot = 0; slot < kVaryingSlotCount; ++slot)
            varyings[slot] = Varying(s.layout, attr, slot);
        PixelInput in{varyings, px, py, &sampler};
        // This path also serves spans with no pixel program: ShadeSpanWith then takes the stage
        // path and never calls this operator.
        return s.pixelProgram->Run(s.pixelConstants, in);
    }
};

// A program's stage as ProgramSampler samples it, fetched inline: the first level through the magnification filter
// where minification and magnification differ; white (in floats) without a texture.
class InlineSampler {
public:
    // Mirrors ProgramSampler for rho2 = 0: level 0, magFilter under needsLod and minFilter
    // otherwise. No texture gives white floats; a texture with no levels gives packed white.
    InlineSampler(const DrawState& s, int stage) {
        if (!s.programHasTexture[stage])
            return;
        const SamplerView& sv = s.programSamplers[stage];
        white_ = false;
        if (sv.levelCount == 0)
            return;
        level_ = &sv.levels[0];
        const int filter = sv.needsLod ? sv.magFilter : sv.minFilter;
        linear_ = filter != D3DTEXF_POINT && filter != D3DTEXF_NONE;
        addressU_ = sv.addressU;
        addressV_ = sv.addressV;
    }
    [[gnu::always_inline]] Float4 operator()(float u, float v) const {
        if (white_)
            return {1.0f, 1.0f, 1.0f, 1.0f};
        uint32_t c = 0xFFFFFFFFu;
        if (level_)
            c = linear_ ? SampleLinear(*level_, addressU_, addressV_, u, v)
                        : SamplePoint(*level_, addressU_, addressV_, u, v);
        constexpr float k = 1.0f / 255.0f;
        return {((c >> 16) & 0xFF) * k, ((c >> 8) & 0xFF) * k, (c & 0xFF) * k, (c >> 24) * k};
    }

private:
    // These defaults are what a stage without texture keeps, because the constructor returns
    // early.
    bool white_ = true;
    const SamplerView::Level* level_ = nullptr;
    bool linear_ = false;
    int addressU_ = D3DTADDRESS_WRAP, addressV_ = D3DTADDRESS_WRAP;
};

#ifdef __SSE2__
// The full-screen passes' texel arithmetic in SSE2. Every step is the scalar sampler's integer or IEEE
// single-precision operation, in the same order, so both give the same bits.

// A program stage's first level where the vector fetches take it (bilinear filtering with wrapping or clamping);
// null where the scalar sampler has to.
const SamplerView::Level* VectorLevel(const DrawState& s, int stage) {
    // Returns null for no texture, no levels, point or none filtering, or any address mode other
    // than wrap or clamp. In all these cases callers fall back to the scalar InlineSampler path.
    if (!s.programHasTexture[stage])
        return nullptr;
    const SamplerView& sv = s.programSamplers[stage];
    if (sv.levelCount == 0)
        return nullptr;
    const int filter = sv.needsLod ? sv.magFilter : sv.minFilter;
    if (filter == D3DTEXF_POINT || filter == D3DTEXF_NONE)
        return nullptr;
    const auto known = [](int mode) { return mode == D3DTADDRESS_WRAP || mode == D3DTADDRESS_CLAMP; };
    return known(sv.addressU) && known(sv.addressV) ? &sv.levels[0] : nullptr;
}

// Four bilinear samples, one per lane of (u, v), each the texel SampleLinear gives.
[[gnu::always_inline]] inline __m128i SampleLinear4(const SamplerView::Level& L, bool clampU, bool clampV, __m128 u,
                                                    __m128 v) {
    // Positions are fixed point with 8 fractional bits, and subtracting 128 moves to texel
    // centres. For example, u = 0.5 on a 4-wide level gives 384: x0 = 1 with weight 128, halfway
    // between texels 1 and 2. For fu = -64 the arithmetic shift gives x0 = -1 and the mask gives
    // weight 192.
    const __m128 k256 = _mm_set1_ps(256.0f), half = _mm_set1_ps(128.0f);
    const __m128i fu = Floor4(_mm_sub_ps(_mm_mul_ps(_mm_mul_ps(u, _mm_set1_ps(L.fwidth)), k256), half));
    const __m128i fv = Floor4(_mm_sub_ps(_mm_mul_ps(_mm_mul_ps(v, _mm_set1_ps(L.fheight)), k256), half));
    const __m128i x0 = _mm_srai_epi32(fu, 8), y0 = _mm_srai_epi32(fv, 8), one = _mm_set1_epi32(1);
    const __m128i byte = _mm_set1_epi32(255);
    __m128i c00, c10, c01, c11;
    // Each corner's indices are wrapped or clamped before the gather, so reads stay inside the
    // level.
    GatherQuads(L, Address4(x0, L.width, clampU), Address4(_mm_add_epi32(x0, one), L.width, clampU),
                Address4(y0, L.height, clampV), Address4(_mm_add_epi32(y0, one), L.height, clampV), c00, c10, c01, c11);
    return Bilinear4(c00, c10, c01, c11, _mm_and_si128(fu, byte), _mm_and_si128(fv, byte));
}

// Channels (b, g, r, a) of 32-bit lanes as floats times 1/255, as the scalar sampler hands them to a program.
[[gnu::always_inline]] inline __m128 ChannelFloats(__m128i channels) {
    return _mm_mul_ps(_mm_cvtepi32_ps(channels), _mm_set1_ps(1.0f / 255.0f));
}

// ToByte on each lane (b, g, r, a), packed as PackFloat4 packs.
[[gnu::always_inline]] inline uint32_t PackBytes4(__m128 f) {
    // Lanes at or above 1 give 255 through the minimum; NaN and lanes at or below 0 are masked to 0.
    const __m128 scaled =
        _mm_add_ps(_mm_mul_ps(_mm_min_ps(f, _mm_set1_ps(1.0f)), _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f));
    // Truncating x * 255 + 0.5 rounds to nearest for positive lanes, so 0.5 gives 128.
    const __m128i bytes = _mm_and_si128(_mm_cvttps_epi32(scaled), _mm_castps_si128(_mm_cmpgt_ps(f, _mm_setzero_ps())));
    // The values already lie in 0..255, so neither saturating pack alters them. They only narrow
    // the four lanes to the low four bytes.
    const __m128i words = _mm_packs_epi32(bytes, bytes);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}
#endif

// The forms of Programs.h, each as the built-in program computes it.
struct TextureTimesColourForm {
    // Members initialise in declaration order, so s must stay above the samplers that read it.
    const DrawState& s;
    bool layers;
    InlineSampler stage0{s, 0}, stage1{s, 1}, stage2{s, 2}, stage3{s, 3};
    // The three extra texcoords are interpolated only in the layered form.
    uint32_t Reads() const {
        uint32_t slots = VaryingBit(kVaryingColor0) | TexcoordBit(0);
        if (layers)
            slots |= TexcoordBit(1) | TexcoordBit(2) | TexcoordBit(3);
        return slots;
    }
    Float4 operator()(const float* attr, int, int) const {
        const Float4 t0 = Varying(s.layout, attr, kVaryingTexcoord0);
        const Float4 texel = stage0(t0.x, t0.y), colour = Varying(s.layout, attr, kVaryingColor0);
        Float4 out{texel.x * colour.x, texel.y * colour.y, texel.z * colour.z, texel.w * colour.w};
        // The layered form multiplies only alpha by the alpha of stages 1 to 3, each at its own
        // texcoord; RGB stays texture times colour.
        if (layers) {
            const InlineSampler* stages[3] = {&stage1, &stage2, &stage3};
            for (int k = 0; k < 3; ++k) {
                const Float4 t = Varying(s.layout, attr, kVaryingTexcoord0 + 1 + k);
                out.w *= (*stages[k])(t.x, t.y).w;
            }
        }
        return out;
    }
};

struct MotionBlurForm {
    // The taps run evenly from the pixel's texcoord to that point offset by (-c0, +c1), where c0
    // and c1 are the first two pixel constants.
    static constexpr int kTaps = 8;
    const DrawState& s;
    InlineSampler stage0{s, 0};
    // The taps' offsets do not depend on the pixel.
    float du[kTaps], dv[kTaps];
    static uint32_t Reads() { return TexcoordBit(0); }
    explicit MotionBlurForm(const DrawState& state) : s(state) {
        for (int i = 0; i < kTaps; ++i) {
            // f runs from 0 to 1 in sevenths. For example, with c0 = 0.07, du[1] is 0.01 and du[7]
            // is 0.07.
            const float f = static_cast<float>(i) / (kTaps - 1);
            du[i] = s.pixelConstants[0] * f;
            dv[i] = s.pixelConstants[1] * f;
        }
#ifdef __SSE2__
        level = VectorLevel(s, 0);
        if (level) {
            clampU = s.programSamplers[0].addressU == D3DTADDRESS_CLAMP;
            clampV = s.programSamplers[0].addressV == D3DTADDRESS_CLAMP;
        }
#endif
    }
#ifdef __SSE2__
    // Set in the constructor body after the offsets. Null means the packed path falls back to the
    // scalar taps.
    const SamplerView::Level* level = nullptr;
    bool clampU = false, clampV = false;
    // Four taps a fetch; the channels of each summed in the taps' order, as the floats below sum them.
    uint32_t Packed(const float* attr) const {
        if (!level)
            return PackFloat4((*this)(attr, 0, 0));
        const Float4 t = Varying(s.layout, attr, kVaryingTexcoord0);
        const __m128 u = _mm_set1_ps(t.x), v = _mm_set1_ps(t.y);
        const __m128i zero = _mm_setzero_si128();
        __m128 sum = _mm_setzero_ps();
        // Two fetches of four taps each, offset the same way as in the scalar loop: minus du, plus
        // dv.
        for (int first = 0; first < kTaps; first += 4) {
            const __m128i texels = SampleLinear4(*level, clampU, clampV, _mm_sub_ps(u, _mm_loadu_ps(du + first)),
                                                 _mm_add_ps(v, _mm_loadu_ps(dv + first)));
            // Unpacking with zero widens the bytes twice. low holds taps 0 and 1 and high holds
            // taps 2 and 3, each channel ending as a 32-bit lane in (b, g, r, a) order.
            const __m128i low = _mm_unpacklo_epi8(texels, zero), high = _mm_unpackhi_epi8(texels, zero);
            sum = _mm_add_ps(sum, ChannelFloats(_mm_unpacklo_epi16(low, zero)));
            sum = _mm_add_ps(sum, ChannelFloats(_mm_unpackhi_epi16(low, zero)));
            sum = _mm_add_ps(sum, ChannelFloats(_mm_unpacklo_epi16(high, zero)));
            sum = _mm_add_ps(sum, ChannelFloats(_mm_unpackhi_epi16(high, zero)));
        }
        return PackBytes4(_mm_mul_ps(sum, _mm_set1_ps(1.0f / kTaps)));
    }
#endif
    Float4 operator()(const float* attr, int, int) const {
        const Float4 t = Varying(s.layout, attr, kVaryingTexcoord0);
        Float4 sum{};
        for (int i = 0; i < kTaps; ++i) {
            const Float4 c = stage0(t.x - du[i], t.y + dv[i]);
            sum = {sum.x + c.x, sum.y + c.y, sum.z + c.z, sum.w + c.w};
        }
        constexpr float scale = 1.0f / kTaps;
        return {sum.x * scale, sum.y * scale, sum.z * scale, sum.w * scale};
    }
};

// The result per channel is stage 0 times the first constant plus stage 1 times the second, both
// sampled at texcoord 0.
struct BlendTwoForm {
    const DrawState& s;
    InlineSampler stage0{s, 0}, stage1{s, 1};
    static uint32_t Reads() { return TexcoordBit(0); }
#ifdef __SSE2__
    // Both stages in one vector where they share size and addressing (the passes' screen-sized targets): the same
    // texel positions and weights, each stage's four channels in one half.
    const SamplerView::Level* level0 = nullptr;
    const SamplerView::Level* level1 = nullptr;
    int addressU = D3DTADDRESS_WRAP, addressV = D3DTADDRESS_WRAP;
    explicit BlendTwoForm(const DrawState& state) : s(state) {
        const SamplerView::Level* a = VectorLevel(s, 0);
        const SamplerView::Level* b = VectorLevel(s, 1);
        const SamplerView &sa = s.programSamplers[0], &sb = s.programSamplers[1];
        // The shared path needs identical sizes and modes, because one set of positions and
        // weights serves both levels.
        if (a && b && a->width == b->width && a->height == b->height && a->fwidth == b->fwidth &&
            a->fheight == b->fheight && sa.addressU == sb.addressU && sa.addressV == sb.addressV) {
            level0 = a;
            level1 = b;
            addressU = sa.addressU;
            addressV = sa.addressV;
        }
    }
    uint32_t Packed(const float* attr) const {
        if (!level0)
            return PackFloat4((*this)(attr, 0, 0));
        const Float4 t = Varying(s.layout, attr, kVaryingTexcoord0);
        const SamplerView::Level &a = *level0, &b = *level1;
        // The same fixed-point positions as SampleLinear4, computed once in scalar code for both
        // stages.
        const int fu = FloorToInt(t.x * a.fwidth * 256.0f - 128.0f);
        const int fv = FloorToInt(t.y * a.fheight * 256.0f - 128.0f);
        const int x0 = fu >> 8, y0 = fv >> 8;
        const int xa = Address(x0, a.width, addressU), xb = Address(x0 + 1, a.width, addressU);
        const int ya = Address(y0, a.height, addressV), yb = Address(y0 + 1, a.height, addressV);
        const uint32_t* a0 = a.texels + static_cast<size_t>(ya) * a.pitch;
        const uint32_t* a1 = a.texels + static_cast<size_t>(yb) * a.pitch;
        const uint32_t* b0 = b.texels + static_cast<size_t>(ya) * b.pitch;
        const uint32_t* b1 = b.texels + static_cast<size_t>(yb) * b.pitch;
        const __m128i zero = _mm_setzero_si128();
        // Texel pairs (stage 0, stage 1) widened to 16-bit channels.
        const auto pair = [&](uint32_t c0, uint32_t c1) {
            // Eight bytes widened to eight 16-bit channels: the low four from stage 0 and the high
            // four from stage 1.
            return _mm_unpacklo_epi8(
                _mm_setr_epi32(static_cast<int>(c0 | a.alphaOr), static_cast<int>(c1 | b.alphaOr), 0, 0), zero);
        };
        const __m128i wx = _mm_set1_epi16(static_cast<short>(fu & 255)), iwx = _mm_sub_epi16(_mm_set1_epi16(256), wx);
        const __m128i wy = _mm_set1_epi16(static_cast<short>(fv & 255)), iwy = _mm_sub_epi16(_mm_set1_epi16(256), wy);
        // Each product fits 16 bits: at most 255 * 256 = 65280 for a pair of weights summing to
        // 256.
        const __m128i top =
            _mm_add_epi16(_mm_mullo_epi16(pair(a0[xa], b0[xa]), iwx), _mm_mullo_epi16(pair(a0[xb], b0[xb]), wx));
        const __m128i bottom =
            _mm_add_epi16(_mm_mullo_epi16(pair(a1[xa], b1[xa]), iwx), _mm_mullo_epi16(pair(a1[xb], b1[xb]), wx));
        const __m128i texels = FinishBilinear(top, bottom, iwy, wy);
        // The low half holds stage 0's channels and the high half holds stage 1's, both as floats,
        // before weighting by the constants.
        const __m128 c0 = ChannelFloats(_mm_unpacklo_epi16(texels, zero));
        const __m128 c1 = ChannelFloats(_mm_unpackhi_epi16(texels, zero));
        return PackBytes4(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(s.pixelConstants[0])),
                                     _mm_mul_ps(c1, _mm_set1_ps(s.pixelConstants[1]))));
    }
#else
    // Without SSE2 only the scalar operator exists, and ShadeSpanWith packs its floats.
    explicit BlendTwoForm(const DrawState& state) : s(state) {
    }
#endif
    Float4 operator()(const float* attr, int, int) const {
        const Float4 t = Varying(s.layout, attr, kVaryingTexcoord0);
        const float f0 = s.pixelConstants[0], f1 = s.pixelConstants[1];
        const Float4 a = stage0(t.x, t.y), b = stage1(t.x, t.y);
        return {a.x * f0 + b.x * f1, a.y * f0 + b.y * f1, a.z * f0 + b.z * f1, a.w * f0 + b.w * f1};
    }
};

// Offsets texcoord 0 by a bump read from stage 1, then multiplies the texel by the vertex colour.
struct WaterForm {
    const DrawState& s;
    InlineSampler stage0{s, 0}, stage1{s, 1};
    static uint32_t Reads() { return VaryingBit(kVaryingColor0) | TexcoordBit(0) | TexcoordBit(1); }
    Float4 operator()(const float* attr, int, int) const {
        const Float4 t0 = Varying(s.layout, attr, kVaryingTexcoord0);
        const Float4 t1 = Varying(s.layout, attr, kVaryingTexcoord0 + 1);
        const float scale = s.pixelConstants[0];
        const Float4 bump = stage1(t1.x, t1.y);
        // Bump red and green are mapped from 0..1 to -1..1 and then scaled. For example, 0.75 with
        // scale 0.02 shifts u by 0.01.
        const float du = (bump.x - 0.5f) * 2.0f * scale, dv = (bump.y - 0.5f) * 2.0f * scale;
        const Float4 texel = stage0(t0.x + du, t0.y + dv), colour = Varying(s.layout, attr, kVaryingColor0);
        return {texel.x * colour.x, texel.y * colour.y, texel.z * colour.z, texel.w * colour.w};
    }
};

// Walks every span from top to bottom and runs the fast one-pixel loop for that filter and blend
// on each row. ForEachSpan's result is passed through.
template <bool Linear, FastBlend Blend> struct ScalarLoop {
    static uint64_t Run(const FastSpanContext& c, const Triangle& t, const float* p, int top, int bottom,
                        const int* spans) {
        return ForEachSpan(top, bottom, spans,
                           [&](int py, int xl, int xr) { FastSpan<Linear, Blend>(c, t, p, py, xl, xr); });
    }
};

} // namespace

namespace raster {

// Shades pixels xl to xr of row py for triangle t. Known forms are used only when fastSpans is on;
// everything else goes through RunProgram.
void ShadeSpan(const DrawState& s, const SetupResult& r, const Triangle& t, int py, int xl, int xr) {
    // A program of a known form runs inline, without a call per pixel or per sample.
    if (s.pixelProgram && s.fastSpans) {
        switch (s.pixelProgram->Form()) {
        case PixelProgramForm::TextureTimesColour:
        case PixelProgramForm::TextureTimesColourLayers:
            ShadeSpanWith(
                s, r, t, py, xl, xr,
                TextureTimesColourForm{s, s.pixelProgram->Form() == PixelProgramForm::TextureTimesColourLayers});
            return;
        case PixelProgramForm::MotionBlur:
            ShadeSpanWith(s, r, t, py, xl, xr, MotionBlurForm(s));
            return;
        case PixelProgramForm::BlendTwo:
            ShadeSpanWith(s, r, t, py, xl, xr, BlendTwoForm(s));
            return;
        case PixelProgramForm::Water:
            ShadeSpanWith(s, r, t, py, xl, xr, WaterForm{s});
            return;
        default:
            break;
        }
    }
    // Also reached with no pixel program at all. In that case RunProgram is only constructed, and
    // the stage path shades the pixels.
    ShadeSpanWith(s, r, t, py, xl, xr, RunProgram{s, ProgramSampler(s)});
}

FastSpanFunction ScalarFastSpan(bool linear, FastBlend blend) {
    // Picks the ScalarLoop instance for this runtime pair of filter and blend, so the choice is
    // made once per draw rather than per pixel.
    return SelectSpan<ScalarLoop>(linear, blend);
}

} // namespace raster

} // namespace plat::d3d9
