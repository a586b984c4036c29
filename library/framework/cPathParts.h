// A path split at its last "\" and the last "." of the file name ("/" is an ordinary character here).
#pragma once

#include <string>

class cPathParts {
public:
    cPathParts() = default;
    explicit cPathParts(const std::string& path);

    std::string path;          // the full path, unchanged
    std::string extension;     // after the last "." of the file name, lower-cased; empty without a "."
    std::string folder;        // before the last "\"; empty without one
    std::string name;          // the file name without folder and extension
    std::string folderAndName; // folder + "\" + name ("\" + name when there is no folder)
};
