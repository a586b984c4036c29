// Reading atlas UV maps.
#include "AtlasMap.h"

#include <cmath>
#include <sstream>

namespace gscenec {

// The map is reset first. The classic locale makes "." the decimal point whatever the global
// locale is.
bool ParseAtlasMap(const std::string& text, AtlasMap& map, std::string& error) {
    map = AtlasMap();
    std::istringstream lines(text);
    lines.imbue(std::locale::classic());
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (line.empty())
            continue;
        std::istringstream words(line);
        words.imbue(std::locale::classic());
        std::string key;
        words >> key;
        if (number == 1 && key == "atlas") {
            words >> map.texture >> map.width >> map.height >> map.kind;
            if (!words || map.width <= 0 || map.height <= 0) {
                error = "line 1: damaged atlas header";
                return false;
            }
            continue;
        }
        std::string name;
        AtlasCell cell;
        words >> name >> cell.u0 >> cell.v0 >> cell.u1 >> cell.v1 >> cell.width >> cell.height;
        // A first line that is not an atlas header fails here too. A repeated cell name replaces
        // the earlier cell.
        if (number == 1 || key != "cell" || !words || cell.width <= 0 || cell.height <= 0) {
            error =
                "line " + std::to_string(number) + ": \"cell <name> <u0> <v0> <u1> <v1> <width> <height>\" expected";
            return false;
        }
        map.cells[name] = cell;
    }
    // A map without a header fails here. A header with no cells is accepted.
    if (map.texture.empty()) {
        error = "the map is empty";
        return false;
    }
    return true;
}

} // namespace gscenec
