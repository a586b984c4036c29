// The specialised span loops against the general loop on what they meet in a game: rotated and scaled quads,
// sprites drawn one to one or nearly so, textures of odd sizes and without alpha, coordinates far outside 0..1 and
// running backwards, and every blend the loops take; in their AVX2 form and in their SSE2 form.
#include "DeviceFixture.h"

#include "platform/d3d9/Programs.h"
#include "platform/d3dx9/EffectPrograms.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace d3dtest {
namespace {

enum class Loops { General, Fast, FastSse2 };

// A frame of the loops drawn by draw(device) on a cleared target and depth buffer, one drawing thread.
plat::Image Render(Loops loops, UINT width, UINT height, const std::function<void(DeviceTest&)>& draw) {
    plat::AdapterConfig config = plat::DefaultAdapterConfig();
    config.threads = 1;
    config.fastSpans = loops != Loops::General;
    config.sse2Only = loops == Loops::FastSse2;
    struct Fixture : DeviceTest {
        void TestBody() override {}
    } f;
    f.CreateDevice(width, height, &config);
    f.Setup2D();
    f.device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    f.device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x80406080, 1.0f, 0);
    draw(f);
    plat::Image frame = f.BackBuffer();
    f.ReleaseDevice();
    return frame;
}

// Draws with the general loop and both forms of the fast loops; the pixels that differ from the general loop's.
void ExpectFastLoopsMatch(UINT width, UINT height, const std::function<void(DeviceTest&)>& draw,
                          const std::string& what) {
    const plat::Image general = Render(Loops::General, width, height, draw);
    for (Loops loops : {Loops::Fast, Loops::FastSse2}) {
        const plat::Image fast = Render(loops, width, height, draw);
        ASSERT_EQ(general.pixels.size(), fast.pixels.size());
        size_t differing = 0;
        for (size_t i = 0; i < general.pixels.size(); ++i)
            differing += general.pixels[i] != fast.pixels[i];
        EXPECT_EQ(0u, differing) << what << (loops == Loops::Fast ? ", widest form" : ", SSE2 form");
    }
}

// Quads of random shape, texture and states; the same seed draws the same quads.
void RandomQuads(DeviceTest& f, uint32_t seed) {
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
}

TEST(FastLoopTest, BothFormsOfTheFastLoopsMatchTheGeneralLoop) {
    for (uint32_t seed = 1; seed <= 16; ++seed)
        ExpectFastLoopsMatch(
            128, 96, [seed](DeviceTest& f) { RandomQuads(f, seed); }, "seed " + std::to_string(seed));
}

// Particles as the particle systems draw them: one draw of many small quads (1 to 24 pixels across), each modulated
// by its own colour and alpha, square to the screen or at any angle, over a 32x32 soft sprite; rows of one pixel to
// a few dozen, and many triangles in one draw.
void ParticleQuads(DeviceTest& f, uint32_t seed, DWORD filter) {
    IDirect3DDevice9* d = f.device_;
    d->SetTexture(0, f.MakeTexture(32, 32, [](UINT x, UINT y) {
        const int dx = static_cast<int>(x) * 2 - 31, dy = static_cast<int>(y) * 2 - 31;
        const int alpha = std::max(0, 255 - (dx * dx + dy * dy) * 255 / 1024);
        return D3DCOLOR_ARGB(alpha, 0xFF - x * 3, 0xC0 + y, (x * y) & 0xFF);
    }));
    d->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f * range;
    };
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    for (uint16_t i = 0; i < 3000; ++i) {
        const float cx = next(140) - 6, cy = next(110) - 6, h = 0.5f + next(12);
        const float angle = i % 3 == 0 ? next(6.2832f) : 0.0f, c = std::cos(angle), s = std::sin(angle);
        // Opaque white now and then: the texel alone.
        const D3DCOLOR colour = i % 7 == 0 ? 0xFFFFFFFFu
                                           : (static_cast<D3DCOLOR>(next(256)) << 24) |
                                                 (static_cast<D3DCOLOR>(next(16777216.0f)) & 0xFFFFFF);
        const float corners[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        // Most with u along x and v along y, some turned a quarter (u along y).
        const bool turned = i % 3 == 1;
        const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
        for (int k = 0; k < 4; ++k)
            vertices.push_back({cx + corners[k][0] * c - corners[k][1] * s, cy + corners[k][0] * s + corners[k][1] * c,
                                0.5f, colour, turned ? v[k] : u[k], turned ? u[k] : v[k]});
        const uint16_t b = static_cast<uint16_t>(4 * i);
        indices.insert(indices.end(), {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                                       static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3), b});
    }
    f.Draw(vertices, indices);
}

TEST(FastLoopTest, ParticleQuadsMatchTheGeneralLoop) {
    for (const DWORD filter : {D3DTEXF_POINT, D3DTEXF_LINEAR})
        for (uint32_t seed = 1; seed <= 2; ++seed)
            ExpectFastLoopsMatch(
                128, 96, [&](DeviceTest& f) { ParticleQuads(f, seed, filter); },
                "filter " + std::to_string(filter) + ", seed " + std::to_string(seed));
}

// A texture whose channels, alpha and the unused byte of X8R8G8B8 included, take values over the whole byte; with
// contrast, each byte near 0 or near 255, so neighbouring texels often differ by more than 128.
IDirect3DTexture9* NoiseTexture(DeviceTest& f, UINT width, UINT height, D3DFORMAT format, bool contrast = false) {
    return f.MakeTexture(
        width, height,
        [contrast](UINT x, UINT y) {
            uint32_t h = (x * 0x9E3779B1u) ^ (y * 0x85EBCA77u);
            h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
            h ^= h >> 13;
            // Bit 7 of each byte picks 0xE0 or 0 for its top bits.
            return static_cast<D3DCOLOR>(contrast ? (h & 0x1F1F1F1Fu) | (((h >> 7) & 0x01010101u) * 0xE0) : h);
        },
        format);
}

// Bilinear filtering and alpha blending of the texel alone, or of the texel modulated by the diffuse colour (which
// takes the four-pixel loop in every form).
// The first `count` stages filter and address alike.
void SampleStages(IDirect3DDevice9* d, DWORD count, DWORD filter, DWORD address) {
    for (DWORD stage = 0; stage < count; ++stage) {
        d->SetSamplerState(stage, D3DSAMP_MINFILTER, filter);
        d->SetSamplerState(stage, D3DSAMP_MAGFILTER, filter);
        d->SetSamplerState(stage, D3DSAMP_ADDRESSU, address);
        d->SetSamplerState(stage, D3DSAMP_ADDRESSV, address);
    }
}

void NearStates(IDirect3DDevice9* d, IDirect3DTexture9* texture, DWORD address, bool modulate) {
    d->SetTexture(0, texture);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, address);
    d->SetSamplerState(0, D3DSAMP_ADDRESSV, address);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetTextureStageState(0, D3DTSS_COLOROP, modulate ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, modulate ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
}

// Bilinear sprites at or a hair off one to one, in both texel formats, on rows that sample one texel row (whole-pixel
// v) and two, with the texture's edges inside them.
TEST(FastLoopTest, NearOneToOneSpritesMatchTheGeneralLoop) {
    struct Case {
        float scale;  // texels a pixel along x
        float uShift; // texels left of column 0 at the sprite's left edge (negative: the edge inside the texture)
        float drop;   // pixels down: 0 samples one texel row, a fraction two
        D3DFORMAT format;
        DWORD address;
        bool modulate;
    };
    const float slower = 255.0f / 256.0f, faster = 257.0f / 256.0f;
    const Case cases[] = {
        {slower, 0, 0, D3DFMT_A8R8G8B8, D3DTADDRESS_WRAP, false},
        {faster, 0, 0, D3DFMT_A8R8G8B8, D3DTADDRESS_WRAP, false},
        {slower, 0.4f, 0.5f, D3DFMT_A8R8G8B8, D3DTADDRESS_WRAP, false},
        {faster, -0.3f, 0.3f, D3DFMT_A8R8G8B8, D3DTADDRESS_WRAP, false},
        {1.0f, 0, 0.7f, D3DFMT_A8R8G8B8, D3DTADDRESS_WRAP, false},
        {slower, 0.2f, 0, D3DFMT_X8R8G8B8, D3DTADDRESS_WRAP, false},
        {faster, 0, 0.5f, D3DFMT_X8R8G8B8, D3DTADDRESS_WRAP, false},
        {slower, 0, 0.25f, D3DFMT_A8R8G8B8, D3DTADDRESS_WRAP, true},
        {faster, 0.1f, 0, D3DFMT_X8R8G8B8, D3DTADDRESS_WRAP, true},
        // The texture's left and right edges inside the sprite: the pixels past them are left to other loops.
        {slower, 8, 0, D3DFMT_A8R8G8B8, D3DTADDRESS_WRAP, false},
        {faster, -28, 0.5f, D3DFMT_A8R8G8B8, D3DTADDRESS_WRAP, false},
        {faster, 8, 0.5f, D3DFMT_X8R8G8B8, D3DTADDRESS_CLAMP, false},
        {slower, -28, 0, D3DFMT_A8R8G8B8, D3DTADDRESS_CLAMP, true},
    };
    for (const Case& c : cases) {
        ExpectFastLoopsMatch(
            360, 64,
            [&](DeviceTest& f) {
                constexpr UINT kWidth = 320, kHeight = 16;
                NearStates(f.device_, NoiseTexture(f, kWidth, kHeight, c.format), c.address, c.modulate);
                // The right edge slants, so rows end on every column of a stretch.
                const float left = 20, top = 6 + c.drop, u0 = -c.uShift / kWidth, v0 = 0.25f;
                const float right = left + 300, bottom = top + 48, v1 = v0 + 48.0f / kHeight;
                auto u = [&](float x) { return u0 + (x - left) * c.scale / kWidth; };
                // Modulating by opaque white would change nothing, and take the texel alone.
                const D3DCOLOR colour = c.modulate ? 0xC0FFA080 : 0xFFFFFFFF;
                f.Draw({{left, top, 0.5f, colour, u0, v0},
                        {right, top, 0.5f, colour, u(right), v0},
                        {right - 48, bottom, 0.5f, colour, u(right - 48), v1},
                        {left, bottom, 0.5f, colour, u0, v1}},
                       {0, 1, 2, 2, 3, 0});
            },
            "scale " + std::to_string(c.scale) + ", shift " + std::to_string(c.uShift) + ", drop " +
                std::to_string(c.drop) + ", format " + std::to_string(c.format) + ", address " +
                std::to_string(c.address) + ", modulate " + std::to_string(c.modulate));
    }
}

// The offsets from texel centres at the ends of the range the near-one-to-one rows take: -256 (the pixel on the left
// column) and 255. Drawn 255/256 or 257/256 texel a pixel, a row's offsets drift one 1/256 texel a pixel; the rows
// of a triangle with a vertical left edge and a 45-degree right edge grow one pixel a row, so rows end on each
// column; sprites 1/256 texel apart, each in its own band of rows, shift the offsets by one, so that some row ends
// on each offset between the extremes and beyond. The rows reach the extremes where offsets are found row by row
// (the four-pixel loop: the SSE2 form, and modulated texels in the AVX2 form); a triangle's rows planned together
// stop short of them.
TEST(FastLoopTest, NearOneToOneOffsetsAtTheEndsOfTheirRange) {
    constexpr int kSprites = 33, kBand = 66;
    int variant = 0;
    for (const float scale : {255.0f / 256.0f, 257.0f / 256.0f}) {
        for (const float drop : {0.0f, 0.3f}) {
            for (const bool modulate : {false, true}) {
                // Each variant a pixel further right: a drawing thread keeps its tables from frame to frame, and
                // these are to be made for this variant's rows alone.
                ++variant;
                ExpectFastLoopsMatch(
                    340, kSprites * kBand,
                    [&](DeviceTest& f) {
                        constexpr UINT kWidth = 512, kHeight = 16;
                        // Unblended: the texel's every bit reaches the target (modulated, all but alpha's).
                        NearStates(f.device_, NoiseTexture(f, kWidth, kHeight, D3DFMT_A8R8G8B8, true), D3DTADDRESS_WRAP,
                                   modulate);
                        f.device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
                        f.device_->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
                        for (int k = 0; k < kSprites; ++k) {
                            const RECT band{0, k * kBand, 340, (k + 1) * kBand};
                            f.device_->SetScissorRect(&band);
                            // The apex lies above the band: the band's rows are 206 to 271 pixels long.
                            const float left = static_cast<float>(8 + variant),
                                        top = static_cast<float>(k * kBand) - 206, size = 512;
                            const float u0 = (static_cast<float>(k) - 16) / 256.0f / kWidth;
                            const float v0 = drop / kHeight, v1 = v0 + size / kHeight;
                            const float u1 = u0 + size * scale / kWidth;
                            const D3DCOLOR colour = modulate ? 0xFEFFFFFF : 0xFFFFFFFF;
                            f.Draw({{left, top, 0.5f, colour, u0, v0},
                                    {left + size, top + size, 0.5f, colour, u1, v1},
                                    {left, top + size, 0.5f, colour, u0, v1}},
                                   {0, 1, 2});
                        }
                    },
                    "scale " + std::to_string(scale) + ", drop " + std::to_string(drop) + ", modulate " +
                        std::to_string(modulate));
            }
        }
    }
}

// Position and texture coordinate as they come; colour 0 from the parameter "g_Colour" where it is set (any float,
// as materials give it), else from the vertex.
class ColourVertexProgram final : public plat::VertexProgram {
public:
    uint32_t OutputMask() const override { return plat::VaryingBit(plat::kVaryingColor0) | plat::TexcoordBit(0); }
    void Prepare(const plat::ParameterBlock& parameters, std::vector<float>& constants) const override {
        const float* colour = parameters.Find("g_Colour");
        constants.assign(colour ? colour : kNone, (colour ? colour : kNone) + 5);
    }
    void Run(const float* c, const plat::VertexInput& in, plat::VertexOutput& out) const override {
        plat::Float4 position, uv;
        in.Fetch(D3DDECLUSAGE_POSITION, 0, position);
        in.Fetch(D3DDECLUSAGE_TEXCOORD, 0, uv);
        in.Fetch(D3DDECLUSAGE_COLOR, 0, out.varyings[plat::kVaryingColor0]);
        if (c[4] != 0.0f)
            out.varyings[plat::kVaryingColor0] = {c[0], c[1], c[2], c[3]};
        out.position = {position.x, position.y, position.z, 1.0f};
        out.varyings[plat::kVaryingTexcoord0] = uv;
    }

private:
    static constexpr float kNone[5] = {0, 0, 0, 0, 0};
};

// Sprites through the effects' own texture-times-colour programs, as every menu and location draws them: the fast
// loops take a triangle with the byte products where they give the program's bytes and through byte tables of the
// colour where they do not (greys such as 0.7 and most fade steps), and every pixel must be what the program gives.
// Each case draws quads of one state over colours a fade passes through (alpha and grey from 0 to 1 by 1/255 steps and
// between them), white, colours past 1, and a quad whose colour changes across it.
TEST(FastLoopTest, TextureTimesColourProgramsMatchTheGeneralLoop) {
    enum Blend { kOpaque, kAlpha, kAlphaMax, kAdditive, kMultiply };
    struct Case {
        const char* program;
        D3DFORMAT format; // D3DFMT_UNKNOWN: no texture
        DWORD filter;
        DWORD address;
        Blend blend;
        bool alphaTest;
        bool layerTexture; // a texture on stage 1 (read by the layers program)
    };
    const Case cases[] = {
        {"texture_color", D3DFMT_A8R8G8B8, D3DTEXF_POINT, D3DTADDRESS_WRAP, kAlpha, false, false},
        {"texture_color", D3DFMT_A8R8G8B8, D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, kAlpha, false, false},
        {"texture_color", D3DFMT_X8R8G8B8, D3DTEXF_LINEAR, D3DTADDRESS_WRAP, kOpaque, false, false},
        {"texture_color", D3DFMT_A8R8G8B8, D3DTEXF_POINT, D3DTADDRESS_CLAMP, kAlphaMax, false, false},
        {"texture_color", D3DFMT_A8R8G8B8, D3DTEXF_LINEAR, D3DTADDRESS_WRAP, kAdditive, true, false},
        {"texture_color", D3DFMT_UNKNOWN, D3DTEXF_POINT, D3DTADDRESS_WRAP, kAlpha, false, false},
        {"texture_color", D3DFMT_A8R8G8B8, D3DTEXF_POINT, D3DTADDRESS_MIRROR, kAlpha, false, false},
        {"texture_color", D3DFMT_A8R8G8B8, D3DTEXF_LINEAR, D3DTADDRESS_WRAP, kMultiply, false, false},
        {"layers_color", D3DFMT_A8R8G8B8, D3DTEXF_LINEAR, D3DTADDRESS_WRAP, kAlpha, false, false},
        {"layers_color", D3DFMT_A8R8G8B8, D3DTEXF_POINT, D3DTADDRESS_WRAP, kAlpha, true, true},
    };
    // Float colours: fade steps of 1/255 (what vertex colours give) and between them, and past 1.
    std::vector<plat::Float4> colours = {{1, 1, 1, 1}, {1, 1, 1, 0}, {0, 0, 0, 1}, {1.5f, 0.5f, -0.25f, 2.0f}};
    for (int step = 1; step < 255; step += 7) {
        const float f = static_cast<float>(step) / 255.0f;
        colours.push_back({1, 1, 1, f});
        colours.push_back({f, f, f, 1});
        colours.push_back({f, 1.0f - f, 0.3f, f * 0.999f});
    }
    int index = 0;
    for (const Case& c : cases) {
        ++index;
        ExpectFastLoopsMatch(
            160, 128,
            [&](DeviceTest& f) {
                IDirect3DDevice9* d = f.device_;
                if (c.format != D3DFMT_UNKNOWN)
                    d->SetTexture(0, NoiseTexture(f, 37, 24, c.format));
                if (c.layerTexture)
                    d->SetTexture(1, NoiseTexture(f, 8, 8, D3DFMT_A8R8G8B8, true));
                SampleStages(d, 2, c.filter, c.address);
                d->SetRenderState(D3DRS_ALPHABLENDENABLE, c.blend != kOpaque);
                d->SetRenderState(D3DRS_SRCBLEND, c.blend == kMultiply ? D3DBLEND_DESTCOLOR : D3DBLEND_SRCALPHA);
                d->SetRenderState(D3DRS_DESTBLEND, c.blend == kAdditive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
                d->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, c.blend == kAlphaMax);
                d->SetRenderState(D3DRS_BLENDOPALPHA, D3DBLENDOP_MAX);
                d->SetRenderState(D3DRS_ALPHATESTENABLE, c.alphaTest);
                d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
                d->SetRenderState(D3DRS_ALPHAREF, 0x40);
                auto pass = std::make_shared<plat::ProgrammablePass>();
                pass->vertex = std::make_shared<ColourVertexProgram>();
                pass->pixel = plat::effect::FindProgram(c.program, true)->pixelProgram;
                plat::SetProgrammablePass(d, pass);
                // Clip space from pixels, texel centres on pixel centres at one to one.
                auto quad = [&](float x, float y, float w, float h, float scale, D3DCOLOR top, D3DCOLOR bottom) {
                    auto cx = [](float px) { return (px - 0.5f) / 80.0f - 1.0f; };
                    auto cy = [](float py) { return 1.0f - (py - 0.5f) / 64.0f; };
                    const float u = w / 37.0f * scale, v = h / 24.0f * scale;
                    f.Draw({{cx(x), cy(y), 0.5f, top, 0, 0},
                            {cx(x + w), cy(y), 0.5f, top, u, 0},
                            {cx(x + w), cy(y + h), 0.5f, bottom, u, v},
                            {cx(x), cy(y + h), 0.5f, bottom, 0, v}},
                           {0, 1, 2, 2, 3, 0});
                };
                int k = 0;
                for (const plat::Float4& colour : colours) {
                    const float parameter[5] = {colour.x, colour.y, colour.z, colour.w, 1.0f};
                    pass->parameters.Set("g_Colour", parameter, 5);
                    const float x = static_cast<float>((k * 23) % 130), y = static_cast<float>((k * 17) % 100);
                    quad(x, y, 37, 24, k % 3 == 0 ? 1.0f : 1.37f, 0, 0);
                    ++k;
                }
                // Colours from the vertices: bytes, and one that changes from top to bottom.
                const float none[5] = {0, 0, 0, 0, 0};
                pass->parameters.Set("g_Colour", none, 5);
                quad(3, 5, 60, 40, 1.0f, 0x80FFFFFF, 0x80FFFFFF);
                quad(90, 70, 60, 40, 0.8f, 0xFFFF8040, 0x20FFFFFF);
                plat::SetProgrammablePass(d, nullptr);
            },
            std::string("case ") + std::to_string(index) + ", " + c.program);
    }
}

// Position with its own w (so that some quads are drawn in perspective), colour 0, and texture coordinate sets 0 to
// 3: set 0 as it comes, sets 1 to 3 scaled and moved so that each layer samples elsewhere.
class LayeredVertexProgram final : public plat::VertexProgram {
public:
    uint32_t OutputMask() const override {
        return plat::VaryingBit(plat::kVaryingColor0) | plat::TexcoordBit(0) | plat::TexcoordBit(1) |
               plat::TexcoordBit(2) | plat::TexcoordBit(3);
    }
    void Run(const float*, const plat::VertexInput& in, plat::VertexOutput& out) const override {
        plat::Float4 position, uv;
        in.Fetch(D3DDECLUSAGE_POSITION, 0, position);
        in.Fetch(D3DDECLUSAGE_TEXCOORD, 0, uv);
        in.Fetch(D3DDECLUSAGE_COLOR, 0, out.varyings[plat::kVaryingColor0]);
        // z carries w: 1 draws flat, other values in perspective.
        const float w = position.z;
        out.position = {position.x * w, position.y * w, 0.5f * w, w};
        for (int set = 0; set < 4; ++set) {
            const float scale = 1.0f + 0.37f * static_cast<float>(set);
            out.varyings[plat::kVaryingTexcoord0 + set] = {uv.x * scale + 0.11f * static_cast<float>(set),
                                                           uv.y * scale - 0.07f * static_cast<float>(set), 0, 0};
        }
    }
};

// The full-screen passes (motion blur along a velocity, two textures blended, the water's bump) and the layered
// texture-times-colour program with textures on its layers run inline, outside the fast loops' byte arithmetic:
// every pixel must still be what the program's own Run gives, flat and in perspective, through each blend.
TEST(FastLoopTest, InlineProgramsMatchTheirOwnRun) {
    enum Blend { kOpaque, kAlpha, kAdditive, kMultiply };
    struct Case {
        const char* program;
        const char* parameter;
        std::vector<float> values;
        DWORD filter;
        DWORD address;
        Blend blend;
        int layers;            // stages past 0 with a texture
        bool sameSize = false; // the layers' textures the size of stage 0's, as the passes' screen-sized targets are
        D3DFORMAT format = D3DFMT_A8R8G8B8;
    };
    const Case cases[] = {
        {"motionblur", "g_velocity", {0, 0, 0, 1}, D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, kOpaque, 0},
        {"motionblur", "g_velocity", {0.013f, -0.021f, 0, 1}, D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, kOpaque, 0},
        // Taps running past the edges, wrapped around a width that is no power of two, and an opaque format.
        {"motionblur", "g_velocity", {0.45f, -1.3f, 0, 1}, D3DTEXF_LINEAR, D3DTADDRESS_WRAP, kAlpha, 0},
        {"motionblur",
         "g_velocity",
         {-0.6f, 0.7f, 0, 1},
         D3DTEXF_LINEAR,
         D3DTADDRESS_CLAMP,
         kOpaque,
         0,
         false,
         D3DFMT_X8R8G8B8},
        {"motionblur", "g_velocity", {-0.3f, 0.05f, 0, 1}, D3DTEXF_POINT, D3DTADDRESS_WRAP, kAlpha, 0},
        {"motionblur", "g_velocity", {0.002f, 0.1f, 0, 1}, D3DTEXF_LINEAR, D3DTADDRESS_MIRROR, kMultiply, 0},
        {"blend2", "g_BlendFactor1", {1.0f}, D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, kOpaque, 1},
        {"blend2", "g_BlendFactor1", {0.3f}, D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, kAlpha, 1},
        {"blend2", "g_BlendFactor1", {0.55f}, D3DTEXF_POINT, D3DTADDRESS_WRAP, kAdditive, 0},
        {"blend2", "g_BlendFactor1", {0.7f}, D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, kOpaque, 1, true},
        {"blend2", "g_BlendFactor1", {0.45f}, D3DTEXF_LINEAR, D3DTADDRESS_WRAP, kAlpha, 1, true, D3DFMT_X8R8G8B8},
        {"water", "g_BumpScale", {0.02f}, D3DTEXF_LINEAR, D3DTADDRESS_WRAP, kAlpha, 1},
        {"water", "g_BumpScale", {0.3f}, D3DTEXF_POINT, D3DTADDRESS_CLAMP, kOpaque, 1},
        {"layers_color", "", {}, D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, kAlpha, 1},
        {"layers_color", "", {}, D3DTEXF_POINT, D3DTADDRESS_WRAP, kAdditive, 3},
        {"layers_color", "", {}, D3DTEXF_LINEAR, D3DTADDRESS_MIRROR, kMultiply, 2},
        {"texture_color", "", {}, D3DTEXF_LINEAR, D3DTADDRESS_WRAP, kAlpha, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        ++index;
        ExpectFastLoopsMatch(
            96, 80,
            [&](DeviceTest& f) {
                IDirect3DDevice9* d = f.device_;
                d->SetTexture(0, NoiseTexture(f, 37, 24, c.format));
                for (int stage = 1; stage <= c.layers; ++stage)
                    d->SetTexture(static_cast<DWORD>(stage), c.sameSize
                                                                 ? NoiseTexture(f, 37, 24, D3DFMT_A8R8G8B8, true)
                                                                 : NoiseTexture(f, 8 + 5 * stage, 8, D3DFMT_A8R8G8B8));
                SampleStages(d, 4, c.filter, c.address);
                d->SetRenderState(D3DRS_ALPHABLENDENABLE, c.blend != kOpaque);
                d->SetRenderState(D3DRS_SRCBLEND, c.blend == kMultiply ? D3DBLEND_DESTCOLOR : D3DBLEND_SRCALPHA);
                d->SetRenderState(D3DRS_DESTBLEND, c.blend == kAdditive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
                auto pass = std::make_shared<plat::ProgrammablePass>();
                pass->vertex = std::make_shared<LayeredVertexProgram>();
                pass->pixel = plat::effect::FindProgram(c.program, true)->pixelProgram;
                if (!c.values.empty())
                    pass->parameters.Set(c.parameter, c.values.data(), c.values.size());
                if (std::string(c.program) == "blend2") {
                    const float second = 1.0f - c.values[0];
                    pass->parameters.Set("g_BlendFactor2", &second, 1);
                }
                plat::SetProgrammablePass(d, pass);
                // A quad over the whole target with texel centres on pixel centres, a smaller one scaled and
                // tinted by its vertices, and one in perspective (w from 1 to 2.5 across it).
                auto quad = [&](float x0, float y0, float x1, float y1, float w0, float w1, D3DCOLOR top,
                                D3DCOLOR bottom, float uScale) {
                    auto cx = [](float px) { return (px - 0.5f) / 48.0f - 1.0f; };
                    auto cy = [](float py) { return 1.0f - (py - 0.5f) / 40.0f; };
                    const float u = (x1 - x0) / 37.0f * uScale, v = (y1 - y0) / 24.0f * uScale;
                    f.Draw({{cx(x0), cy(y0), w0, top, 0, 0},
                            {cx(x1), cy(y0), w1, top, u, 0},
                            {cx(x1), cy(y1), w1, bottom, u, v},
                            {cx(x0), cy(y1), w0, bottom, 0, v}},
                           {0, 1, 2, 2, 3, 0});
                };
                quad(0, 0, 96, 80, 1, 1, 0xFFFFFFFF, 0xFFFFFFFF, 1.0f);
                quad(7, 5, 60, 50, 1, 1, 0xC0FF8040, 0x40FFFFFF, 1.37f);
                quad(30, 20, 90, 75, 1, 2.5f, 0xFF80C0FF, 0xA0FFFFFF, 0.8f);
                plat::SetProgrammablePass(d, nullptr);
            },
            std::string("case ") + std::to_string(index) + ", " + c.program);
    }
}

} // namespace
} // namespace d3dtest
