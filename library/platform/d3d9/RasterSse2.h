// The four-pixel loop in SSE2 intrinsics, with its texel fetches and blends. RasterSse2.cpp compiles it as it is,
// RasterAvx2.cpp again in the AVX2 encoding with the eight-pixel loop plugged in; so everything here has internal
// linkage, and no copy built for AVX2 can stand in for the SSE2 one.
#pragma once

#include "platform/d3d9/PixelMath.h"
#include "platform/d3d9/Raster.h"
#include "platform/d3d9/RasterSpan.h"

#include <cstring>
#include <emmintrin.h>
#ifdef __SSE4_1__
#include <smmintrin.h>
#endif
#ifdef __SSSE3__
#include <tmmintrin.h>
#endif

namespace plat::d3d9::raster {

namespace {

// A buffer that only grows, new elements zero, old ones kept: std::vector's resize without std::vector, whose code
// would be shared with the AVX2 file's copy.
template <class T> class Scratch {
public:
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() { delete[] data_; }

    size_t size() const { return size_; }
    void resize(size_t n) {
        if (n <= size_)
            return;
        T* grown = new T[n]();
        if (size_ > 0)
            std::memcpy(static_cast<void*>(grown), data_, size_ * sizeof(T));
        delete[] data_;
        data_ = grown;
        size_ = n;
    }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }

private:
    T* data_ = nullptr;
    size_t size_ = 0;
};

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

// Four pixels' bytes through their tables (see FastSpanContext::tintTable).
inline __m128i ThroughTintTable4(const uint8_t* table, __m128i c) {
    alignas(16) uint32_t pixels[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(pixels), c);
    for (uint32_t& pixel : pixels)
        pixel = ThroughTintTable(table, pixel);
    return _mm_load_si128(reinterpret_cast<const __m128i*>(pixels));
}

// s * a + d * (255 - a), divided by 255 and rounded, per channel; the alpha channel as well.
inline __m128i BlendAlpha4(__m128i src, __m128i dst) {
#ifdef __SSSE3__
    // As one byte multiply-add where the encoding has it: (s - 128) * a + (d - 128) * (255 - a) lies within a
    // signed 16-bit lane, and adding 128 * 255 + 128 = 32768 gives the sum plus 128.
    const __m128i a = _mm_shuffle_epi8(src, _mm_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15));
    const __m128i top = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i ia = _mm_xor_si128(a, _mm_set1_epi8(-1));
    const __m128i s = _mm_xor_si128(src, top), d = _mm_xor_si128(dst, top);
    auto half = [&](__m128i weights, __m128i pixels) {
        return Div255Rounded(_mm_xor_si128(_mm_maddubs_epi16(weights, pixels), _mm_set1_epi16(-32768)));
    };
    return _mm_packus_epi16(half(_mm_unpacklo_epi8(a, ia), _mm_unpacklo_epi8(s, d)),
                            half(_mm_unpackhi_epi8(a, ia), _mm_unpackhi_epi8(s, d)));
#else
    const __m128i zero = _mm_setzero_si128(), max = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    auto half4 = [&](__m128i s, __m128i d) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        __m128i t =
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(max, a))), half);
        return Div255Rounded(t);
    };
    return _mm_packus_epi16(half4(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero)),
                            half4(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero)));
#endif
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
    // V for texel columns first..last of the level's rows.
    void Build(const SamplerView::Level& L, const LinearRows& rows, int first, int last) {
        if (static_cast<int>(values_.size()) < L.width + 1)
            values_.resize(static_cast<size_t>(L.width) + 1);
        const uint32_t *a = rows.a, *b = rows.b;
        const uint32_t wy = rows.wy;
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
    Scratch<uint64_t> values_; // four 16-bit channels per texel column
};

// Bilinear filtering along a row whose v is the same for every pixel, by texel column: the positions grow (or fall)
// with x, so the columns of a span lie between those of its ends, and each column k of that range holds, wrapped
// or clamped once here, the two blended texel rows at k and k + 1 side by side per channel (less 32768, so that
// they fit signed 16-bit lanes). A pixel is then one multiply-add of its column against (256 - wx, wx):
// V[xa] * (256 - wx) + V[xb] * wx, the same integer as RowBlend's.
class ColumnPairs {
public:
    // Columns first..last (texel indices before addressing) of the level's rows blended by their weight, column k
    // at k - origin (origin at most first: a triangle's rows index one table for all of them).
    // Without pairs only the blended columns are made (for the eight-pixel loop, which pairs them as it reads).
    // Wide supplies the AVX2 passes where it has them (see FastSpan4Body).
    template <class Wide>
    void Build(const SamplerView::Level& L, int addressU, const LinearRows& rows, int first, int last, bool pairs,
               int origin) {
        const int count = last - first + 1, skip = first - origin;
        if (static_cast<int>(blended_.size()) < skip + count + 2)
            blended_.resize(static_cast<size_t>(skip + count) + 2);
        // The last pair may be written one past the range (pairs go two at a time).
        if (static_cast<int>(pairs_.size()) < skip + count + 1)
            pairs_.resize(static_cast<size_t>(skip + count) + 1);
        first_ = origin;
        const uint32_t *a = rows.a, *b = rows.b;
        const uint32_t wy = rows.wy;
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
        uint64_t* v = blended_.data() + skip;
        int k = first;
        const int end = last + 1;
        for (; k <= end && (k < 0 || k >= L.width); ++k)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(v + (k - first)), one(FastAddress(k, L.width, addressU)));
        const int inside = Min(end, L.width - 1);
        if constexpr (Wide::kEnabled) {
            if (k <= inside)
                k = Wide::BlendColumns(a, b, L.alphaOr, wy, v + (k - first), k, inside);
        }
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
        Pair* out = pairs_.data() + skip;
        int i = 0;
        if constexpr (Wide::kEnabled)
            i = Wide::InterleavePairs(v, out, count);
        for (; i < count; i += 2) {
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
    Scratch<uint64_t> blended_; // four 16-bit channels per column
    struct alignas(16) Pair {
        int16_t lanes[8];
    };
    Scratch<Pair> pairs_;
    int first_ = 0;
};

// Tables made for a triangle's row positions (NearColumns, PositionTable) depend on nothing but their key (u's
// plane along x, its value on the row, the triangle's origin and the texture's width), so each thread keeps a
// number of them, one per key hash: a triangle finds its own again in the next band, and in the next frame.
constexpr size_t kTableSlots = 512;
// The slots, made on a thread's first use: a thread that draws nothing holds a pointer, not the tables.
template <class Table> class TableSlots {
public:
    TableSlots() = default;
    TableSlots(const TableSlots&) = delete;
    TableSlots& operator=(const TableSlots&) = delete;
    ~TableSlots() { delete[] slots_; }
    Table& operator[](size_t i) {
        if (!slots_)
            slots_ = new Table[kTableSlots];
        return slots_[i];
    }

private:
    Table* slots_ = nullptr;
};

inline size_t TableSlot(float uA, float rowU, float x0, float fwidth) {
    const float key[4] = {uA, rowU, x0, fwidth};
    uint32_t k[4];
    std::memcpy(k, key, sizeof(k));
    uint32_t h = (k[0] * 0x9E3779B1u) ^ (k[1] * 0x85EBCA77u) ^ (k[2] * 0xC2B2AE3Du) ^ (k[3] * 0x27D4EB2Fu);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h & (kTableSlots - 1);
}

// Four pixels' positions along a row with the pixel loop's arithmetic, from a table's key: texel columns for point
// sampling; for linear filtering 1/256 texel, less half a texel.
struct RowPositions4 {
    explicit RowPositions4(const float key[4])
        : uA(_mm_set1_ps(key[0])), rowU(_mm_set1_ps(key[1])), x0(_mm_set1_ps(key[2])), fw(_mm_set1_ps(key[3])) {}
    template <bool Linear> __m128i At(int px) const {
        const __m128 fx =
            _mm_sub_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(px), _mm_setr_epi32(0, 1, 2, 3))), x0);
        const __m128 u = _mm_add_ps(_mm_mul_ps(uA, fx), rowU);
        if (Linear)
            return Floor4(_mm_sub_ps(_mm_mul_ps(_mm_mul_ps(u, fw), _mm_set1_ps(256.0f)), _mm_set1_ps(128.0f)));
        return Floor4(_mm_mul_ps(u, fw));
    }
    __m128 uA, rowU, x0, fw;
};

// Bilinear filtering along a row drawn near one to one (the usual sprite through the half-pixel camera, whose
// positions land on texel centres give or take the planes' rounding): pixel px takes its two texels among three
// consecutive columns, the first at px + columnOffset. With d the pixel's position less 256 times the middle
// column (d in -256..255), its weights on the three are (max(-d, 0), 256 - |d|, max(d, 0)): the two of the pixel
// loop and a zero, so the sums are the same integers, and the texels come as plain vector loads.
struct NearRow {
    const uint32_t* a; // the upper and lower texel rows
    const uint32_t* b;
    int columnOffset;
    const int32_t* delta; // d of pixel px at delta[px - deltaFirst]
    int deltaFirst;
    uint32_t wy;
    bool middleOnly; // every d zero: each pixel takes its middle column of both rows
};

// The pixels of xl..xr a near-one-to-one row takes in its wide loops: those whose texels lie inside the texture.
// With every weight zero (copy), each pixel is its middle texel, exactly as the sums give it; otherwise a pixel reads
// the columns on both sides of its middle one (column px + middleOffset) too.
struct NearInside {
    bool copy;
    int first, last;
};
inline NearInside NearInsideOf(int width, int middleOffset, bool allZero, uint32_t wy, int xl, int xr) {
    const bool copy = allZero && wy == 0;
    const int64_t lowest = copy ? 0 : 1, highest = copy ? width - 1 : width - 2;
    return {copy, static_cast<int>(Max<int64_t>(xl, lowest - middleOffset)),
            static_cast<int>(Min<int64_t>(xr, highest - middleOffset))};
}

// The offsets d of a triangle's pixels, which are the same on every row when u does not change along y: made
// for a stretch of columns around the first span asked and kept while the rows that follow stay inside it. Two
// stretches are kept, so that two triangles whose keys share a slot take turns without remaking their tables.
class NearColumns {
public:
    // Whether pixels xl..xr are near one to one; if so, the pixel's middle column is px + middleOffset, and
    // allZero tells whether every d is zero. Delta() and First() then give that stretch's offsets.
    [[gnu::always_inline]] bool Find(float uAs, float rowUs, float x0s, float fwidth, int xl, int xr, int& middleOffset,
                                     bool& allZero) {
        const float key[4] = {uAs, rowUs, x0s, fwidth};
        if (!stretches_[current_].Holds(key, xl, xr))
            Switch(key, xl, xr);
        const Stretch& s = stretches_[current_];
        if (!s.near)
            return false;
        const size_t i = static_cast<size_t>(xl - s.first), j = static_cast<size_t>(xr - s.first + 1);
        if (s.outside[j] != s.outside[i])
            return false;
        middleOffset = s.middle - s.first;
        allZero = s.nonZero[j] == s.nonZero[i];
        return true;
    }
    const int32_t* Delta() const { return stretches_[current_].delta.data(); }
    int First() const { return stretches_[current_].first; }

private:
    struct Stretch {
        bool Holds(const float k[4], int xl, int xr) const {
            return std::memcmp(k, key, sizeof(key)) == 0 && xl >= first && xr <= last;
        }
        void Make(const float k[4], int xl, int xr);

        float key[4] = {0, 0, 0, 0};
        bool near = false; // the stretch is near one to one
        int first = 0, last = -1, middle = 0;
        Scratch<int32_t> delta, outside, nonZero;
    };

    // The other stretch when it holds the span; else the stretch with the same key grows, or the one used less
    // recently is remade. Kept out of line, so the check above stays small where it is inlined.
    [[gnu::noinline]] void Switch(const float key[4], int xl, int xr) {
        const int other = current_ ^ 1;
        if (stretches_[other].Holds(key, xl, xr)) {
            current_ = other;
            return;
        }
        if (std::memcmp(key, stretches_[current_].key, sizeof(float[4])) != 0)
            current_ = other;
        stretches_[current_].Make(key, xl, xr);
    }

    Stretch stretches_[2];
    int current_ = 0;
};

inline void NearColumns::Stretch::Make(const float k[4], int xl, int xr) {
    std::memcpy(key, k, sizeof(key));
    near = false;
    constexpr int kMargin = 32;
    first = xl - kMargin;
    last = xr + kMargin;
    const int count = last - first + 1, groups = (count + 3) / 4;
    const RowPositions4 row(k);
    auto positions = [&](int px) { return row.At<true>(px); };
    const __m128i lane = _mm_setr_epi32(0, 1, 2, 3);
    const int start = _mm_cvtsi128_si32(positions(first));
    // Far positions are clamped by the floor: those never take this path.
    if (start <= -(1 << 29) || start >= (1 << 29))
        return;
    // The middle column of pixel px is middle + (px - first), the first pixel's d within -128..127.
    middle = (start + 128) >> 8;
    // Scaled rows fail at the far end already.
    const int end = _mm_cvtsi128_si32(positions(last)) - (middle + (last - first)) * 256;
    if (end < -256 || end > 255)
        return;
    if (static_cast<int>(delta.size()) < 4 * groups + 8) {
        delta.resize(4 * static_cast<size_t>(groups) + 8);
        outside.resize(4 * static_cast<size_t>(groups) + 8);
        nonZero.resize(4 * static_cast<size_t>(groups) + 8);
    }
    const __m128i base = _mm_add_epi32(_mm_set1_epi32((middle - first) * 256), _mm_slli_epi32(lane, 8));
    int32_t* d = delta.data();
    for (int g = 0; g < groups; ++g) {
        const int px = first + 4 * g;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * g),
                         _mm_sub_epi32(positions(px), _mm_add_epi32(base, _mm_set1_epi32(px * 256))));
    }
    // Counts before each pixel of those outside -256..255 and of those not zero: any range in O(1).
    int outsideCount = 0, nonZeroCount = 0;
    for (int i = 0; i < count; ++i) {
        outside[static_cast<size_t>(i)] = outsideCount;
        nonZero[static_cast<size_t>(i)] = nonZeroCount;
        outsideCount += (d[i] < -256 || d[i] > 255) ? 1 : 0;
        nonZeroCount += d[i] != 0 ? 1 : 0;
    }
    outside[static_cast<size_t>(count)] = outsideCount;
    nonZero[static_cast<size_t>(count)] = nonZeroCount;
    near = true;
}

// The positions of a triangle's pixels along a row as the pixel loop computes them (texel columns for point
// sampling; for linear filtering 1/256 texel, less half a texel), which are the same on every row when u does not
// change along y: made for a stretch of columns around the first span asked and kept while the rows that follow
// stay inside it.
template <bool Linear> class PositionTable {
public:
    // The position of pixel px is at [px - first]; pixels xl..xr are inside.
    // A table made anew covers margin more pixels on either side, for the spans of the rows that follow.
    [[gnu::always_inline]] const int32_t* Find(float uAs, float rowUs, float x0s, float fwidth, int xl, int xr,
                                               int& first, int margin = 32) {
        const float key[4] = {uAs, rowUs, x0s, fwidth};
        if (std::memcmp(key, key_, sizeof(key)) != 0 || xl < first_ || xr > last_)
            Make(key, xl, xr, margin);
        first = first_;
        return positions_.data();
    }
    // Linear filtering: the horizontal weights of pixel px, 256 - wx in the low and wx in the high 16 bits, four
    // times at [4 * (px - first)], as a multiply-add against a column pair takes them.
    const int32_t* Weights() const { return weights_.data(); }

private:
    // Made rarely: kept out of line, so the check above stays small where it is inlined.
    [[gnu::noinline]] void Make(const float key[4], int xl, int xr, int margin) {
        std::memcpy(key_, key, sizeof(key_));
        first_ = xl - margin;
        last_ = xr + margin;
        const int groups = (last_ - first_ + 1 + 3) / 4;
        if (static_cast<int>(positions_.size()) < 4 * groups) {
            positions_.resize(4 * static_cast<size_t>(groups));
            if (Linear)
                weights_.resize(16 * static_cast<size_t>(groups));
        }
        const RowPositions4 row(key);
        int32_t* out = positions_.data();
        for (int g = 0; g < groups; ++g) {
            const __m128i position = row.At<Linear>(first_ + 4 * g);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * g), position);
            if (Linear) {
                const __m128i wx = _mm_and_si128(position, _mm_set1_epi32(255));
                const __m128i words = _mm_or_si128(_mm_sub_epi32(_mm_set1_epi32(256), wx), _mm_slli_epi32(wx, 16));
                __m128i* spread = reinterpret_cast<__m128i*>(weights_.data() + 16 * static_cast<size_t>(g));
                _mm_storeu_si128(spread, _mm_shuffle_epi32(words, 0x00));
                _mm_storeu_si128(spread + 1, _mm_shuffle_epi32(words, 0x55));
                _mm_storeu_si128(spread + 2, _mm_shuffle_epi32(words, 0xAA));
                _mm_storeu_si128(spread + 3, _mm_shuffle_epi32(words, 0xFF));
            }
        }
    }

    float key_[4] = {0, 0, 0, 0};
    int first_ = 0, last_ = -1;
    Scratch<int32_t> positions_, weights_;
};

// Pixels px .. px + 3 of a NearRow. Of the three weights (max(-d, 0), 256 - |d|, max(d, 0)) one is zero, so a row's
// sum is 256 M + |d| (N - M), with M the middle texel and N the left one when d < 0, else the right one: one
// product per channel. The sum fits 16 bits unsigned, so the product's wrap-around in 16-bit lanes is harmless.
// Channels never mix, so alphaOr is applied to the result rather than to every texel.
[[gnu::always_inline]] inline __m128i NearLinear4(const NearRow& r, int px, __m128i alphaOr) {
    const __m128i zero = _mm_setzero_si128();
    const int k = px + r.columnOffset;
    auto load = [](const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); };
    if (r.middleOnly) {
        // Each row's sum is its middle texel times 256, so (upper * (256 - wy) + lower * wy + 128) >> 8 gives the
        // same integer in 16-bit lanes.
        const __m128i upper = load(r.a + k + 1), lower = load(r.b + k + 1);
        const __m128i iw = _mm_set1_epi16(static_cast<short>(256 - r.wy)), w = _mm_set1_epi16(static_cast<short>(r.wy));
        const __m128i round = _mm_set1_epi16(128);
        auto half = [&](__m128i p, __m128i q) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(p, iw), _mm_mullo_epi16(q, w)), round),
                                  8);
        };
        return _mm_or_si128(_mm_packus_epi16(half(_mm_unpacklo_epi8(upper, zero), _mm_unpacklo_epi8(lower, zero)),
                                             half(_mm_unpackhi_epi8(upper, zero), _mm_unpackhi_epi8(lower, zero))),
                            alphaOr);
    }
    const __m128i d = load(r.delta + (px - r.deltaFirst));
#ifdef __SSE4_1__
    // The AVX2 encoding has the instructions of NearLinear8: |d| spread by a shuffle, N by a blend on d's sign,
    // N - M by a multiply-add of the interleaved bytes.
    const __m128i a = _mm_abs_epi32(d);
    const __m128i aLow = _mm_shuffle_epi8(a, _mm_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5));
    const __m128i aHigh = _mm_shuffle_epi8(a, _mm_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13));
    const __m128i minus = _mm_set1_epi16(static_cast<short>(0xFF01)); // bytes (x, y) to x - y
    auto pick = [&](__m128i l, __m128i h) {
        return _mm_castps_si128(_mm_blendv_ps(_mm_castsi128_ps(h), _mm_castsi128_ps(l), _mm_castsi128_ps(d)));
    };
    auto lowDiff = [&](__m128i n, __m128i m) { return _mm_maddubs_epi16(_mm_unpacklo_epi8(n, m), minus); };
    auto highDiff = [&](__m128i n, __m128i m) { return _mm_maddubs_epi16(_mm_unpackhi_epi8(n, m), minus); };
#else
    const __m128i left = _mm_srai_epi32(d, 31); // all ones where N is the left column
    __m128i aLow, aHigh;
    SpreadWeights(_mm_sub_epi32(_mm_xor_si128(d, left), left), aLow, aHigh);
    auto pick = [&](__m128i l, __m128i h) { return _mm_xor_si128(h, _mm_and_si128(_mm_xor_si128(l, h), left)); };
    auto lowDiff = [&](__m128i n, __m128i m) {
        return _mm_sub_epi16(_mm_unpacklo_epi8(n, zero), _mm_unpacklo_epi8(m, zero));
    };
    auto highDiff = [&](__m128i n, __m128i m) {
        return _mm_sub_epi16(_mm_unpackhi_epi8(n, zero), _mm_unpackhi_epi8(m, zero));
    };
#endif
    // A row's sums: with base 0x80 each is 256 M + 128 + |d| (N - M), with base 0 and M's top bit flipped the sum
    // less 32768.
    auto row = [&](const uint32_t* t, __m128i base, __m128i flip, __m128i& low, __m128i& high) {
        const __m128i m = load(t + k + 1), n = pick(load(t + k), load(t + k + 2));
        const __m128i mb = _mm_xor_si128(m, flip);
        low = _mm_add_epi16(_mm_mullo_epi16(lowDiff(n, m), aLow), _mm_unpacklo_epi8(base, mb));
        high = _mm_add_epi16(_mm_mullo_epi16(highDiff(n, m), aHigh), _mm_unpackhi_epi8(base, mb));
    };
    __m128i aLowSum, aHighSum;
    if (r.wy == 0) {
        // (sum * 256 + 32768) >> 16 is (sum + 128) >> 8.
        row(r.a, _mm_set1_epi8(static_cast<char>(0x80)), zero, aLowSum, aHighSum);
        return _mm_or_si128(_mm_packus_epi16(_mm_srli_epi16(aLowSum, 8), _mm_srli_epi16(aHighSum, 8)), alphaOr);
    }
    // (top * (256 - wy) + bottom * wy + 32768) >> 16 as one multiply-add of the sums less 32768 each, which fit
    // signed 16-bit lanes; the bias gives back 32768 * 256 and rounds.
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    __m128i bLowSum, bHighSum;
    row(r.a, zero, flip, aLowSum, aHighSum);
    row(r.b, zero, flip, bLowSum, bHighSum);
    const __m128i weights = _mm_set1_epi32(static_cast<int>((r.wy << 16) | (256 - r.wy)));
    const __m128i bias = _mm_set1_epi32(32768 * 256 + 32768);
    auto finish = [&](__m128i top, __m128i bottom) {
        const __m128i lo = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(top, bottom), weights), bias);
        const __m128i hi = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(top, bottom), weights), bias);
        return _mm_packs_epi32(_mm_srli_epi32(lo, 16), _mm_srli_epi32(hi, 16));
    };
    return _mm_or_si128(_mm_packus_epi16(finish(aLowSum, bLowSum), finish(aHighSum, bHighSum)), alphaOr);
}

// A table slot and the key it was found for: the rows of a triangle ask for the same table one after another,
// so the last one is kept and the key hashed only when it changes.
template <class Table> class SlotCache {
public:
    Table& Get(TableSlots<Table>& slots, float uA, float rowU, float x0, float fwidth) {
        const float key[4] = {uA, rowU, x0, fwidth};
        if (!table_ || std::memcmp(key, key_, sizeof(key)) != 0) {
            std::memcpy(key_, key, sizeof(key));
            table_ = &slots[TableSlot(uA, rowU, x0, fwidth)];
        }
        return *table_;
    }

private:
    float key_[4] = {0, 0, 0, 0};
    Table* table_ = nullptr;
};

// What a drawing thread keeps from span to span: the row tables and the blended texel rows.
template <bool Linear> struct SpanScratch {
    TableSlots<NearColumns> nearTables;
    TableSlots<PositionTable<Linear>> positionTables;
    RowBlend rowBlend;
    ColumnPairs columnPairs;
    Scratch<int32_t> columns; // see AlignedRows
};

// The state the rows of one triangle in a band share: the thread's scratch, fetched once, and the tables last used.
template <bool Linear> struct RowsShared {
    SpanScratch<Linear>& scratch;
    SlotCache<NearColumns> near;
    SlotCache<PositionTable<Linear>> positions;
};

template <bool Linear> RowsShared<Linear> MakeRowsShared() {
    thread_local SpanScratch<Linear> scratch;
    return RowsShared<Linear>{scratch, {}, {}};
}

// What the eight-pixel loop needs of a span, taken from the four-pixel loop's set-up.
struct WideSpan {
    uint32_t* dst;
    float x0, uA, rowU, fwidth;
    uint32_t alphaOr;
    const uint32_t* copyRow;  // texel = copyRow[px] (the offset applied)
    const NearRow* near;      // bilinear near one to one
    const uint32_t* pointRow; // texel = pointRow[floor(u * width)], every column inside
    const int32_t* positions; // when not null, the pixel positions (see PositionTable) at [px - positionsFirst]
    const int32_t* weights;   // and with linear filtering their weights (PositionTable::Weights)
    int positionsFirst;
    const uint64_t* blended; // bilinear: ColumnPairs' blended columns of the row
    int pairFirst;
    const int32_t* columns; // or with the positions' weights, pixel px's column in blended at [px - positionsFirst]
    uint32_t tint;          // each texel (alphaOr applied) modulated by it per channel; all ones: the texel as it is
};

// The constant a stage's texel is modulated by, per channel, when colour and alpha each come from the texel or the
// texel times a constant: Modulate(texel, TintOf(...)) is then the stage's result, as Combine gives it channel by
// channel (a channel times 255 is itself). False for the other sources.
inline bool TintOf(ColourSource colour, ColourSource alpha, uint32_t colourConstant, uint32_t alphaConstant,
                   uint32_t& tint) {
    auto texelBased = [](ColourSource source) {
        return source == ColourSource::Texel || source == ColourSource::TexelTimesConstant;
    };
    if (!texelBased(colour) || !texelBased(alpha))
        return false;
    tint = (colour == ColourSource::TexelTimesConstant ? colourConstant & 0x00FFFFFFu : 0x00FFFFFFu) |
           (alpha == ColourSource::TexelTimesConstant ? alphaConstant & 0xFF000000u : 0xFF000000u);
    return true;
}

// The four-pixel loop on its own: no eight-pixel loop and no AVX2 passes.
struct FourPixelsOnly {
    static constexpr bool kEnabled = false;
};

// Wide is FourPixelsOnly or, in RasterAvx2.cpp, the eight-pixel loop and the AVX2 column passes:
// kEnabled, BlendColumns, InterleavePairs, SpanLoop<Linear, Blend> and Rows<Linear, Blend> (a triangle's rows
// when its texture lies square to the screen).
template <bool Linear, FastBlend Blend, class Wide>
[[gnu::always_inline]] inline void FastSpan4Body(const FastSpanContext& c, const Triangle& t, const float* p, int py,
                                                 int xl, int xr, RowsShared<Linear>& shared) {
    // Bilinear near one to one (see NearRow): the pixels whose three columns lie inside the texture take plain
    // loads, the few at the texture's edges the one-pixel loop.
    NearRow near{nullptr, nullptr, 0, nullptr, 0, 0, false};
    bool hasNear = false;
    const uint32_t* nearCopy = nullptr;
    int nearCopyOffset = 0;
    int edgeFirst = 0, edgeLeft = -1, edgeRight = 0, edgeLast = -1; // pixels left to the one-pixel loop
    if constexpr (Linear) {
        const SamplerView::Level* L = c.level;
        const float* pu = L ? p + 6 + 3 * c.plan.texcoordOffset : nullptr;
        if (L && xr - xl >= 3 && pu[3] == 0.0f) {
            const float fy = static_cast<float>(py) - t.y0;
            const float rowUs = pu[1] * fy + pu[2];
            NearColumns& nearColumns = shared.near.Get(shared.scratch.nearTables, pu[0], rowUs, t.x0, L->fwidth);
            int middleOffset = 0;
            bool allZero = false;
            if (nearColumns.Find(pu[0], rowUs, t.x0, L->fwidth, xl, xr, middleOffset, allZero)) {
                // 0 * fx + v is v
                const LinearRows rows = LinearRowsAt(*L, pu[4] * fy + pu[5], c.plan.addressV);
                const uint32_t wy = rows.wy;
                const NearInside inside = NearInsideOf(L->width, middleOffset, allZero, wy, xl, xr);
                const bool copy = inside.copy;
                const int nl = inside.first, nr = inside.last;
                if (nr - nl >= 3) {
                    const uint32_t* rowA = rows.a;
                    const uint32_t* rowB = wy != 0 ? rows.b : rows.a;
                    // The pixels at the edges are drawn last; a wrapped column they read lies at the row's other
                    // end, which is fetched meanwhile.
                    if (nl > xl || nr < xr) {
                        edgeLeft = nl - 1;
                        edgeRight = nr + 1;
                        edgeFirst = xl;
                        edgeLast = xr;
                        for (const uint32_t* row : {rowA, rowB}) {
                            _mm_prefetch(reinterpret_cast<const char*>(row), _MM_HINT_T0);
                            _mm_prefetch(reinterpret_cast<const char*>(row + (L->width - 1)), _MM_HINT_T0);
                        }
                    }
                    xl = nl;
                    xr = nr;
                    if (copy) {
                        nearCopy = rowA;
                        nearCopyOffset = middleOffset;
                    } else {
                        near = NearRow{rowA, rowB,   middleOffset - 1, nearColumns.Delta(), nearColumns.First(),
                                       wy,   allZero};
                        hasNear = true;
                    }
                }
            }
        }
    }
    const int count = xr - xl + 1;
    if (count < 4) {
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
    uint32_t tint = 0xFFFFFFFFu;
    const bool tinted = TintOf(colourSource, alphaSource, c.colourConstant, c.alphaConstant, tint);
    // The states of the eight-pixel loop (its texture sources are checked below).
    const bool wideStates = Wide::kEnabled && (Blend == FastBlend::None || Blend == FastBlend::Alpha) && !depthRow &&
                            !s.alphaTest && tinted && !c.tintTable && count >= 8;
    const uint8_t* const tintTable = c.tintTable;
    const __m128i colourConstant = _mm_set1_epi32(static_cast<int>(c.colourConstant));
    const __m128i alphaConstant = _mm_set1_epi32(static_cast<int>(c.alphaConstant));
    const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF), alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i refMinusOne = _mm_set1_epi32(static_cast<int>(s.alphaRef) - 1);
    const __m128 f256 = _mm_set1_ps(256.0f), f128 = _mm_set1_ps(128.0f);
    const __m128i lane = _mm_setr_epi32(0, 1, 2, 3);
    int copyOffset = nearCopyOffset;
    const uint32_t* copyRow = nearCopy;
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
    // Positions from the triangle's table when u does not change along y.
    const int32_t* positions = nullptr;
    const int32_t* linearWeights = nullptr;
    int positionsFirst = 0;
    if (!Linear && L && !copyRow && p[6 + 3 * (c.plan.texcoordOffset + 1)] == 0.0f) {
        const float* pu = p + 6 + 3 * c.plan.texcoordOffset;
        const float* pv = pu + 3;
        const float rowUs = pu[1] * fy + pu[2];
        pointRow = PointRow(*L, pv[1] * fy + pv[2], c.plan.addressV);
        if (pu[1] == 0.0f)
            positions = shared.positions.Get(shared.scratch.positionTables, pu[0], rowUs, t.x0, L->fwidth)
                            .Find(pu[0], rowUs, t.x0, L->fwidth, xl, xr, positionsFirst);
        if (Finite(pu[0]) && Finite(rowUs)) {
            auto column = [&](int x) {
                if (positions)
                    return positions[x - positionsFirst];
                return FloorToInt((pu[0] * (static_cast<float>(x) - t.x0) + rowUs) * L->fwidth);
            };
            const int a = column(xl), b = column(xr);
            pointInside = Min(a, b) >= 0 && Max(a, b) < L->width;
        }
    }
    // Linear filtering with the same v all along the row: both texel rows blended once (see RowBlend).
    RowBlend& rowBlend = shared.scratch.rowBlend;
    ColumnPairs& columnPairs = shared.scratch.columnPairs;
    bool rowBlended = false, paired = false;
    if (Linear && L && !hasNear && !copyRow && p[6 + 3 * (c.plan.texcoordOffset + 1)] == 0.0f) {
        const float* pv = p + 6 + 3 * (c.plan.texcoordOffset + 1);
        const LinearRows rows = LinearRowsAt(*L, pv[1] * fy + pv[2], c.plan.addressV); // 0 * fx + v is v
        const float* pu = p + 6 + 3 * c.plan.texcoordOffset;
        const float rowUs = pu[1] * fy + pu[2];
        if (pu[1] == 0.0f) {
            PositionTable<Linear>& table =
                shared.positions.Get(shared.scratch.positionTables, pu[0], rowUs, t.x0, L->fwidth);
            positions = table.Find(pu[0], rowUs, t.x0, L->fwidth, xl, xr, positionsFirst);
            linearWeights = table.Weights();
        }
        // The texel columns at the ends of the span, as the pixel loop computes them.
        auto column = [&](int x) {
            if (positions)
                return positions[x - positionsFirst] >> 8;
            return FloorToInt((pu[0] * (static_cast<float>(x) - t.x0) + rowUs) * L->fwidth * 256.0f - 128.0f) >> 8;
        };
        if (Finite(pu[0]) && Finite(rowUs)) {
            // Finite terms keep every position ordered like x (each rounding step is monotonic), so the
            // columns of the span lie between those of its ends.
            const int a = column(xl), b = column(xr);
            const int first = Min(a, b), last = Max(a, b);
            if (static_cast<int64_t>(last) - first <= 4 * static_cast<int64_t>(xr - xl + 1) + 64) {
                columnPairs.Build<Wide>(*L, c.plan.addressU, rows, first, last, !wideStates, first);
                paired = true;
            }
        }
        if (!paired) {
            // The columns the span reaches: between its ends when the positions grow with x and nothing wraps.
            int first = 0, last = L->width - 1;
            if (pu[0] >= 0.0f) {
                const int a = column(xl), b = column(xr) + 1;
                if (c.plan.addressU == D3DTADDRESS_CLAMP) {
                    first = Clamp(a, 0, L->width - 1);
                    last = Clamp(b, 0, L->width - 1);
                } else if (a >= 0 && b < L->width) {
                    first = a;
                    last = b;
                }
            }
            rowBlend.Build(*L, rows, first, last);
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
        } else if (Linear && hasNear) {
            texel = NearLinear4(near, px, alphaOr);
        } else if (L) {
            const __m128 u = _mm_add_ps(_mm_mul_ps(uA, fx), rowU), v = _mm_add_ps(_mm_mul_ps(vA, fx), rowV);
            if (Linear && paired) {
                const __m128i fu =
                    positions ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(positions + (px - positionsFirst)))
                              : Floor4(_mm_sub_ps(_mm_mul_ps(_mm_mul_ps(u, fw), f256), f128));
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
                    __m128i ix =
                        positions ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(positions + (px - positionsFirst)))
                                  : Floor4(_mm_mul_ps(u, fw));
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
        __m128i colour = texelOnly
                             ? texel
                             : _mm_or_si128(_mm_and_si128(Combine4(colourSource, texel, colourConstant), rgbMask),
                                            _mm_and_si128(Combine4(alphaSource, texel, alphaConstant), alphaMask));
        if (tintTable)
            colour = ThroughTintTable4(tintTable, colour);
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
    if constexpr (Wide::kEnabled && (Blend == FastBlend::None || Blend == FastBlend::Alpha)) {
        const bool source = copyRow || (Linear ? paired || hasNear : (pointRow && pointInside));
        if (source && wideStates) {
            const float* pu = p + 6 + 3 * c.plan.texcoordOffset;
            const WideSpan wide{dst,
                                t.x0,
                                pu[0],
                                pu[1] * fy + pu[2],
                                L->fwidth,
                                L->alphaOr,
                                copyRow ? copyRow + copyOffset : nullptr,
                                hasNear ? &near : nullptr,
                                pointRow,
                                positions,
                                Linear && positions ? linearWeights : nullptr,
                                positionsFirst,
                                Linear ? columnPairs.Blended() : nullptr,
                                Linear ? columnPairs.First() : 0,
                                nullptr,
                                tint};
            px = Wide::template SpanLoop<Linear, Blend>(wide, px, xr);
        }
    }
    for (; px + 3 <= xr; px += 4)
        group(px, _mm_set1_epi32(-1));
    // The last few pixels: the final four of the span again, with those drawn above masked out.
    if (px <= xr) {
        const int back = xr - 3;
        group(back, _mm_cmpgt_epi32(_mm_add_epi32(_mm_set1_epi32(back), lane), _mm_set1_epi32(px - 1)));
    }
    if (edgeFirst <= edgeLeft)
        FastSpan<Linear, Blend>(c, t, p, py, edgeFirst, edgeLeft);
    if (edgeRight <= edgeLast)
        FastSpan<Linear, Blend>(c, t, p, py, edgeRight, edgeLast);
}

// A triangle's rows of one band through FastSpan4Body: the loops' Run. The context and plan are copies of its own:
// the target's stores cannot change them, so they stay in registers from row to row.
template <bool Linear, FastBlend Blend, class Wide>
uint64_t FastRows4(const FastSpanContext& c, const Triangle& t, const float* p, int top, int bottom, const int* spans) {
    RowsShared<Linear> shared = MakeRowsShared<Linear>();
    const FastPlan plan = c.plan;
    const FastSpanContext own{c.s, plan, c.level, c.colour, c.alpha, c.colourConstant, c.alphaConstant, c.tintTable};
    if constexpr (Wide::kEnabled) {
        typename Wide::template Rows<Linear, Blend> aligned(own, t, p, shared);
        if (aligned.Plan())
            return ForEachSpan(top, bottom, spans, [&](int py, int xl, int xr) { aligned.Row(py, xl, xr); });
    }
    return ForEachSpan(top, bottom, spans, [&](int py, int xl, int xr) {
        FastSpan4Body<Linear, Blend, Wide>(own, t, p, py, xl, xr, shared);
    });
}

} // namespace

} // namespace plat::d3d9::raster
