// The UV map of an atlas as the image generator writes it: the texture's name and size, and the texture rectangle
// and pixel size of every named cell.
#pragma once

#include <map>
#include <string>

namespace gscenec {

struct AtlasCell {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    int width = 0;
    int height = 0;
};

struct AtlasMap {
    std::string texture;
    int width = 0;
    int height = 0;
    std::string kind; // plain, button or checkbox
    std::map<std::string, AtlasCell> cells;
};

// False, with the reason and line, when a line is not "atlas ..." (first) or "cell ...".
bool ParseAtlasMap(const std::string& text, AtlasMap& map, std::string& error);

} // namespace gscenec
