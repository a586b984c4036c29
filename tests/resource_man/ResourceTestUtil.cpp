// Scratch folders, log capture and the counting resource type.
#include "ResourceTestUtil.h"

#include "framework/XmlNode.h"
#include "resource_man/cResourceManager.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

// Counters shared by every instance; atomic so that loads on several threads can count at once.
std::atomic<int> cCountingResource::loads{0};
std::atomic<int> cCountingResource::unloads{0};
std::atomic<int> cCountingResource::xmlLoads{0};
std::atomic<int> cCountingResource::loadDelay{0};

void ScratchFolderTest::SetUp() {
    // Runs before every test, then zeroes the counters so that each test counts from nothing.
    cCountingResource::Register();
    cCountingResource::ResetCounters();
}

void ScratchFolderTest::TearDown() {
}

void ScratchFolderTest::WriteFile(const std::string& path, const std::string& bytes) {
    // Paths are relative to the scratch folder; missing parent folders are made first.
    const std::filesystem::path full = root_ / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
}

std::string ScratchFolderTest::ReadFile(const std::string& path) {
    std::ifstream in(root_ / path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

LogCapture::LogCapture() {
    // While the hook is set, each debug output line is appended; the lambda holds this, so the
    // destructor clears the hook.
    plat::SetDebugOutputHook([this](const char* text) { lines_.emplace_back(text); });
}

LogCapture::~LogCapture() {
    plat::SetDebugOutputHook(nullptr);
}

bool LogCapture::Contains(const std::string& text) const {
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::unique_ptr<cResource> cCountingResource::Create(const std::string& name, const cResourceSource& source) {
    return std::make_unique<cCountingResource>(name, source);
}

void cCountingResource::Register() {
    cResourceManager* manager = cResourceManager::Instance();
    manager->RegisterType("counting", &Create);
    manager->RegisterExtension("cnt", "counting");
}

void cCountingResource::ResetCounters() {
    loads = 0;
    unloads = 0;
    xmlLoads = 0;
    loadDelay = 0;
}

bool cCountingResource::Load() {
    // Sleeps loadDelay milliseconds when it is above zero, before counting the load.
    if (loadDelay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(loadDelay));
    ++loads;
    return true;
}

bool cCountingResource::Unload() {
    ++unloads;
    return true;
}

void cCountingResource::LoadFromXml(const XmlNode& element) {
    ++xmlLoads;
    // An element without a "value" attribute leaves an empty string.
    declaredValue = GetXmlAttribute(&element, "value", "");
}
