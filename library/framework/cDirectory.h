// The listing of one search pattern ("data\*.*", "*.profile", or a bare name to test whether it exists):
// sub-folders by name and files split into their parts, sorted by name.
#pragma once

#include "framework/cPathParts.h"

#include <string>
#include <vector>

class cDirectory {
public:
    // Lists at once. With prefixCurrentFolder the files' paths start with the current folder.
    explicit cDirectory(const std::string& pattern, bool prefixCurrentFolder = false);

    // Empties both lists and lists again.
    void Refresh();

    const std::string& GetPattern() const { return pattern_; }
    const std::vector<std::string>& GetFolders() const { return folders_; }
    const std::vector<cPathParts>& GetFiles() const { return files_; }

private:
    std::string pattern_;
    std::vector<std::string> folders_;
    std::vector<cPathParts> files_;
    bool prefixCurrentFolder_;
};
