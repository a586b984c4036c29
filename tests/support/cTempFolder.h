// A fresh temporary folder for one test, removed with all it holds when the test is done; made the current folder
// on request (the previous one comes back at the end). Also whole-file helpers for tests that write data files.
#pragma once

#include <filesystem>
#include <string>

class cTempFolder {
public:
    // prefix names the folder ("<base>/<prefix>XXXXXX", base by default the system's temporary folder); with enter
    // the folder becomes the current folder.
    explicit cTempFolder(const std::string& prefix, bool enter = false, const std::filesystem::path& base = {});
    cTempFolder(const cTempFolder&) = delete;
    cTempFolder& operator=(const cTempFolder&) = delete;
    ~cTempFolder();

    const std::filesystem::path& Path() const { return path_; }
    // path under the folder.
    std::filesystem::path operator/(const std::filesystem::path& path) const { return path_ / path; }

    static void Put(const std::filesystem::path& path, const std::string& bytes);
    static std::string Get(const std::filesystem::path& path);

private:
    std::filesystem::path path_;
    std::filesystem::path saved_; // the current folder before, when entered
};
