// partc: makes the engine's particle files ("psys" descriptions, "emitter" sets) and their sprite textures from
// an XML recipe.
#include "ParticleRecipe.h"
#include "ToolFiles.h"

#include "framework/cMemoryStream.h"
#include "platform/image/ImageFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Writes the stream's bytes to path. On failure it prints the path and returns false.
bool WriteStream(const std::filesystem::path& path, cMemoryStream& stream) {
    if (tools::WriteFileIfChanged(path, stream.GetData(), stream.GetSize()))
        return true;
    std::fprintf(stderr, "partc: cannot write %s\n", path.string().c_str());
    return false;
}

} // namespace

// Exit code 2 means a wrong argument count. Exit code 1 means the recipe could not be read or
// parsed, or the first file that failed to write; files written before that failure stay on disk.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: partc <recipe.psx> <output folder>\n");
        return 2;
    }
    std::string text, error;
    if (!tools::ReadWholeFile(argv[1], text)) {
        std::fprintf(stderr, "partc: cannot read the recipe %s\n", argv[1]);
        return 1;
    }
    partc::Recipe recipe;
    if (!partc::ReadRecipe(text, recipe, error)) {
        std::fprintf(stderr, "partc: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::filesystem::path folder(argv[2]);
    std::error_code code;
    // The error_code overload does not throw, and its result is not checked. A folder that could
    // not be made shows up as the first write error instead.
    std::filesystem::create_directories(folder, code);
    int written = 0;
    // Files are written in this order: psys descriptions, then emitter sets, then sprite PNGs,
    // each named after its recipe name. written counts all three kinds.
    for (auto& [name, desc] : recipe.particles) {
        cMemoryStream stream;
        desc.Write(stream);
        if (!WriteStream(folder / (name + ".psys"), stream))
            return 1;
        ++written;
    }
    for (auto& [name, set] : recipe.emitters) {
        cMemoryStream stream;
        set->Write(stream);
        if (!WriteStream(folder / (name + ".emitter"), stream))
            return 1;
        ++written;
    }
    for (const partc::Sprite& sprite : recipe.sprites) {
        std::vector<uint8_t> png;
        const std::vector<uint32_t> pixels = partc::DrawSprite(sprite);
        const auto size = static_cast<uint32_t>(sprite.size);
        const std::filesystem::path path = folder / (sprite.name + ".png");
        // An encoding failure and a write failure print the same message.
        if (!plat::EncodePng(pixels.data(), size, size, png) ||
            !tools::WriteFileIfChanged(path, png.data(), png.size())) {
            std::fprintf(stderr, "partc: cannot write %s\n", path.string().c_str());
            return 1;
        }
        ++written;
    }
    std::printf("partc: %d particle files in %s\n", written, folder.string().c_str());
    return 0;
}
