// Drawing and encoding the generated movies: a test picture (colour bars, a moving disc, the frame number) as
// Theora with a Vorbis tone track, and the alpha companion whose luma is the picture's alpha.
#pragma once

#include "MovieRecipe.h"

#include <cstdint>
#include <vector>

// One frame as 4:2:0 planes of the recipe's size (chroma planes of half the size each way).
struct MoviePicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> y, u, v;
};

// Frame n of the movie: the picture, or for the companion the alpha mask (luma 16..235, chroma 128).
MoviePicture DrawMovieFrame(const MovieRecipe& recipe, int frame, bool alphaCompanion);
// The tone track's samples, interleaved, in -1..1.
std::vector<float> MakeToneTrack(const MovieRecipe& recipe);
// The whole Ogg file; the companion is always silent. The same recipe gives the same bytes on every run.
// False when an encoder refuses the settings.
bool EncodeMovie(const MovieRecipe& recipe, bool alphaCompanion, std::vector<uint8_t>& out);
