// fontgen: makes fonts in the engine's format (glyph atlas PNG pages and a declaration file of "font" resources)
// from TrueType files, as a recipe lists them.
#include "FontBuilder.h"
#include "FontRecipe.h"
#include "ToolFiles.h"

#include "platform/image/ImageFile.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Used only when no third argument is given.
constexpr const char* kDefaultFontFolder = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kDeclarationFile = "fonts.resource";

int Usage() {
    std::fprintf(stderr,
                 "usage: fontgen <recipe> <output folder> [<font folder>]\n"
                 "  Writes <name>_<page>.png for every font of the recipe and %s declaring them.\n"
                 "  TrueType files are looked up in the font folder (default %s).\n",
                 kDeclarationFile, kDefaultFontFolder);
    // Wrong usage exits with 2, apart from the 1 that every other failure returns.
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4)
        return Usage();
    const std::string recipePath = argv[1];
    const std::filesystem::path output = argv[2];
    // A relative font folder resolves against the working directory.
    const std::filesystem::path fontFolder = argc > 3 ? argv[3] : kDefaultFontFolder;

    std::string recipeText, error;
    if (!tools::ReadWholeFile(recipePath, recipeText)) {
        std::fprintf(stderr, "fontgen: cannot read the recipe %s\n", recipePath.c_str());
        return 1;
    }
    std::vector<fontgen::FontRecipe> recipes;
    if (!fontgen::ParseRecipe(recipeText, recipes, error)) {
        std::fprintf(stderr, "fontgen: %s: %s\n", recipePath.c_str(), error.c_str());
        return 1;
    }
    std::error_code created;
    // With an error_code this call does not throw. A folder that already exists leaves created
    // clear.
    std::filesystem::create_directories(output, created);
    if (created) {
        std::fprintf(stderr, "fontgen: cannot create the folder %s: %s\n", output.c_str(), created.message().c_str());
        return 1;
    }

    // The declaration text grows font by font and is written once, at the end. Any earlier failure
    // returns before the write, while pages written before it stay on disk.
    std::string declarations = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n";
    for (size_t i = 0; i < recipes.size(); ++i) {
        const fontgen::FontRecipe& recipe = recipes[i];
        // An absolute TrueType path in the recipe bypasses the font folder.
        const std::filesystem::path ttf = std::filesystem::path(recipe.ttf).is_absolute()
                                              ? std::filesystem::path(recipe.ttf)
                                              : fontFolder / recipe.ttf;
        fontgen::BuiltFont font;
        if (!fontgen::BuildFont(recipe, ttf.string(), font, error)) {
            std::fprintf(stderr, "fontgen: %s (recipe line %d): %s\n", recipe.name.c_str(), recipe.line, error.c_str());
            return 1;
        }
        // A missing glyph only warns. The font is still built and declared without that glyph.
        for (uint32_t code : font.missing)
            std::fprintf(stderr, "fontgen: %s: %s has no glyph for U+%04X, left out\n", recipe.name.c_str(),
                         ttf.c_str(), code);
        for (size_t page = 0; page < font.pages.size(); ++page) {
            const fontgen::AtlasPage& atlas = font.pages[page];
            std::vector<uint8_t> png;
            const std::filesystem::path path = output / fontgen::PageFileName(font, static_cast<int>(page));
            // WriteFileIfChanged leaves an unchanged page untouched, so its time stamp stays.
            if (!plat::EncodePng(atlas.argb.data(), uint32_t(atlas.width), uint32_t(atlas.height), png) ||
                !tools::WriteFileIfChanged(path, png.data(), png.size())) {
                std::fprintf(stderr, "fontgen: cannot write %s\n", path.c_str());
                return 1;
            }
        }
        declarations += fontgen::FontElement(font);
        // pages.front() is safe here: BuildFont starts pageHeights with one entry, so a built font
        // has at least one page.
        std::printf("fontgen: [%zu/%zu] %s: %zu glyphs, line height %d, %zu page(s) %dx%d\n", i + 1, recipes.size(),
                    font.name.c_str(), font.glyphs.size(), font.lineHeight, font.pages.size(), font.pages.front().width,
                    font.pages.front().height);
        // Flushing shows each font's progress at once, even when stdout is a pipe.
        std::fflush(stdout);
    }
    declarations += "</resources>\n";
    const std::filesystem::path declarationPath = output / kDeclarationFile;
    // The declaration is written last, so it only names pages that were written.
    if (!tools::WriteFileIfChanged(declarationPath, declarations.data(), declarations.size())) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", declarationPath.c_str());
        return 1;
    }
    std::printf("fontgen: wrote %s\n", declarationPath.c_str());
    return 0;
}
