// Replays every saved input of every fuzz harness (seeds from the project's files and each input that once failed),
// so the sanitizer build catches a reader that crashes, leaks, overruns or runs for seconds on any of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

#define KARVEL_HARNESS(name) extern "C" int KarvelFuzz_##name(const uint8_t* data, size_t size);
#include "Harnesses.inc"
#undef KARVEL_HARNESS

namespace {

struct Harness {
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};

// Test names already carry the harness; this keeps ctest's list free of raw bytes.
void PrintTo(const Harness& harness, std::ostream* out) {
    *out << harness.name;
}

const Harness kHarnesses[] = {
#define KARVEL_HARNESS(name) {#name, &KarvelFuzz_##name},
#include "Harnesses.inc"
#undef KARVEL_HARNESS
};

// A reader that runs this long on a saved input is at fault (the inputs are small: a hang or a runaway loop). The
// slowest input takes under a second under the sanitizers on two loaded cores, so a machine ten times slower still
// stays well inside.
constexpr auto kLongestInput = std::chrono::seconds(30);

class CorpusReplay : public ::testing::TestWithParam<Harness> {};

TEST_P(CorpusReplay, EveryInputLoadsOrFailsCleanly) {
    const std::filesystem::path folder = std::filesystem::path(KARVEL_CORPUS_DIR) / GetParam().name;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no saved inputs in " << folder;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream stream(file, std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(stream), {});
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(0, GetParam().run(bytes.data(), bytes.size()));
        EXPECT_LT(std::chrono::steady_clock::now() - start, kLongestInput);
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, ::testing::ValuesIn(kHarnesses),
                         [](const ::testing::TestParamInfo<Harness>& info) { return std::string(info.param.name); });

} // namespace
