// Shared helpers of the resource tests: a scratch folder made current for the test, log capture, and a
// resource type that counts its loads.
#pragma once

#include "cTempFolder.h"
#include "platform/DebugOutput.h"
#include "resource_man/cResource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

// Each test runs in a fresh, empty current folder; sources are named relative to it.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file (making its folders); "/" separates folders here.
    void WriteFile(const std::string& path, const std::string& bytes);
    std::string ReadFile(const std::string& path);

    cTempFolder folder_{"karvel_rm_", true};
    const std::filesystem::path root_ = folder_.Path();
};

// Collects the debugger output (every log line) while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    bool Contains(const std::string& text) const;
    const std::vector<std::string>& GetLines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// The type "counting" (extension "cnt", the common table): counts its loads, unloads and declaration reads.
class cCountingResource : public cResource {
public:
    using cResource::cResource;
    static std::unique_ptr<cResource> Create(const std::string& name, const cResourceSource& source);
    // Registers the type and its extension once per process.
    static void Register();
    static void ResetCounters();

    bool Load() override;
    bool Unload() override;
    void LoadFromXml(const XmlNode& element) override;
    std::string GetTypeName() override { return "counting"; }

    // The "value" attribute read by the last LoadFromXml.
    std::string declaredValue;

    static std::atomic<int> loads;
    static std::atomic<int> unloads;
    static std::atomic<int> xmlLoads;
    // Milliseconds each load takes, to widen races.
    static std::atomic<int> loadDelay;
};
