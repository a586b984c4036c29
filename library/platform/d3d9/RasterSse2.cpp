// The fast path four pixels at a time with SSE2, which every x86-64 processor has.
#include "platform/d3d9/RasterSse2.h"

namespace plat::d3d9::raster {

namespace {

template <bool Linear, FastBlend Blend> struct Sse2Loop {
    static uint64_t Run(const FastSpanContext& c, const Triangle& t, const float* p, int top, int bottom,
                        const int* spans) {
        return FastRows4<Linear, Blend, FourPixelsOnly>(c, t, p, top, bottom, spans);
    }
};

} // namespace

FastSpanFunction Sse2FastSpan(bool linear, FastBlend blend) {
    return SelectSpan<Sse2Loop>(linear, blend);
}

} // namespace plat::d3d9::raster
