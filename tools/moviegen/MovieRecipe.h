// The movie recipe: one line per movie with its picture size, frame rate, length, sound track and alpha companion.
#pragma once

#include <string>
#include <vector>

struct MovieRecipe {
    std::string name;
    // Multiples of 16: the picture fills the whole encoded frame.
    int width = 320;
    int height = 240;
    int fps = 15;
    float seconds = 4.0f;
    // 0: a silent movie.
    int audioRate = 0;
    int audioChannels = 1;
    float toneHz = 440.0f;
    // Also make "<name>_alpha", whose luma is the picture's alpha.
    bool alpha = false;
};

// "movie <name> size=<w>x<h> fps=<n> seconds=<s> [audio=<rate>:<channels>] [tone=<hz>] [alpha=yes]" lines;
// "#" starts a comment. False with a message naming the line on a mistake.
bool ParseMovieRecipes(const std::string& text, std::vector<MovieRecipe>& out, std::string& error);
