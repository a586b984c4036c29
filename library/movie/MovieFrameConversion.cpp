// The frame conversion and its tables.
#include "movie/MovieFrameConversion.h"

#include "graphics/directx/DirectXGlobals.h"
#include "graphics/directx/cDirectXTexture.h"
#include "movie/MoviePlayback.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The tables are filled once, on the first call to GetMovieConversionTables, and are read directly
// by ColourRow afterwards.
cMovieConversionTables g_tables;
bool g_tablesBuilt = false;

// Pointers to the row of each plane that a picture row reads.
struct RowSources {
    const uint8_t* y;
    const uint8_t* u;
    const uint8_t* v;
};

// The stride can exceed the width. The product is formed as ptrdiff_t so that large rows times
// stride do not overflow int.
const uint8_t* PlaneRow(const cYuvPlane& plane, int row) {
    return plane.data + static_cast<std::ptrdiff_t>(row) * plane.stride;
}

// Rejecting zero sizes here keeps the divisions by plane width and height in ScaledRow and
// ScaledColumn away from zero.
bool PlaneUsable(const cYuvPlane& plane) {
    return plane.data && plane.width > 0 && plane.height > 0;
}

// The row of a plane that picture row y reads: scaled by the plane's share of the luma height, then clamped.
int ScaledRow(int y, const cYuvPlane& plane, const cYuvPlane& luma) {
    // For example, luma height 480 and chroma height 240 give factor 2, so row 479 reads chroma
    // row 239. A plane taller than luma gives factor 0, which is raised to 1.
    const int factor = std::max(1, luma.height / plane.height);
    return std::min(y / factor, plane.height - 1);
}

int ScaledColumn(int x, const cYuvPlane& plane, const cYuvPlane& luma) {
    const int factor = std::max(1, luma.width / plane.width);
    return std::min(x / factor, plane.width - 1);
}

inline uint32_t CpuRgb(const cMovieConversionTables& t, int y, int u, int v) {
    const int luma = t.yt[y];
    // The +32768 shifts the signed sum into the clamp table's index range. For example, y = 235
    // and u = v = 128 give yt 254 and no chroma term, so every channel is 254.
    const uint32_t r = t.clamp[luma + t.rv[v] + 32768];
    const uint32_t g = t.clamp[luma - t.gu[u] - t.gv[v] + 32768];
    const uint32_t b = t.clamp[luma + t.bu[u] + 32768];
    return r << 16 | g << 8 | b;
}

// Raw stores Y, U and V unconverted in the red, green and blue bytes. KeepAlpha keeps the alpha
// byte already in the target; otherwise the pixel becomes opaque.
template <bool Raw, bool KeepAlpha>
void ColourRow(uint32_t* out, int width, const RowSources& row, const int* chromaColumn, const int* lumaColumn) {
    const cMovieConversionTables& t = g_tables;
    for (int x = 0; x < width; ++x) {
        const int y = row.y[lumaColumn ? lumaColumn[x] : x];
        // Without column tables, the half-width chroma plane is read at x / 2.
        const int c = chromaColumn ? chromaColumn[x] : x >> 1;
        const int u = row.u[c], v = row.v[c];
        const uint32_t rgb = Raw ? static_cast<uint32_t>(y << 16 | u << 8 | v) : CpuRgb(t, y, u, v);
        out[x] = (KeepAlpha ? (out[x] & 0xFF000000u) : 0xFF000000u) | rgb;
    }
}

} // namespace

void BuildMovieConversionTables() {
    cMovieConversionTables& t = g_tables;
    // Arithmetic shifts without a rounding term, as the shader's factors are.
    for (int i = 0; i < 256; ++i) {
        // The shifts on negative products round down. For example, rv[0] = (409 * -128) >> 8 =
        // -52352 >> 8 = -205.
        t.yt[i] = (298 * (i - 16)) >> 8;
        t.rv[i] = (409 * (i - 128)) >> 8;
        t.gu[i] = (100 * (i - 128)) >> 8;
        t.gv[i] = (208 * (i - 128)) >> 8;
        t.bu[i] = (516 * (i - 128)) >> 8;
    }
    // Index i holds i - 32768 clamped to 0..255, which covers every sum CpuRgb can form.
    for (int i = 0; i < 65536; ++i) {
        const int value = i - 32768;
        t.clamp[i] = static_cast<uint8_t>(std::clamp(value, 0, 255));
    }
    g_tablesBuilt = true;
}

const cMovieConversionTables& GetMovieConversionTables() {
    if (!g_tablesBuilt)
        BuildMovieConversionTables();
    return g_tables;
}

uint32_t ConvertYuvPixel(uint8_t y, uint8_t u, uint8_t v, uint8_t alpha) {
    return static_cast<uint32_t>(alpha) << 24 | CpuRgb(GetMovieConversionTables(), y, u, v);
}

uint8_t AlphaFromLuma(uint8_t y) {
    // For example, 16 gives 0, 235 gives 255, and 126 gives 255 * 110 / 219 = 128. Values below 16
    // clamp to 0.
    return static_cast<uint8_t>(std::clamp(255 * (static_cast<int>(y) - 16) / 219, 0, 255));
}

void ConvertMovieFrame(const cYuvFrame& frame, uint8_t* bits, int32_t pitch, int width, int height, int mode,
                       bool rawYuv) {
    const cYuvPlane& luma = frame.planes[0];
    if (!bits || width <= 0 || height <= 0 || !PlaneUsable(luma))
        return;
    // The tables are built here because ColourRow reads g_tables without checking the flag.
    GetMovieConversionTables();
    // The alpha mode writes only the top byte from luma and leaves the colour bytes as they are.
    // Columns and rows beyond the luma plane repeat its last column or row.
    if (mode == cMovieFrameTarget::kModeAlpha) {
        std::vector<int> columns;
        const bool direct = luma.width >= width;
        if (!direct) {
            columns.resize(static_cast<size_t>(width));
            for (int x = 0; x < width; ++x)
                columns[x] = std::min(x, luma.width - 1);
        }
        for (int y = 0; y < height; ++y) {
            const uint8_t* source = PlaneRow(luma, std::min(y, luma.height - 1));
            auto* out = reinterpret_cast<uint32_t*>(bits + static_cast<std::ptrdiff_t>(y) * pitch);
            for (int x = 0; x < width; ++x)
                out[x] = (out[x] & 0x00FFFFFFu) | uint32_t(AlphaFromLuma(source[direct ? x : columns[x]])) << 24;
        }
        return;
    }
    const cYuvPlane& cb = frame.planes[1];
    const cYuvPlane& cr = frame.planes[2];
    if (!PlaneUsable(cb) || !PlaneUsable(cr))
        return;
    // The usual 4:2:0 layout of a frame at least as large as the picture reads without column tables.
    const bool halfChroma =
        cb.width == cr.width && cb.height == cr.height && cb.width * 2 == luma.width && cb.height * 2 == luma.height;
    const bool plain = halfChroma && luma.width >= width && luma.height >= height;
    std::vector<int> lumaColumns, chromaColumns;
    if (!plain) {
        lumaColumns.resize(static_cast<size_t>(width));
        chromaColumns.resize(static_cast<size_t>(width));
        for (int x = 0; x < width; ++x) {
            lumaColumns[x] = std::min(x, luma.width - 1);
            // Both chroma planes are read at one column: the smaller one's bound holds for both.
            chromaColumns[x] = std::min(ScaledColumn(lumaColumns[x], cb, luma), ScaledColumn(lumaColumns[x], cr, luma));
        }
    }
    const int* lumaColumn = plain ? nullptr : lumaColumns.data();
    const int* chromaColumn = plain ? nullptr : chromaColumns.data();
    // The colour mode keeps the alpha that the alpha mode wrote. Every other mode writes opaque
    // pixels.
    const bool keepAlpha = mode == cMovieFrameTarget::kModeColour;
    for (int y = 0; y < height; ++y) {
        const int lumaRow = std::min(y, luma.height - 1);
        const RowSources row{PlaneRow(luma, lumaRow), PlaneRow(cb, ScaledRow(lumaRow, cb, luma)),
                             PlaneRow(cr, ScaledRow(lumaRow, cr, luma))};
        auto* out = reinterpret_cast<uint32_t*>(bits + static_cast<std::ptrdiff_t>(y) * pitch);
        // The template choice is made once per row, so the pixel loop runs without these branches.
        if (rawYuv)
            keepAlpha ? ColourRow<true, true>(out, width, row, chromaColumn, lumaColumn)
                      : ColourRow<true, false>(out, width, row, chromaColumn, lumaColumn);
        else
            keepAlpha ? ColourRow<false, true>(out, width, row, chromaColumn, lumaColumn)
                      : ColourRow<false, false>(out, width, row, chromaColumn, lumaColumn);
    }
}

void ConvertMovieFrame(const cYuvFrame& frame, cMovieFrameTarget& target) {
    if (!target.Lock())
        return;
    // With a movie shader named and shaders enabled, the raw Y, U and V bytes are written and the
    // shader converts them.
    const bool rawYuv = !GetMovieShaderName().empty() && g_shadersEnabled;
    // The picture size comes from the texture, not the frame. The converter clamps or scales the
    // frame's planes to that size.
    ConvertMovieFrame(frame, target.bits, target.pitch, target.texture->GetWidth(), target.texture->GetHeight(),
                      target.mode, rawYuv);
}
