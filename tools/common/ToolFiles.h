// File helpers shared by the demo-data generators: whole-file reading, and writing that leaves a file alone when
// its bytes would not change (so unchanged outputs keep their time stamps and later steps do not rerun).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace tools {

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

// Creates the parent folders as needed. False when the file cannot be written.
bool WriteFileIfChanged(const std::filesystem::path& path, const void* data, size_t size);

} // namespace tools
