// Turning recipes into mono float samples (-1..1): tones with sweeps, envelopes and chords, and music loops
// whose note tails wrap around the loop's end so the loop joins without a click.
#pragma once

#include "SoundRecipe.h"

#include <vector>

std::vector<float> RenderSound(const SoundRecipe& sound, int rate);
std::vector<float> RenderMusic(const MusicRecipe& music, int rate);
// Seconds of one pass of the music's bars.
float MusicLength(const MusicRecipe& music);
