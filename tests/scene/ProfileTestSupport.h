// Helpers of the profile tests: a profile folder of its own per test, a profile that appends a generation number
// to its body (as the game's profile appends its state) and counts its saves and loads, and file access.
#pragma once

#include "SceneTestSupport.h"
#include "cTempFolder.h"

#include "framework/BinaryArchive.h"
#include "framework/cSettings.h"
#include "framework/cSingleton.h"
#include "scene/profiles/cProfile.h"
#include "scene/profiles/cProfileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace profiletest {

class TestProfile : public cProfile {
public:
    bool Save() override {
        ++saves;
        return cProfile::Save();
    }
    void Load() override {
        ++loads;
        cProfile::Load();
    }
    void WriteBody(cStream& stream) override {
        cProfile::WriteBody(stream);
        WriteInt32(stream, generation);
    }
    bool ReadBody(cStream& stream) override {
        uint32_t value = 0;
        if (!cProfile::ReadBody(stream) || !ReadUInt32(stream, value))
            return false;
        generation = static_cast<int32_t>(value);
        return true;
    }

    int32_t generation = 0;
    int saves = 0;
    int loads = 0;
};

inline std::unique_ptr<cProfile> CreateTestProfile() {
    return std::make_unique<TestProfile>();
}

// Fresh services and an empty profile folder ("engine_directory") per test.
class ProfileFolder : public scenetest::LogCapture {
protected:
    void SetUp() override {
        scenetest::LogCapture::SetUp();
        cSingleton::DestroyAll();
        folder_ = std::make_unique<cTempFolder>("karvel_profile", false, BaseFolder());
        dir = folder_->Path();
        UseFolder();
    }
    void TearDown() override {
        cSingleton::DestroyAll();
        folder_.reset();
        scenetest::LogCapture::TearDown();
    }
    // Where the test's own folder is made.
    virtual std::filesystem::path BaseFolder() const { return std::filesystem::temp_directory_path(); }
    // After the services were torn down (a restart of the game), the settings need the folder again.
    void UseFolder() { cSettings::Instance()->SetTextValue("engine_directory", dir.string()); }
    cProfileManager* StartManager(int32_t dataVersion = 1) {
        cProfileManager* manager = cProfileManager::Instance();
        manager->Init(CreateTestProfile, dataVersion, 1);
        return manager;
    }
    // Tears every service down and starts the manager again on the same folder, as the next run of the game.
    cProfileManager* Restart(int32_t dataVersion = 1) {
        cSingleton::DestroyAll();
        UseFolder();
        return StartManager(dataVersion);
    }
    // Stops the services and empties the folder, for the next case of a table.
    void EmptyFolder() {
        cSingleton::DestroyAll();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        UseFolder();
    }
    static TestProfile* Current() { return static_cast<TestProfile*>(cProfile::GetCurrent()); }

    std::filesystem::path Path(const std::string& name) const { return dir / name; }
    std::vector<uint8_t> Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream(Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
    // The files of the folder, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    bool Logged(const std::string& part) const {
        for (const std::string& line : log) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    std::unique_ptr<cTempFolder> folder_;
    std::filesystem::path dir;
};

// Little-endian bytes of 4-byte values, for building files by hand.
inline void PutU32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

} // namespace profiletest
