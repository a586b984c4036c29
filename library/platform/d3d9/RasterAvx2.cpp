// The fast path for processors with AVX2: eight pixels at a time for the plainest states, and the four-pixel loop
// in the AVX2 encoding. CMake compiles this file alone with -mavx2; RasterSetup.cpp calls it only on processors
// that have AVX2.
#include "platform/d3d9/RasterSse2.h"

#include <immintrin.h>

namespace plat::d3d9::raster {

namespace {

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

// --- Eight pixels at a time (AVX2) for the plainest states: the texel is the colour, no depth and no alpha test.
// The same operations as the four-pixel loop on twice the lanes, so the same bits. ---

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

// NearLinear4 on eight pixels: the same sums, with N picked by one blend on the sign of d, N - M as one
// multiply-add of the interleaved bytes, and |d| spread to the channels by one shuffle per half.
[[gnu::always_inline]] inline __m256i NearLinear8(const NearRow& r, int px, __m256i alphaOr) {
    const __m256i zero = _mm256_setzero_si256();
    const int k = px + r.columnOffset;
    auto load = [](const void* at) { return _mm256_loadu_si256(static_cast<const __m256i*>(at)); };
    // Bytes (x, y) of a 16-bit lane to x - y.
    const __m256i minus = _mm256_set1_epi16(static_cast<short>(0xFF01));
    if (r.middleOnly) {
        // upper + ((lower - upper) * wy + 128) >> 8, the same integer as the sums give: a rounding multiply by
        // wy << 7, which fits a signed 16-bit lane.
        const __m256i upper = load(r.a + k + 1), lower = load(r.b + k + 1);
        const __m256i w = _mm256_set1_epi16(static_cast<short>(r.wy << 7));
        auto half = [&](__m256i pair, __m256i top) {
            return _mm256_add_epi16(_mm256_mulhrs_epi16(_mm256_maddubs_epi16(pair, minus), w), top);
        };
        return _mm256_or_si256(
            _mm256_packus_epi16(half(_mm256_unpacklo_epi8(lower, upper), _mm256_unpacklo_epi8(upper, zero)),
                                half(_mm256_unpackhi_epi8(lower, upper), _mm256_unpackhi_epi8(upper, zero))),
            alphaOr);
    }
    const __m256i d = load(r.delta + (px - r.deltaFirst));
    // |d| of pixels 0-1 and 4-5 (low) or 2-3 and 6-7 (high), four times each, as the unpacks order the channels.
    const __m256i a = _mm256_abs_epi32(d);
    const __m256i aLow = _mm256_shuffle_epi8(a, _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1,
                                                                 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5));
    const __m256i aHigh =
        _mm256_shuffle_epi8(a, _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9, 8, 9, 8,
                                                9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13));
    auto row = [&](const uint32_t* t, __m256i base, __m256i flip, __m256i& low, __m256i& high) {
        const __m256i m = load(t + k + 1);
        const __m256i n = _mm256_castps_si256(_mm256_blendv_ps(
            _mm256_castsi256_ps(load(t + k + 2)), _mm256_castsi256_ps(load(t + k)), _mm256_castsi256_ps(d)));
        const __m256i mb = _mm256_xor_si256(m, flip);
        low = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(n, m), minus), aLow),
                               _mm256_unpacklo_epi8(base, mb));
        high = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(n, m), minus), aHigh),
                                _mm256_unpackhi_epi8(base, mb));
    };
    __m256i aLowSum, aHighSum;
    const __m256i c80 = _mm256_set1_epi8(static_cast<char>(0x80));
    if (r.wy == 0) {
        row(r.a, c80, zero, aLowSum, aHighSum);
        return _mm256_or_si256(_mm256_packus_epi16(_mm256_srli_epi16(aLowSum, 8), _mm256_srli_epi16(aHighSum, 8)),
                               alphaOr);
    }
    __m256i bLowSum, bHighSum;
    row(r.a, zero, c80, aLowSum, aHighSum);
    row(r.b, zero, c80, bLowSum, bHighSum);
    const __m256i weights = _mm256_set1_epi32(static_cast<int>((r.wy << 16) | (256 - r.wy)));
    const __m256i bias = _mm256_set1_epi32(32768 * 256 + 32768);
    auto finish = [&](__m256i top, __m256i bottom) {
        const __m256i lo = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(top, bottom), weights), bias);
        const __m256i hi = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(top, bottom), weights), bias);
        return _mm256_packs_epi32(_mm256_srli_epi32(lo, 16), _mm256_srli_epi32(hi, 16));
    };
    return _mm256_or_si256(_mm256_packus_epi16(finish(aLowSum, bLowSum), finish(aHighSum, bHighSum)), alphaOr);
}

// Where the eight-pixel loop takes its texels from, fixed for a span so that no group tests it.
enum class WideSource { Copy, Near, Table, Any };

template <bool Linear, FastBlend Blend, WideSource Source> int WideSpanRun(const WideSpan& w, int px, int xr) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 x0 = _mm256_set1_ps(w.x0), uA = _mm256_set1_ps(w.uA), rowU = _mm256_set1_ps(w.rowU);
    const __m256 fw = _mm256_set1_ps(w.fwidth), f256 = _mm256_set1_ps(256.0f), f128 = _mm256_set1_ps(128.0f);
    const __m256 low = _mm256_set1_ps(-1.0e9f), high = _mm256_set1_ps(1.0e9f);
    const __m256i alphaOr = _mm256_set1_epi32(static_cast<int>(w.alphaOr));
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
        constexpr bool kTable = Source == WideSource::Table, kAny = Source == WideSource::Any;
        if (Source == WideSource::Copy || (kAny && w.copyRow)) {
            texel = _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(w.copyRow + px)), alphaOr);
        } else if (Linear && (Source == WideSource::Near || (kAny && w.near))) {
            texel = NearLinear8(*w.near, px, alphaOr);
        } else {
            const __m256 fx = _mm256_sub_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(px), lane)), x0);
            const __m256 u = _mm256_add_ps(_mm256_mul_ps(uA, fx), rowU);
            if constexpr (Linear) {
                const __m256i fu =
                    kTable || (kAny && w.positions)
                        ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w.positions + (px - w.positionsFirst)))
                        : floor8(_mm256_sub_ps(_mm256_mul_ps(_mm256_mul_ps(u, fw), f256), f128));
                const __m256i wx = _mm256_and_si256(fu, _mm256_set1_epi32(255));
                const __m256i weights =
                    kTable || (kAny && w.weights)
                        ? wx
                        : _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(256), wx), _mm256_slli_epi32(wx, 16));
                alignas(32) int32_t is[8];
                _mm256_store_si256(reinterpret_cast<__m256i*>(is),
                                   _mm256_sub_epi32(_mm256_srai_epi32(fu, 8), _mm256_set1_epi32(w.pairFirst)));
                // Pixels i and i + 1 in the two halves: a pair of columns and its weights each.
                auto two = [&](int i) {
                    const __m256i p = _mm256_shuffle_epi8(
                        _mm256_inserti128_si256(_mm256_castsi128_si256(columns(is[i])), columns(is[i + 1]), 1),
                        interleave);
                    const __m256i wv = kTable || (kAny && w.weights)
                                           ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                                 w.weights + 4 * static_cast<ptrdiff_t>(px + i - w.positionsFirst)))
                                           : _mm256_permutevar8x32_epi32(
                                                 weights, _mm256_setr_epi32(i, i, i, i, i + 1, i + 1, i + 1, i + 1));
                    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(p, wv), bias), 16);
                };
                const __m256i s01 = two(0), s23 = two(2), s45 = two(4), s67 = two(6);
                // Halves hold pixels 0 2 4 6 and 1 3 5 7 after packing; the permutation puts them in order.
                texel = _mm256_permutevar8x32_epi32(
                    _mm256_packus_epi16(_mm256_packs_epi32(s01, s23), _mm256_packs_epi32(s45, s67)), order);
            } else {
                // Plain loads: the gather instruction is slow on some processors.
                alignas(32) int32_t xs[8];
                const uint32_t* row = w.pointRow;
                const int32_t* columns = xs;
                if (kTable || (kAny && w.positions))
                    columns = w.positions + (px - w.positionsFirst);
                else
                    _mm256_store_si256(reinterpret_cast<__m256i*>(xs), floor8(_mm256_mul_ps(u, fw)));
                auto at = [&](int i) { return static_cast<int>(row[columns[i]]); };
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
        // Always blended, though the sums leave the target as it is under alpha 0 and replace it under 255: on
        // sprites with soft edges, a branch on whole groups of those is mispredicted at every change and costs
        // more than the arithmetic.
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

template <bool Linear, FastBlend Blend> int WideSpanLoop(const WideSpan& w, int px, int xr) {
    if (w.copyRow)
        return WideSpanRun<Linear, Blend, WideSource::Copy>(w, px, xr);
    if (Linear && w.near)
        return WideSpanRun<Linear, Blend, WideSource::Near>(w, px, xr);
    if (w.positions && (!Linear || w.weights))
        return WideSpanRun<Linear, Blend, WideSource::Table>(w, px, xr);
    return WideSpanRun<Linear, Blend, WideSource::Any>(w, px, xr);
}

// The eight-pixel loop and the column passes, as FastSpan4Body and ColumnPairs take them.
struct Avx2Passes {
    static constexpr bool kEnabled = true;
    static int BlendColumns(const uint32_t* a, const uint32_t* b, uint32_t alphaOrBits, uint32_t wy, uint64_t* v, int k,
                            int inside) {
        return BlendColumnsWide(a, b, alphaOrBits, wy, v, k, inside);
    }
    static int InterleavePairs(const uint64_t* v, void* out, int count) { return InterleavePairsWide(v, out, count); }
    template <bool Linear, FastBlend Blend> static int SpanLoop(const WideSpan& w, int px, int xr) {
        return WideSpanLoop<Linear, Blend>(w, px, xr);
    }
};

// The four-pixel loop in the AVX2 encoding (three-operand forms, no register copies), with the eight-pixel loop;
// no fused multiply-add is enabled, so every float operation rounds as in the other loops.
template <bool Linear, FastBlend Blend> struct Avx2Loop {
    static uint64_t Run(const FastSpanContext& c, const Triangle& t, const float* p, int top, int bottom,
                        const int* spans) {
        return FastRows4<Linear, Blend, Avx2Passes>(c, t, p, top, bottom, spans);
    }
};

} // namespace

FastSpanFunction Avx2FastSpan(bool linear, FastBlend blend) {
    return SelectSpan<Avx2Loop>(linear, blend);
}

} // namespace plat::d3d9::raster
