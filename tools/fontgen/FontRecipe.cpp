// Reading the font generator's recipe.
#include "FontRecipe.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

namespace fontgen {

namespace {

// Both ends are included, so 0x20 to 0x7E appends 95 codes. When first is above last, nothing is
// appended.
void AppendRange(std::vector<uint32_t>& codes, uint32_t first, uint32_t last) {
    for (uint32_t code = first; code <= last; ++code)
        codes.push_back(code);
}

// The whole text must be one number, so "12px", an empty word and " 12" all fail. std::from_chars
// takes a leading minus but not a plus.
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

bool IsPowerOfTwo(int value) {
    // value & (value - 1) clears the lowest set bit, so only a single set bit leaves zero: 64 & 63
    // is 0, while 96 & 95 is 64.
    return value > 0 && (value & (value - 1)) == 0;
}

} // namespace

// Appends to codes without clearing it. Codes repeated across sets are removed later, by
// ParseRecipe.
bool AppendCharacterSet(const std::string& setName, std::vector<uint32_t>& codes) {
    if (setName == "ascii") {
        // The blank gets a glyph too, so that typing it is accepted; the layout advances it by the font's space.
        AppendRange(codes, 0x20, 0x7E);
    } else if (setName == "latin1") {
        AppendRange(codes, 0xA0, 0xFF);
    } else if (setName == "cyrillic") {
        AppendRange(codes, 0x400, 0x45F);
    } else if (setName == "ellipsis") {
        codes.push_back(0x2026);
    } else {
        return false;
    }
    return true;
}

// Appends to fonts. Line numbers count blank and comment lines too, so messages name the line as
// it stands in the file.
bool ParseRecipe(const std::string& text, std::vector<FontRecipe>& fonts, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    std::set<std::string> names;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        // Every word read by >> has at least one character, so words[0][0] exists. Only a first
        // word that starts with "#" makes a comment; "a #b" is a field.
        if (words.empty() || words[0][0] == '#')
            continue;
        const std::string where = "recipe line " + std::to_string(number) + ": ";
        if (words.size() != 5 && words.size() != 6) {
            error = where +
                    "expected 5 fields (name, TrueType file, pixel size, character sets, atlas size) and an optional "
                    "outline, found " +
                    std::to_string(words.size());
            return false;
        }
        FontRecipe font;
        font.name = words[0];
        font.ttf = words[1];
        font.line = number;
        // A name seen before makes insert return false in second, which rejects the line.
        if (!names.insert(font.name).second) {
            error = where + "font \"" + font.name + "\" is listed twice";
            return false;
        }
        if (!ParseInt(words[2], font.pixelSize) || font.pixelSize < 4 || font.pixelSize > 256) {
            error = where + "pixel size \"" + words[2] + "\" is not a number from 4 to 256";
            return false;
        }
        if (!ParseInt(words[4], font.atlasSize) || !IsPowerOfTwo(font.atlasSize) || font.atlasSize < 64 ||
            font.atlasSize > 4096) {
            error = where + "atlas size \"" + words[4] + "\" is not a power of two from 64 to 4096";
            return false;
        }
        if (words.size() == 6) {
            const std::string prefix = "outline=";
            // rfind with position 0 matches only at the start, so the test means "starts with
            // outline=".
            if (words[5].rfind(prefix, 0) != 0 || !ParseInt(words[5].substr(prefix.size()), font.outline) ||
                font.outline < 1 || font.outline > 4) {
                error = where + "\"" + words[5] + "\" is not an outline from outline=1 to outline=4";
                return false;
            }
        }
        std::string sets = words[3];
        // The loop ends when start passes the end. For "ascii+latin1", the first pass reads
        // "ascii" (plus is 5) and the second reads "latin1" (plus becomes 12); start is then 13
        // and the loop stops. A trailing or doubled "+" yields an empty name, which is rejected as
        // unknown.
        for (size_t start = 0; start <= sets.size();) {
            size_t plus = sets.find('+', start);
            if (plus == std::string::npos)
                plus = sets.size();
            const std::string setName = sets.substr(start, plus - start);
            if (!AppendCharacterSet(setName, font.characters)) {
                error = where + "unknown character set \"" + setName + "\" (known: ascii, latin1, cyrillic, ellipsis)";
                return false;
            }
            start = plus + 1;
        }
        // Sorting and removing duplicates keeps the promise of FontRecipe.characters: ascending
        // codes, each once.
        std::sort(font.characters.begin(), font.characters.end());
        font.characters.erase(std::unique(font.characters.begin(), font.characters.end()), font.characters.end());
        fonts.push_back(std::move(font));
    }
    // A recipe of only blank or comment lines ends up here.
    if (fonts.empty()) {
        error = "the recipe lists no font";
        return false;
    }
    return true;
}

} // namespace fontgen
