// Helpers of the scene tests: XML from text or from the fixture declaration file, compiled bytes, log capture.
#pragma once

#include "framework/XmlDocument.h"
#include "framework/cMemoryStream.h"
#include "platform/DebugOutput.h"
#include "scene/data/cSceneCompiler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace scenetest {

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline std::unique_ptr<XmlDocument> ParseXml(const std::string& text) {
    cMemoryStream stream;
    stream.Write(text.data(), uint32_t(text.size()));
    stream.Seek(0, cStream::kSeekBegin);
    auto document = std::make_unique<XmlDocument>();
    EXPECT_TRUE(document->Load(stream)) << text;
    return document;
}

// The fixture declaration file with every element and attribute the compiler knows.
inline const std::string kFixturePath = std::string(KARVEL_TEST_DIR) + "/data/scenes.resource";
inline const std::string kGoldenPath = std::string(KARVEL_TEST_DIR) + "/golden/test_scene.bin";

inline std::unique_ptr<XmlDocument> LoadFixture() {
    std::vector<uint8_t> bytes = ReadFileBytes(kFixturePath);
    return ParseXml(std::string(bytes.begin(), bytes.end()));
}

// The "resource" element of that name in a declaration document, or null.
inline const XmlNode* FindResource(const XmlDocument& document, const std::string& name) {
    for (const XmlNode* node = document.GetRoot().firstChild; node; node = node->next)
        if (node->name == "resource" && GetXmlAttribute(node, "name", "") == name)
            return node;
    return nullptr;
}

// Compiles a <resource> element given as text.
inline std::unique_ptr<cSceneData> CompileText(const std::string& xml, const std::string& name = "scene") {
    auto document = ParseXml(xml);
    return cSceneCompiler::CompileScene(document->GetRoot(), name);
}

inline std::vector<uint8_t> WriteBytes(const cSceneData& data) {
    cMemoryStream stream;
    WriteCompiledScene(stream, data);
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

inline std::unique_ptr<cSceneData> ReadBytes(const std::vector<uint8_t>& bytes) {
    cMemoryStream stream;
    if (!bytes.empty())
        stream.Write(bytes.data(), uint32_t(bytes.size()));
    stream.Seek(0, cStream::kSeekBegin);
    return ReadCompiledScene(stream);
}

// Collects what the log sends to the debugger output.
class LogCapture : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetDebugOutputHook([this](const char* text) { log.emplace_back(text); });
    }
    void TearDown() override { plat::SetDebugOutputHook(nullptr); }
    std::vector<std::string> log;
};

} // namespace scenetest
