// Folder listings.
#include "framework/cDirectory.h"

#include "platform/FileSystem.h"

cDirectory::cDirectory(const std::string& pattern, bool prefixCurrentFolder)
    : pattern_(pattern), prefixCurrentFolder_(prefixCurrentFolder) {
    Refresh();
}

void cDirectory::Refresh() {
    folders_.clear();
    files_.clear();
    std::string prefix;
    if (prefixCurrentFolder_) {
        prefix = plat::GetCurrentFolder();
        // Adds a backslash unless the folder already ends in a separator, so names join as
        // folder\name; an empty folder gives just the backslash.
        if (prefix.empty() || (prefix.back() != '\\' && prefix.back() != '/'))
            prefix += "\\";
    }
    for (const plat::DirectoryEntry& entry : plat::ListDirectory(pattern_)) {
        // Folders keep their bare names; only files get the prefix.
        if (entry.isDirectory)
            folders_.push_back(entry.name);
        else
            files_.emplace_back(prefix + entry.name);
    }
}
