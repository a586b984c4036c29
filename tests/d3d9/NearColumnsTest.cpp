// The near-one-to-one offset tables: a table asked for several keys by turns (triangles whose keys share a slot)
// answers every span with the positions the pixel loop computes.
#include "platform/d3d9/RasterSse2.h"

#include <gtest/gtest.h>

namespace {

using plat::d3d9::raster::NearColumns;
using plat::d3d9::raster::RowPositions4;

TEST(NearColumnsTest, KeysAskedByTurnsGiveThePixelLoopsPositions) {
    // u's plane along x, its value on the row, the triangle's origin, the texture's width: a hair off one to one
    // either way (every span of these is near), exactly one to one on texel centres, and scaled twice (never near).
    const float keys[][4] = {{1023.0f / 1024.0f / 64.0f, 0.5f / 64.0f, 0.5f, 64.0f},
                             {1025.0f / 1024.0f / 64.0f, 3.25f / 64.0f, 100.5f, 64.0f},
                             {1.0f / 64.0f, 0.5f / 64.0f, 10.0f, 64.0f},
                             {2.0f / 64.0f, 0.0f, 0.5f, 64.0f}};
    struct Ask {
        int key, xl, xr;
    };
    // Turns, spans inside the stretch made and past it, a third key that pushes one out, and back.
    const Ask asks[] = {{0, 10, 100}, {1, 120, 200}, {0, 20, 90},   {1, 130, 190}, {0, 5, 60},    {1, 110, 230},
                        {0, 40, 60},  {2, 12, 70},   {1, 140, 150}, {0, 10, 50},   {2, 12, 70},   {3, 10, 40},
                        {2, 20, 30},  {3, 10, 40},   {2, 12, 70},   {0, 150, 170}, {1, 120, 200}, {0, 150, 170}};
    NearColumns table;
    int near = 0, allZero = 0;
    for (const Ask& ask : asks) {
        const float* key = keys[ask.key];
        int middleOffset = 0;
        bool zero = false;
        const bool scaled = ask.key == 3;
        ASSERT_EQ(!scaled, table.Find(key[0], key[1], key[2], key[3], ask.xl, ask.xr, middleOffset, zero))
            << "key " << ask.key << " at " << ask.xl << ".." << ask.xr;
        if (scaled)
            continue;
        ++near;
        allZero += zero;
        const RowPositions4 row(key);
        bool everyZero = true;
        for (int px = ask.xl; px <= ask.xr; ++px) {
            const int d = table.Delta()[px - table.First()];
            everyZero = everyZero && d == 0;
            ASSERT_TRUE(d >= -256 && d <= 255) << "key " << ask.key << ", pixel " << px << ": d " << d;
            ASSERT_EQ(_mm_cvtsi128_si32(row.At<true>(px)), (px + middleOffset) * 256 + d)
                << "key " << ask.key << ", pixel " << px;
        }
        EXPECT_EQ(everyZero, zero) << "key " << ask.key << " at " << ask.xl << ".." << ask.xr;
    }
    // Spans with offsets and without.
    EXPECT_GT(allZero, 0);
    EXPECT_LT(allZero, near);
}

} // namespace
