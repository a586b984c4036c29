// Temporary folders for tests.
#include "cTempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

cTempFolder::cTempFolder(const std::string& prefix, bool enter, const fs::path& base) {
    std::string pattern = ((base.empty() ? fs::temp_directory_path() : base) / (prefix + "XXXXXX")).string();
    // mkdtemp creates the folder and writes its chosen name over the trailing XXXXXX in the buffer
    // itself, so `pattern` then holds the real path.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    path_ = pattern;
    if (enter) {
        // `saved_` is set only when the folder is entered, and the destructor changes back only
        // when it is non-empty.
        saved_ = fs::current_path();
        fs::current_path(path_);
    }
}

cTempFolder::~cTempFolder() {
    // Errors go into `ignored` rather than being thrown from the destructor; changing back first
    // takes the process out of the folder before remove_all deletes it.
    std::error_code ignored;
    if (!saved_.empty())
        fs::current_path(saved_, ignored);
    fs::remove_all(path_, ignored);
}

void cTempFolder::Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string cTempFolder::Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
