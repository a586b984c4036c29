// Reading the movie recipe's lines.
#include "MovieRecipe.h"

#include <cstdio>
#include <sstream>

namespace {

// Applies one key of a movie line to the recipe and returns false for an unknown key or an
// out-of-range value. The trailing %c rejects extra characters: "320x240p" fills three fields, so
// sscanf returns 3 and the size is refused, while "320x240" returns 2.
bool ParseKey(const std::string& key, const std::string& value, MovieRecipe& movie) {
    int a = 0, b = 0;
    char tail = 0;
    if (key == "size") {
        // Both sides must be multiples of 16, from 16 up to 1920 wide and 1088 high. 1920x1080
        // fails because 1080 % 16 is 8, and 1920x1088 passes.
        if (std::sscanf(value.c_str(), "%dx%d%c", &a, &b, &tail) != 2 || a < 16 || b < 16 || a > 1920 || b > 1088 ||
            a % 16 || b % 16)
            return false;
        movie.width = a;
        movie.height = b;
        return true;
    }
    // fps, seconds and tone are scanned straight into the recipe, so a refused value is already
    // stored. The caller then drops the whole parse.
    if (key == "fps")
        return std::sscanf(value.c_str(), "%d%c", &movie.fps, &tail) == 1 && movie.fps >= 1 && movie.fps <= 60;
    if (key == "seconds") {
        return std::sscanf(value.c_str(), "%f%c", &movie.seconds, &tail) == 1 && movie.seconds > 0.0f &&
               movie.seconds <= 60.0f;
    }
    if (key == "audio") {
        if (std::sscanf(value.c_str(), "%d:%d%c", &a, &b, &tail) != 2 || a < 8000 || a > 96000 || b < 1 || b > 2)
            return false;
        movie.audioRate = a;
        movie.audioChannels = b;
        return true;
    }
    if (key == "tone")
        return std::sscanf(value.c_str(), "%f%c", &movie.toneHz, &tail) == 1 && movie.toneHz > 0.0f;
    if (key == "alpha") {
        // Any value other than "yes" clears the flag, and only "yes" or "no" return true.
        movie.alpha = value == "yes";
        return value == "yes" || value == "no";
    }
    return false;
}

} // namespace

// Each movie line starts from the MovieRecipe defaults, and a key given twice keeps its later
// value. Movies are appended to out, which is not cleared, so movies from lines before a failing
// line stay in it.
bool ParseMovieRecipes(const std::string& text, std::vector<MovieRecipe>& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;
        MovieRecipe movie;
        if (word != "movie" || !(words >> movie.name)) {
            error = "line " + std::to_string(number) + ": expected \"movie <name> ...\"";
            return false;
        }
        while (words >> word) {
            const size_t equals = word.find('=');
            // A word without "=", or with an empty value such as "fps=", fails here.
            if (equals == std::string::npos || !ParseKey(word.substr(0, equals), word.substr(equals + 1), movie)) {
                error = "line " + std::to_string(number) + ": bad setting \"" + word + "\"";
                return false;
            }
        }
        out.push_back(movie);
    }
    return true;
}
