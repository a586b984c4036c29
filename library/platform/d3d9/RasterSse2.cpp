// The fast path four pixels at a time with SSE2, which every x86-64 processor has.
#include "platform/d3d9/RasterSse2.h"

namespace plat::d3d9::raster {

namespace {

template <bool Linear, FastBlend Blend> struct Sse2Loop {
    static uint64_t Run(const FastSpanContext& c, const Triangle& t, const float* p, int top, int bottom,
                        const int* spans) {
        RowsShared<Linear> shared = MakeRowsShared<Linear>();
        // Copies of its own: the target's stores cannot change them, so they stay in registers from row to row.
        const FastPlan plan = c.plan;
        const FastSpanContext own{c.s, plan, c.level, c.colour, c.alpha, c.colourConstant, c.alphaConstant};
        return ForEachSpan(top, bottom, spans, [&](int py, int xl, int xr) {
            FastSpan4Body<Linear, Blend, FourPixelsOnly>(own, t, p, py, xl, xr, shared);
        });
    }
};

} // namespace

FastSpanFunction Sse2FastSpan(bool linear, FastBlend blend) {
    return SelectSpan<Sse2Loop>(linear, blend);
}

} // namespace plat::d3d9::raster
