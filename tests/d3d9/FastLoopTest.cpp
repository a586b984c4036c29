// The specialised span loops against the general loop on what they meet in a game: rotated and scaled quads,
// sprites drawn one to one or nearly so, textures of odd sizes and without alpha, coordinates far outside 0..1 and
// running backwards, and every blend the loops take; in their AVX2 form and in their SSE2 form.
#include "DeviceFixture.h"

#include <algorithm>
#include <cmath>

namespace d3dtest {
namespace {

enum class Loops { General, Fast, FastSse2 };

// Quads of random shape, texture and states over a cleared target; the same seed draws the same quads.
plat::Image RandomQuads(Loops loops, uint32_t seed) {
    plat::AdapterConfig config = plat::DefaultAdapterConfig();
    config.threads = 1;
    config.fastSpans = loops != Loops::General;
    config.sse2Only = loops == Loops::FastSse2;
    struct Fixture : DeviceTest {
        void TestBody() override {}
    } f;
    f.CreateDevice(128, 96, &config);
    f.Setup2D();
    f.device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    f.device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x80406080, 1.0f, 0);
    IDirect3DTexture9* textures[] = {
        // Not a power of two, alpha graded with runs of 0 and 255.
        f.MakeTexture(37, 23,
                      [](UINT x, UINT y) {
                          const DWORD alpha = x < 6 ? 0 : (x > 30 ? 255 : (x * 9 + y * 3) & 0xFF);
                          return D3DCOLOR_ARGB(alpha, (x * 7 + y) & 0xFF, (y * 11) & 0xFF, ((x ^ y) * 13) & 0xFF);
                      }),
        f.MakeTexture(1, 1, [](UINT, UINT) { return D3DCOLOR_ARGB(0x90, 0xC0, 0x40, 0x20); }),
        // Without alpha: whatever the unused byte holds, texels read opaque.
        f.MakeTexture(
            64, 32, [](UINT x, UINT y) { return D3DCOLOR_ARGB(0x12, (x * 4) & 0xFF, (y * 8) & 0xFF, (x * y) & 0xFF); },
            D3DFMT_X8R8G8B8),
        f.MakeTexture(16, 16,
                      [](UINT x, UINT y) {
                          return D3DCOLOR_ARGB(((x + y) & 3) == 0 ? 0 : 0xFF, x * 16, y * 16, (x * y) & 0xFF);
                      }),
    };
    auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f * range;
    };
    auto pick = [&](int count) { return static_cast<int>(next(static_cast<float>(count))) % count; };
    IDirect3DDevice9* d = f.device_;
    for (int i = 0; i < 90; ++i) {
        const int texture = pick(4);
        d->SetTexture(0, textures[texture]);
        const DWORD filter = pick(2) ? D3DTEXF_LINEAR : D3DTEXF_POINT;
        d->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
        d->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
        d->SetSamplerState(0, D3DSAMP_ADDRESSU, pick(3) ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
        d->SetSamplerState(0, D3DSAMP_ADDRESSV, pick(3) ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
        // The blends of the fast loops: none, alpha, alpha with the larger alpha kept, additive.
        const int blend = pick(4);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, blend != 0);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d->SetRenderState(D3DRS_DESTBLEND, blend == 3 ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
        d->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, blend == 2);
        d->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX);
        const int extra = pick(6);
        d->SetRenderState(D3DRS_ZENABLE, extra == 1 ? D3DZB_TRUE : D3DZB_FALSE);
        d->SetRenderState(D3DRS_ALPHATESTENABLE, extra == 2 || extra == 3);
        d->SetRenderState(D3DRS_ALPHAFUNC, extra == 2 ? D3DCMP_GREATEREQUAL : D3DCMP_LESS);
        d->SetRenderState(D3DRS_ALPHAREF, 0x60);
        // Most quads take the texel alone (the widest loops), some modulate it by the diffuse colour.
        const bool modulate = extra == 4;
        d->SetTextureStageState(0, D3DTSS_COLOROP, modulate ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, modulate ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
        const DWORD colour = modulate ? 0xC0FFA080 : 0xFFFFFFFF;

        static const float sizes[][2] = {{37, 23}, {1, 1}, {64, 32}, {16, 16}};
        const float tw = sizes[texture][0], th = sizes[texture][1];
        float x[4], y[4], u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
        const int shape = pick(4);
        if (shape <= 1) {
            // One to one: on whole pixels (every bilinear weight zero), or shifted by a fraction across, down or
            // both; a few mirrored.
            const float left = std::floor(next(140)) - 10, top = std::floor(next(110)) - 10;
            const float shift = shape == 0 || pick(3) == 0 ? 0.0f : next(1);
            const float drop = shape == 0 || pick(3) == 0 ? 0.0f : next(1);
            const float w = std::max(tw, 8.0f), h = std::max(th, 8.0f);
            x[0] = x[3] = left + shift;
            x[1] = x[2] = left + shift + w;
            y[0] = y[1] = top + drop;
            y[2] = y[3] = top + drop + h;
            // Some a hair off one to one, as the planes' rounding leaves sprites: weights that change along the
            // row between zero and nearly a whole texel.
            const float off = pick(3) == 0 ? 1.0f + (next(0.02f) - 0.01f) : 1.0f;
            const float uScale = w / tw * off, vScale = h / th * off;
            for (int k = 0; k < 4; ++k) {
                u[k] *= uScale;
                v[k] *= vScale;
            }
            if (pick(4) == 0)
                for (float& value : u)
                    value = uScale - value;
        } else {
            // Rotated and scaled about a centre; texture coordinates far outside 0..1, some running backwards.
            const float cx = next(150) - 10, cy = next(120) - 10, hw = next(50) + 1, hh = next(40) + 1;
            const float angle = shape == 2 ? next(6.2832f) : 0.0f;
            const float c = std::cos(angle), s = std::sin(angle);
            const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
            for (int k = 0; k < 4; ++k) {
                x[k] = cx + corners[k][0] * c - corners[k][1] * s;
                y[k] = cy + corners[k][0] * s + corners[k][1] * c;
            }
            const float u0 = next(200) - 100, v0 = next(200) - 100;
            const float us = (next(8) - 4) * (pick(2) ? 1.0f : 0.05f), vs = (next(8) - 4) * (pick(2) ? 1.0f : 0.05f);
            for (int k = 0; k < 4; ++k) {
                u[k] = u0 + u[k] * us;
                v[k] = v0 + v[k] * vs;
            }
        }
        const float z = next(1);
        f.Draw({{x[0], y[0], z, colour, u[0], v[0]},
                {x[1], y[1], z, colour, u[1], v[1]},
                {x[2], y[2], z, colour, u[2], v[2]},
                {x[3], y[3], z, colour, u[3], v[3]}},
               {0, 1, 2, 2, 3, 0});
    }
    plat::Image frame = f.BackBuffer();
    f.ReleaseDevice();
    return frame;
}

TEST(FastLoopTest, BothFormsOfTheFastLoopsMatchTheGeneralLoop) {
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        const plat::Image general = RandomQuads(Loops::General, seed);
        for (Loops loops : {Loops::Fast, Loops::FastSse2}) {
            const plat::Image fast = RandomQuads(loops, seed);
            ASSERT_EQ(general.pixels.size(), fast.pixels.size());
            size_t differing = 0;
            for (size_t i = 0; i < general.pixels.size(); ++i)
                differing += general.pixels[i] != fast.pixels[i];
            EXPECT_EQ(0u, differing) << "seed " << seed << (loops == Loops::Fast ? ", widest form" : ", SSE2 form");
        }
    }
}

} // namespace
} // namespace d3dtest
