// moviegen: makes the demo's movies from a recipe file.
// Usage: moviegen <recipe> <data folder>; movies go to <data>/movies as "<name>.ogv" (and "<name>_alpha.ogv").
#include "MovieEncoder.h"
#include "MovieRecipe.h"
#include "ToolFiles.h"

#include <cstdio>
#include <filesystem>

namespace {

// Encodes one movie and passes the bytes to WriteFileIfChanged. Either failure is reported on
// stderr and returns false; success prints the path and the byte count.
bool Write(const std::filesystem::path& path, const MovieRecipe& recipe, bool alphaCompanion) {
    std::vector<uint8_t> bytes;
    if (!EncodeMovie(recipe, alphaCompanion, bytes)) {
        std::fprintf(stderr, "moviegen: the encoders refused %s\n", recipe.name.c_str());
        return false;
    }
    if (!tools::WriteFileIfChanged(path, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "moviegen: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("moviegen: %s (%zu bytes)\n", path.string().c_str(), bytes.size());
    return true;
}

} // namespace

// Exit code 2 means a wrong argument count. Exit code 1 means the recipe could not be read or
// parsed, or any movie failed.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: moviegen <recipe> <data folder>\n");
        return 2;
    }
    std::string text;
    if (!tools::ReadWholeFile(argv[1], text)) {
        std::fprintf(stderr, "moviegen: cannot read the recipe %s\n", argv[1]);
        return 1;
    }
    std::vector<MovieRecipe> movies;
    std::string error;
    if (!ParseMovieRecipes(text, movies, error)) {
        std::fprintf(stderr, "moviegen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[2]) / "movies";
    bool ok = true;
    for (const MovieRecipe& movie : movies) {
        // Write comes before the && so it still runs after an earlier failure. Every movie is
        // attempted, and a failure only decides the exit code.
        ok = Write(folder / (movie.name + ".ogv"), movie, false) && ok;
        if (movie.alpha)
            ok = Write(folder / (movie.name + "_alpha.ogv"), movie, true) && ok;
    }
    return ok ? 0 : 1;
}
