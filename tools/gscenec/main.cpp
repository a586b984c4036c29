// gscenec: compiles the demo's "gscene" files (sprites, flip-books, morphs, skins, object clips, collision parts)
// from XML recipes, with atlas cells taken from the UV maps the image generator wrote.
#include "AtlasMap.h"
#include "SceneRecipe.h"
#include "ToolFiles.h"

#include "framework/XmlDocument.h"
#include "framework/cMemoryStream.h"

#include <cstdio>
#include <filesystem>
#include <string>

// Reads the recipe file whole, parses it as XML through an in-memory stream, compiles its root
// element into scene content and writes the serialized gscene to the output path. Atlas UV maps
// come from a callback that CompileScene can call with a texture name. Exit code 2 means wrong
// arguments, 1 any read, parse, compile or write failure, and 0 success, which also prints a
// summary of counts.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: gscenec <recipe.gsx> <atlas map folder> <output.gscene>\n"
                             "  Atlas cells are read from <atlas map folder>/<texture>.map.\n");
        return 2;
    }
    const std::filesystem::path recipePath = argv[1], maps = argv[2], output = argv[3];
    std::string text, error;
    if (!tools::ReadWholeFile(recipePath, text)) {
        std::fprintf(stderr, "gscenec: cannot read the recipe %s\n", recipePath.c_str());
        return 1;
    }
    cMemoryStream stream;
    stream.Write(text.data(), uint32_t(text.size()));
    // Rewinds after the write so that Read starts at the first byte rather than where the write
    // left the position.
    stream.Seek(0, cStream::kSeekBegin);
    XmlDocument document;
    if (!document.Read(stream)) {
        std::fprintf(stderr, "gscenec: %s is not well-formed XML\n", recipePath.c_str());
        return 1;
    }
    const gscenec::AtlasLoader atlases = [&maps](const std::string& texture, gscenec::AtlasMap& map,
                                                 std::string& reason) {
        std::string bytes;
        // For texture "ui" this is <atlas map folder>/ui.map; a missing file and a malformed map
        // both return false with the reason filled in.
        const std::filesystem::path path = maps / (texture + ".map");
        if (!tools::ReadWholeFile(path, bytes)) {
            reason = "cannot read " + path.string();
            return false;
        }
        return gscenec::ParseAtlasMap(bytes, map, reason);
    };
    gscene::GSceneContent content;
    // The compiler's reason names the faulty element and is printed after the recipe path.
    if (!gscenec::CompileScene(document.GetRoot(), atlases, content, error)) {
        std::fprintf(stderr, "gscenec: %s: %s\n", recipePath.c_str(), error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = gscene::WriteGScene(content);
    if (!tools::WriteFileIfChanged(output, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "gscenec: cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("gscenec: %s: %zu meshes, %zu object clips, %zu collision parts, %zu bytes\n",
                output.filename().c_str(), content.sections.meshes.size(), content.sections.objectClips.size(),
                content.sections.collisionParts.size(), bytes.size());
    return 0;
}
