// Writing decoded YUV frames into 32-bit ARGB pixels: raw Y, U and V for the movie shader, BT.601 through
// integer tables on the CPU, and the alpha of an alpha movie.
#pragma once

#include "movie/cMovieFrameTarget.h"

#include <cstdint>

// The BT.601 tables: five of 256 ints and the clamp over every 16-bit signed index. Built once at start-up.
struct cMovieConversionTables {
    int yt[256];
    int rv[256];
    int gu[256];
    int gv[256];
    int bu[256];
    // Indexed by value + 32768.
    uint8_t clamp[65536];
};

void BuildMovieConversionTables();
const cMovieConversionTables& GetMovieConversionTables();

// The CPU conversion of one pixel, as 0xAARRGGBB with the given alpha.
uint32_t ConvertYuvPixel(uint8_t y, uint8_t u, uint8_t v, uint8_t alpha);
// The alpha of an alpha movie's luma: trunc(255 x (Y - 16) / 219), clamped to 0..255.
uint8_t AlphaFromLuma(uint8_t y);

// Writes the frame over width x height pixels of the bits by the mode; rawYuv puts Y, U and V into red, green and
// blue as they are. Each plane is read within its own size (a smaller plane repeats its last row and column).
void ConvertMovieFrame(const cYuvFrame& frame, uint8_t* bits, int32_t pitch, int width, int height, int mode,
                       bool rawYuv);
// Locks the target's texture and converts over the texture's size; the mode and path follow the target and the
// movie module's settings.
void ConvertMovieFrame(const cYuvFrame& frame, cMovieFrameTarget& target);
