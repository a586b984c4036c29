// Whole-file reading and change-aware writing for the generators.
#include "ToolFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tools {

// Binary mode keeps the bytes exactly as stored. When the file cannot be opened, bytes is left as
// it was and the result is false.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream text;
    text << file.rdbuf();
    bytes = text.str();
    return true;
}

bool WriteFileIfChanged(const std::filesystem::path& path, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    std::string old;
    // The size test runs first, so std::equal never reads past the end of data. An identical file
    // is not rewritten and still counts as written.
    if (ReadWholeFile(path, old) && old.size() == size && std::equal(old.begin(), old.end(), bytes))
        return true;
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes, static_cast<std::streamsize>(size));
    return static_cast<bool>(file);
}

} // namespace tools
