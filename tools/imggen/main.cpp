// imggen: draws the demo's pictures (textures, atlases with their UV maps, wallpapers, cursor images) from a
// recipe of drawing steps.
#include "ImageRecipe.h"
#include "ImageWriters.h"
#include "LabelRenderer.h"
#include "ToolFiles.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Used when the optional fourth argument is absent.
constexpr const char* kDefaultFontFolder = "/usr/share/fonts/truetype/dejavu";

int Usage() {
    std::fprintf(stderr,
                 "usage: imggen <recipe> <demo folder> <work folder> [<font folder>]\n"
                 "  Draws every picture of the recipe into the demo folder (paths starting with \"@\" into the\n"
                 "  work folder) and writes the UV map of every atlas to <work folder>/maps/<texture>.map.\n"
                 "  Label fonts are looked up in the font folder (default %s).\n",
                 kDefaultFontFolder);
    // Exit code 2 means wrong usage; every other failure returns 1.
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5)
        return Usage();
    const std::filesystem::path recipePath = argv[1];
    const std::filesystem::path demo = argv[2];
    const std::filesystem::path work = argv[3];
    // One renderer serves every job, so a font opened for one picture stays open for the ones
    // after it.
    imggen::LabelRenderer labels(argc > 4 ? argv[4] : kDefaultFontFolder);

    std::string text, error;
    if (!tools::ReadWholeFile(recipePath, text)) {
        std::fprintf(stderr, "imggen: cannot read the recipe %s\n", recipePath.c_str());
        return 1;
    }
    imggen::ImageRecipe recipe;
    if (!imggen::ParseImageRecipe(text, recipe, error)) {
        std::fprintf(stderr, "imggen: %s: %s\n", recipePath.c_str(), error.c_str());
        return 1;
    }
    size_t done = 0;
    // Jobs run in recipe order; the first failure stops the run with exit code 1, and the files
    // written by earlier jobs remain.
    for (const imggen::ImageJob& job : recipe.jobs) {
        imggen::RenderedImage image;
        std::vector<uint8_t> bytes;
        if (!imggen::RenderJob(recipe, job, labels, image, error) ||
            !imggen::EncodeByExtension(job.path, image.argb, image.width, image.height, job.quality, bytes, error)) {
            std::fprintf(stderr, "imggen: %s: %s: %s\n", recipePath.c_str(), job.path.c_str(), error.c_str());
            return 1;
        }
        // A leading "@" is stripped and the rest is joined to the work folder; any other path goes
        // under the demo folder.
        const std::filesystem::path target = job.path[0] == '@' ? work / job.path.substr(1) : demo / job.path;
        if (!tools::WriteFileIfChanged(target, bytes.data(), bytes.size())) {
            std::fprintf(stderr, "imggen: cannot write %s\n", target.c_str());
            return 1;
        }
        // Each atlas kind (plain, button or checkbox) gets a map named only by TextureName, so
        // atlases must differ in file name once folder and extension are dropped.
        if (job.atlas != imggen::AtlasKind::kNone) {
            const std::string map = imggen::AtlasMapText(job, image);
            const std::filesystem::path mapPath = work / "maps" / (imggen::TextureName(job.path) + ".map");
            if (!tools::WriteFileIfChanged(mapPath, map.data(), map.size())) {
                std::fprintf(stderr, "imggen: cannot write %s\n", mapPath.c_str());
                return 1;
            }
        }
        std::printf("imggen: [%zu/%zu] %s %dx%d, %zu bytes\n", ++done, recipe.jobs.size(), job.path.c_str(),
                    image.width, image.height, bytes.size());
        // Flushed so each progress line appears at once even when stdout is a pipe.
        std::fflush(stdout);
    }
    return 0;
}
