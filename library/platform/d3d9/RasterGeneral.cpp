// The general pixel stage, every state for every pixel: texture stages or a pixel program, alpha test, depth
// test and blending; and the fast path's one-pixel loops.
#include "platform/d3d9/PixelMath.h"
#include "platform/d3d9/Raster.h"
#include "platform/d3d9/RasterSpan.h"

#include <algorithm>
#include <cmath>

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

using namespace raster;

namespace {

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

void ShadeSpanWith(const DrawState& s, const SetupResult& r, const Triangle& t, int py, int xl, int xr,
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

template <bool Linear, FastBlend Blend> struct ScalarLoop {
    static uint64_t Run(const FastSpanContext& c, const Triangle& t, const float* p, int top, int bottom,
                        const int* spans) {
        return ForEachSpan(top, bottom, spans,
                           [&](int py, int xl, int xr) { FastSpan<Linear, Blend>(c, t, p, py, xl, xr); });
    }
};

} // namespace

namespace raster {

void ShadeSpan(const DrawState& s, const SetupResult& r, const Triangle& t, int py, int xl, int xr) {
    ShadeSpanWith(s, r, t, py, xl, xr, ProgramSampler(s));
}

FastSpanFunction ScalarFastSpan(bool linear, FastBlend blend) {
    return SelectSpan<ScalarLoop>(linear, blend);
}

} // namespace raster

} // namespace plat::d3d9
