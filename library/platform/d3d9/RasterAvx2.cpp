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
    // One byte multiply-add per channel: (256 - wy) * (a - 128) + wy * (b - 128) is the blended value less 32768,
    // as kept. Weights must be bytes, so wy 0 takes 255 and 1 on the upper row twice: the same 256 * a.
    if (wy == 0) {
        b = a;
        wy = 1;
    }
    const __m256i alphaOr = _mm256_set1_epi32(static_cast<int>(alphaOrBits));
    const __m256i top = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i weights = _mm256_set1_epi16(static_cast<short>((wy << 8) | (256 - wy)));
    for (; k + 7 <= inside; k += 8, v += 8) {
        const __m256i ta = _mm256_xor_si256(
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + k)), alphaOr), top);
        const __m256i tb = _mm256_xor_si256(
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + k)), alphaOr), top);
        const __m256i lo = _mm256_maddubs_epi16(weights, _mm256_unpacklo_epi8(ta, tb));
        const __m256i hi = _mm256_maddubs_epi16(weights, _mm256_unpackhi_epi8(ta, tb));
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
// The sum as one byte multiply-add: (s - 128) * a + (d - 128) * (255 - a) lies within a signed 16-bit lane, and
// adding 128 * 255 + 128 = 32768 gives s * a + d * (255 - a) + 128.
inline __m256i BlendAlpha8(__m256i src, __m256i dst) {
    const __m256i a =
        _mm256_shuffle_epi8(src, _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7,
                                                  7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15));
    const __m256i ones = _mm256_set1_epi8(-1), top = _mm256_set1_epi8(static_cast<char>(0x80));
    const __m256i ia = _mm256_xor_si256(a, ones);
    const __m256i s = _mm256_xor_si256(src, top), d = _mm256_xor_si256(dst, top);
    auto half8 = [&](__m256i weights, __m256i pixels) {
        const __m256i t = _mm256_xor_si256(_mm256_maddubs_epi16(weights, pixels), _mm256_set1_epi16(-32768));
        return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
    };
    return _mm256_packus_epi16(half8(_mm256_unpacklo_epi8(a, ia), _mm256_unpacklo_epi8(s, d)),
                               half8(_mm256_unpackhi_epi8(a, ia), _mm256_unpackhi_epi8(s, d)));
}

// Modulate4 on eight pixels: round(a * b / 255) per channel, as (a * b + 128) * 257 >> 16.
inline __m256i Modulate8(__m256i a, __m256i b) {
    const __m256i zero = _mm256_setzero_si256();
    auto half = [](__m256i x, __m256i y) {
        return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128)),
                                  _mm256_set1_epi16(257));
    };
    return _mm256_packus_epi16(half(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero)),
                               half(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero)));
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
enum class WideSource { Copy, Near, Table, Columns, Any };

template <bool Linear, FastBlend Blend, WideSource Source> int WideSpanRun(const WideSpan& span, int px, int xr) {
    // Copies of their own: the target's stores cannot change them, so they stay in registers.
    const WideSpan w = span;
    const NearRow near = Linear && w.near ? *w.near : NearRow{};
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 x0 = _mm256_set1_ps(w.x0), uA = _mm256_set1_ps(w.uA), rowU = _mm256_set1_ps(w.rowU);
    const __m256 fw = _mm256_set1_ps(w.fwidth), f256 = _mm256_set1_ps(256.0f), f128 = _mm256_set1_ps(128.0f);
    const __m256 low = _mm256_set1_ps(-1.0e9f), high = _mm256_set1_ps(1.0e9f);
    const __m256i alphaOr = _mm256_set1_epi32(static_cast<int>(w.alphaOr));
    const __m256i bias = _mm256_set1_epi32(32768 * 256 + 32768);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const bool tinted = w.tint != 0xFFFFFFFFu;
    const __m256i tint = _mm256_set1_epi32(static_cast<int>(w.tint));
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
            texel = NearLinear8(near, px, alphaOr);
        } else if (Linear && Source == WideSource::Columns) {
            // Each pixel's pair of blended columns and its weights straight from the triangle's tables.
            const int32_t* column = w.columns + (px - w.positionsFirst);
            const int32_t* weight = w.weights + 4 * static_cast<ptrdiff_t>(px - w.positionsFirst);
            auto two = [&](int i) {
                const __m256i p = _mm256_shuffle_epi8(
                    _mm256_inserti128_si256(_mm256_castsi128_si256(columns(column[i])), columns(column[i + 1]), 1),
                    interleave);
                const __m256i wv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weight + 4 * i));
                return _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(p, wv), bias), 16);
            };
            const __m256i s01 = two(0), s23 = two(2), s45 = two(4), s67 = two(6);
            texel = _mm256_permutevar8x32_epi32(
                _mm256_packus_epi16(_mm256_packs_epi32(s01, s23), _mm256_packs_epi32(s45, s67)), order);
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
        if (tinted)
            texel = Modulate8(texel, tint);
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

// --- A triangle whose texture lies square to the screen: u changes only along x and v only along y, as on the
// usual sprite. Which texel column each pixel takes, with what weight, and whether a row is a plain copy, is then
// the same on every row, so it is found once for the triangle's rows in a band; a row only picks its texel rows
// and runs the eight-pixel loop. Short rows and the pixels at the texture's edges take the one-pixel arithmetic
// on the same positions. ---

struct Avx2Passes;

template <bool Linear, FastBlend Blend> class AlignedRows {
public:
    AlignedRows(const FastSpanContext& c, const Triangle& t, const float* p, RowsShared<Linear>& shared)
        : c_(c), t_(t), shared_(shared), pu_(c.level ? p + 6 + 3 * c.plan.texcoordOffset : nullptr) {}

    // Whether the triangle suits; when not, the caller takes its rows.
    bool Plan() {
        if constexpr (Blend != FastBlend::None && Blend != FastBlend::Alpha)
            return false;
        const SamplerView::Level* L = c_.level;
        const DrawState& s = c_.s;
        if (!L || s.depth || s.alphaTest || c_.tintTable ||
            !TintOf(c_.colour, c_.alpha, c_.colourConstant, c_.alphaConstant, tint_))
            return false;
        if (pu_[1] != 0.0f || pu_[3] != 0.0f)
            return false;
        // A small texture stays in the first-level cache: its rows need no asking ahead.
        prefetch_ = static_cast<int64_t>(L->pitch) * L->height * 4 >= 16 * 1024;
        // Tables for every row of the triangle, made in its first band and found again in the others.
        const int first = t_.left, last = t_.right;
        if (first > last)
            return false;
        // 0 * fy + u is u: the same on every row.
        rowU_ = pu_[1] * (static_cast<float>(t_.top) - t_.y0) + pu_[2];
        // Finite terms keep every position ordered like x (each rounding step is monotonic), so the columns of a
        // run of pixels lie between those of its ends.
        if (!Finite(pu_[0]) || !Finite(rowU_))
            return false;
        const float uA = pu_[0], x0 = t_.x0, fw = L->fwidth;
        if constexpr (Linear) {
            NearColumns& near = shared_.near.Get(shared_.scratch.nearTables, uA, rowU_, x0, fw);
            if (near.Find(uA, rowU_, x0, fw, first, last, middleOffset_, allZero_)) {
                kind_ = Kind::Near;
                delta_ = near.Delta();
                deltaFirst_ = near.First();
                return true;
            }
            PositionTable<true>& table = shared_.positions.Get(shared_.scratch.positionTables, uA, rowU_, x0, fw);
            positions_ = table.Find(uA, rowU_, x0, fw, first, last, positionsFirst_, 0);
            weights_ = table.Weights();
            // Far minified rows would blend more columns than they have pixels.
            const int a = positions_[first - positionsFirst_] >> 8, b = positions_[last - positionsFirst_] >> 8;
            if (static_cast<int64_t>(Max(a, b)) - Min(a, b) > 4 * static_cast<int64_t>(last - first + 1) + 64)
                return false;
            // Each pixel's column counted from the first the rows reach, as the blended columns are kept.
            columnOrigin_ = Min(a, b);
            Scratch<int32_t>& columns = shared_.scratch.columns;
            columns.resize(static_cast<size_t>(last - positionsFirst_) + 1);
            int32_t* out = columns.data();
            const __m256i origin = _mm256_set1_epi32(columnOrigin_);
            int i = first - positionsFirst_;
            for (; i + 7 <= last - positionsFirst_; i += 8)
                _mm256_storeu_si256(
                    reinterpret_cast<__m256i*>(out + i),
                    _mm256_sub_epi32(
                        _mm256_srai_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(positions_ + i)), 8),
                        origin));
            for (; i <= last - positionsFirst_; ++i)
                out[i] = (positions_[i] >> 8) - columnOrigin_;
            columns_ = out;
            kind_ = Kind::Pairs;
            return true;
        } else {
            if (FindCopyColumns(*L, uA, rowU_, 0.0f, x0, first, last, copyOffset_)) {
                kind_ = Kind::Copy;
                return true;
            }
            PositionTable<false>& table = shared_.positions.Get(shared_.scratch.positionTables, uA, rowU_, x0, fw);
            // Every row lies within the triangle's columns: no margin for other spans.
            positions_ = table.Find(uA, rowU_, x0, fw, first, last, positionsFirst_, 0);
            const int a = positions_[first - positionsFirst_], b = positions_[last - positionsFirst_];
            if (Min(a, b) < 0 || Max(a, b) >= L->width)
                return false;
            kind_ = Kind::Table;
            return true;
        }
    }

    // Pixels xl..xr of row py, inside the columns the plan was made for.
    void Row(int py, int xl, int xr) {
        const SamplerView::Level& L = *c_.level;
        const float fy = static_cast<float>(py) - t_.y0;
        const float rowV = pu_[4] * fy + pu_[5]; // 0 * fx + v is v
        // The texels of the row two below, asked of the cache ahead: the rows of a triangle read the texture's rows
        // in turn but each only in part, which the processor's own prefetching does not follow.
        if (prefetch_) {
            int first = 0, last = 0;
            if (kind_ == Kind::Copy) {
                first = xl + copyOffset_;
                last = xr + copyOffset_;
            } else if (kind_ == Kind::Near) {
                first = xl + middleOffset_ - 1;
                last = xr + middleOffset_ + 1;
            } else {
                const int32_t* at = kind_ == Kind::Pairs ? columns_ : positions_;
                const int origin = kind_ == Kind::Pairs ? columnOrigin_ : 0;
                const int a = at[xl - positionsFirst_], b = at[xr - positionsFirst_];
                first = origin + Min(a, b);
                last = origin + Max(a, b) + (kind_ == Kind::Pairs ? 1 : 0);
            }
            first = Max(first, 0);
            last = Min(last, L.width - 1);
            const float ahead = pu_[4] * (fy + 2.0f) + pu_[5];
            // Bilinear filtering's lower row: its upper one is mostly the row before's lower one.
            const uint32_t* row;
            if constexpr (Linear)
                row = LinearRowsAt(L, ahead, c_.plan.addressV).b;
            else
                row = PointRow(L, ahead, c_.plan.addressV);
            if (first <= last) {
                for (int column = first; column <= last; column += 16)
                    _mm_prefetch(reinterpret_cast<const char*>(row + column), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(row + last), _MM_HINT_T0);
            }
        }
        uint32_t* dst = c_.s.target + static_cast<size_t>(py) * c_.s.targetPitch;
        // The eight-pixel loop's span, made only for rows long enough to take it.
        auto wide = [&] {
            return WideSpan{dst,     t_.x0,      pu_[0],   rowU_,           L.fwidth, L.alphaOr, nullptr, nullptr,
                            nullptr, positions_, weights_, positionsFirst_, nullptr,  0,         nullptr, tint_};
        };
        if constexpr (Linear) {
            const LinearRows rows = LinearRowsAt(L, rowV, c_.plan.addressV);
            if (kind_ == Kind::Near) {
                const NearInside inside = NearInsideOf(L.width, middleOffset_, allZero_, rows.wy, xl, xr);
                const bool copy = inside.copy;
                const int nl = inside.first, nr = inside.last;
                if (nr - nl < 7) {
                    Pixels(dst, rows, xl, xr);
                    return;
                }
                if (nl > xl)
                    Pixels(dst, rows, xl, nl - 1);
                if (nr < xr)
                    Pixels(dst, rows, nr + 1, xr);
                WideSpan w = wide();
                if (copy) {
                    w.copyRow = rows.a + middleOffset_;
                    WideSpanRun<Linear, Blend, WideSource::Copy>(w, nl, nr);
                    return;
                }
                const NearRow near{
                    rows.a, rows.wy != 0 ? rows.b : rows.a, middleOffset_ - 1, delta_, deltaFirst_, rows.wy, allZero_};
                w.near = &near;
                WideSpanRun<Linear, Blend, WideSource::Near>(w, nl, nr);
                return;
            }
            if (xr - xl < 7) {
                Pixels(dst, rows, xl, xr);
                return;
            }
            const int a = columns_[xl - positionsFirst_], b = columns_[xr - positionsFirst_];
            ColumnPairs& pairs = shared_.scratch.columnPairs;
            pairs.Build<Avx2Passes>(L, c_.plan.addressU, rows, columnOrigin_ + Min(a, b), columnOrigin_ + Max(a, b),
                                    false, columnOrigin_);
            WideSpan w = wide();
            w.blended = pairs.Blended();
            w.columns = columns_;
            WideSpanRun<Linear, Blend, WideSource::Columns>(w, xl, xr);
        } else {
            const uint32_t* row = PointRow(L, rowV, c_.plan.addressV);
            if (kind_ == Kind::Copy && xr - xl >= 7) {
                WideSpan w = wide();
                w.copyRow = row + copyOffset_;
                WideSpanRun<Linear, Blend, WideSource::Copy>(w, xl, xr);
                return;
            }
            PointPixels(dst, row, xl, xr);
        }
    }

private:
    enum class Kind { Copy, Table, Near, Pairs };

    // The texel, tinted, as the target takes it: the four-pixel blend on one lane, the one-pixel loop's sums.
    void Put(uint32_t* to, uint32_t texel) const {
        if (tint_ != 0xFFFFFFFFu)
            texel = Modulate(texel, tint_);
        if constexpr (Blend == FastBlend::None)
            *to = texel;
        else
            *to = static_cast<uint32_t>(_mm_cvtsi128_si32(
                BlendAlpha4(_mm_cvtsi32_si128(static_cast<int>(texel)), _mm_cvtsi32_si128(static_cast<int>(*to)))));
    }

    // Point-sampled pixels xl..xr of a row in groups of eight with the eight-pixel loop's arithmetic, the last group
    // masked: only the row's own positions and target pixels are read and written (lanes past it read column 0).
    // Sprites of a few pixels have rows too short for the loop's set-up to pay.
    void PointPixels(uint32_t* dst, const uint32_t* row, int xl, int xr) const {
        const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i alphaOr = _mm256_set1_epi32(static_cast<int>(c_.level->alphaOr));
        const __m256i tint = _mm256_set1_epi32(static_cast<int>(tint_));
        const bool tinted = tint_ != 0xFFFFFFFFu;
        auto texels = [&](int px, __m256i mask) __attribute__((always_inline)) {
            const __m256i columns =
                kind_ == Kind::Copy
                    ? _mm256_and_si256(_mm256_add_epi32(_mm256_set1_epi32(px + copyOffset_), lane), mask)
                    : _mm256_maskload_epi32(positions_ + (px - positionsFirst_), mask);
            alignas(32) int32_t xs[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(xs), columns);
            auto at = [&](int i) { return static_cast<int>(row[xs[i]]); };
            __m256i texel =
                _mm256_or_si256(_mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)), alphaOr);
            if (tinted)
                texel = Modulate8(texel, tint);
            return texel;
        };
        int px = xl;
        for (; px + 7 <= xr; px += 8) {
            const __m256i texel = texels(px, _mm256_set1_epi32(-1));
            auto* to = reinterpret_cast<__m256i*>(dst + px);
            if constexpr (Blend == FastBlend::None)
                _mm256_storeu_si256(to, texel);
            else
                _mm256_storeu_si256(to, BlendAlpha8(texel, _mm256_loadu_si256(to)));
        }
        if (px > xr)
            return;
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(xr - px + 1), lane);
        const __m256i texel = texels(px, mask);
        int* to = reinterpret_cast<int*>(dst + px);
        if constexpr (Blend == FastBlend::None)
            _mm256_maskstore_epi32(to, mask, texel);
        else
            _mm256_maskstore_epi32(to, mask, BlendAlpha8(texel, _mm256_maskload_epi32(to, mask)));
    }

    // Bilinear on one pixel's four texels, a channel per 32-bit lane: the one-pixel loop's sums.
    static uint32_t Bilinear1(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint32_t fx, uint32_t fy) {
        auto term = [](uint32_t texel, uint32_t weight) {
            return _mm_mullo_epi32(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(texel))),
                                   _mm_set1_epi32(static_cast<int>(weight)));
        };
        const __m128i sum = _mm_add_epi32(_mm_add_epi32(term(c00, (256 - fx) * (256 - fy)), term(c10, fx * (256 - fy))),
                                          _mm_add_epi32(term(c01, (256 - fx) * fy), term(c11, fx * fy)));
        const __m128i channels = _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(32768)), 16);
        const __m128i words = _mm_packus_epi32(channels, channels);
        return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    }

    // Bilinear pixels one at a time from their positions, columns addressed.
    void Pixels(uint32_t* dst, const LinearRows& rows, int xl, int xr) const {
        const SamplerView::Level& L = *c_.level;
        for (int px = xl; px <= xr; ++px) {
            const int fu = kind_ == Kind::Near ? (px + middleOffset_) * 256 + delta_[px - deltaFirst_]
                                               : positions_[px - positionsFirst_];
            const int xa = FastAddress(fu >> 8, L.width, c_.plan.addressU);
            const int xb = FastAddress((fu >> 8) + 1, L.width, c_.plan.addressU);
            Put(dst + px, Bilinear1(rows.a[xa] | L.alphaOr, rows.a[xb] | L.alphaOr, rows.b[xa] | L.alphaOr,
                                    rows.b[xb] | L.alphaOr, static_cast<uint32_t>(fu & 255), rows.wy));
        }
    }

    const FastSpanContext& c_;
    const Triangle& t_;
    RowsShared<Linear>& shared_;
    const float* pu_; // u's plane, then v's
    float rowU_ = 0;
    Kind kind_ = Kind::Copy;
    int copyOffset_ = 0;
    const int32_t* positions_ = nullptr; // see PositionTable
    const int32_t* weights_ = nullptr;
    int positionsFirst_ = 0;
    const int32_t* columns_ = nullptr; // linear: pixel px's column less columnOrigin_ at [px - positionsFirst_]
    int columnOrigin_ = 0;
    const int32_t* delta_ = nullptr; // see NearColumns
    int deltaFirst_ = 0, middleOffset_ = 0;
    bool allZero_ = false;
    uint32_t tint_ = 0xFFFFFFFFu; // see TintOf
    bool prefetch_ = true;
};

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
    template <bool Linear, FastBlend Blend> using Rows = AlignedRows<Linear, Blend>;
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
