// Tests of the archiver and its zlib method: mode choices, round trips, the size prefix, damaged input.
#include "cByteOrderScope.h"
#include "framework/cMemoryStream.h"
#include "platform/DebugOutput.h"
#include "resource_man/cArchiver.h"
#include "resource_man/cZlibArchiver.h"

#include "MemoryStreamText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;

// Builds a memory stream holding exactly the given bytes; the size cast to uint32_t assumes inputs
// far below 4 GiB, which every test here keeps to.
cMemoryStream StreamOf(const std::string& bytes) {
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return stream;
}

// The fixed seed 7 gives the same 5000 bytes of noise on every run, so the expectation that zlib
// cannot shrink them, and mode 1 therefore stores, does not change between runs.
std::string RandomBytes(size_t count) {
    std::mt19937 generator(7);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

// Reads the first four bytes as they lie in memory, in host order, so a big-endian prefix shows up
// byte-swapped; the stream must hold at least four bytes.
uint32_t Prefix(cMemoryStream& stream) {
    uint32_t size;
    std::memcpy(&size, stream.GetData(), 4);
    return size;
}

// A second method that always writes two bytes, so that it beats zlib for most inputs.
class TwoByteMethod : public cArchiverMethod {
public:
    // A null counter means nothing is counted when the method is destroyed.
    explicit TwoByteMethod(int* destroyed = nullptr) : destroyed_(destroyed) {}
    // Bumping the caller's counter lets a test see the moment the registry lets go of this method.
    ~TwoByteMethod() override {
        if (destroyed_)
            ++*destroyed_;
    }
    std::string GetName() const override { return "Abc"; }
    // Ignores the source and appends "ab", so its output is two bytes whatever the input; for
    // 10000 bytes of 'x' that is smaller than the zlib form.
    bool Compress(cStream&, cMemoryStream& target) override {
        target.Write("ab", 2);
        return true;
    }
    // Always fails; no test decompresses with this method.
    bool Decompress(cStream&, cMemoryStream&) override { return false; }

private:
    int* destroyed_;
};

// Each test gets an archiver of its own (the singleton list still owns it) and sees the log's output.
class Archiver : public ::testing::Test {
protected:
    // Every debug line goes into logged, so tests can count errors; TearDown clears the hook
    // because the lambda captures this fixture.
    void SetUp() override {
        plat::SetDebugOutputHook([this](const char* text) { logged.emplace_back(text); });
        archiver = new cArchiver();
    }
    void TearDown() override { plat::SetDebugOutputHook(nullptr); }
    // Counts lines containing text, each line at most once, however often the text repeats in it.
    int ErrorsContaining(const std::string& text) const {
        int count = 0;
        for (const std::string& line : logged)
            count += line.find(text) != std::string::npos;
        return count;
    }

    cArchiver* archiver = nullptr;
    std::vector<std::string> logged;
};

// 10000 zero bytes: the four-byte prefix holds the original size 10000, the whole output stays
// under 100 bytes, and byte 4, the first after the prefix, is 0x78.
TEST_F(Archiver, ModeZeroCompressesZerosWithTheSizeInFront) {
    cMemoryStream source = StreamOf(std::string(10000, '\0')), target;
    EXPECT_EQ(archiver->Compress(source, target, cArchiver::kModeDefault), "Zlib");
    EXPECT_EQ(Prefix(target), 10000u);
    EXPECT_LT(target.GetSize(), 100u);
    EXPECT_EQ(target.GetData()[4], 0x78); // a zlib header follows the prefix
}

// Mode 0 always yields "Zlib", even for empty or 3-byte input; mode 1 yields "Zlib" only when that
// form is smaller than the input; modes 2 and 9 store, shown by the empty method name.
TEST_F(Archiver, RoundTripInEveryMode) {
    struct Case {
        std::string input;
        int mode;
        const char* method;
    };
    const std::string zeros(10000, '\0'), noise = RandomBytes(5000), text = "abc";
    const Case cases[] = {
        {zeros, 0, "Zlib"}, {zeros, 1, "Zlib"}, {zeros, 2, ""}, {zeros, 9, ""},
        {noise, 0, "Zlib"}, {noise, 1, ""},     {noise, 2, ""}, // zlib cannot shrink noise: mode 1 stores
        {text, 0, "Zlib"},  {text, 1, ""},      {text, 2, ""},  // 3 bytes: the zlib form (4 + 8 or more) is larger
        {"", 0, "Zlib"},    {"", 1, ""},        {"", 2, ""},
    };
    for (const Case& c : cases) {
        cMemoryStream source = StreamOf(c.input), packed;
        source.Seek(1, cStream::kSeekBegin); // the whole source counts, wherever its position is
        const std::string method = archiver->Compress(source, packed, c.mode);
        EXPECT_EQ(method, c.method) << c.input.size() << " bytes, mode " << c.mode;
        // An empty method name means the input was stored, so the packed bytes are the input
        // itself.
        if (method.empty()) {
            EXPECT_EQ(Bytes(packed), c.input);
        }

        // The same packed stream goes to both calls, so each must read it from its start rather
        // than from where the previous call left it.
        cMemoryStream plain, direct;
        EXPECT_TRUE(archiver->Decompress(packed, plain, method));
        EXPECT_EQ(Bytes(plain), c.input) << c.input.size() << " bytes, mode " << c.mode;
        EXPECT_TRUE(archiver->DecompressToMemory(packed, direct, method));
        EXPECT_EQ(Bytes(direct), c.input) << c.input.size() << " bytes, mode " << c.mode;
    }
    // No round trip, not even of empty input, may write a log line.
    EXPECT_TRUE(logged.empty());
}

// Store mode appends after the target's existing "head" instead of replacing it.
TEST_F(Archiver, CompressAppendsToTheTarget) {
    cMemoryStream source = StreamOf("payload"), target = StreamOf("head");
    EXPECT_EQ(archiver->Compress(source, target, cArchiver::kModeStore), "");
    EXPECT_EQ(Bytes(target), "headpayload");
}

// Both entry points fail for a name no method is registered under, each logs one error, and
// neither writes to the target.
TEST_F(Archiver, UnknownMethodIsLoggedOnce) {
    cMemoryStream source = StreamOf("data"), target;
    EXPECT_FALSE(archiver->Decompress(source, target, "Lzma"));
    EXPECT_FALSE(archiver->DecompressToMemory(source, target, "Lzma"));
    ASSERT_EQ(logged.size(), 2u); // once per call
    EXPECT_NE(logged[0].find("): Error: archiver method not found "), std::string::npos);
    EXPECT_EQ(target.GetSize(), 0u);
}

// GetMethodNames appends to the vector, so "keep" stays in front; after registration "Abc" comes
// before "Zlib" though it was registered later, so names are listed in name order, with the store
// method's empty name first.
TEST_F(Archiver, MethodsRegistryAndSmallestChoice) {
    std::vector<std::string> names{"keep"};
    archiver->GetMethodNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"keep", "", "Zlib"}));

    int destroyed = 0;
    // Registering a method succeeds; a null pointer is refused.
    EXPECT_TRUE(archiver->RegisterMethod(cSharedPtr<cArchiverMethod>(new TwoByteMethod(&destroyed))));
    EXPECT_FALSE(archiver->RegisterMethod(cSharedPtr<cArchiverMethod>()));
    names.clear();
    archiver->GetMethodNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"", "Abc", "Zlib"}));

    // Mode 1 keeps the smallest; mode 0 still uses the first registered method.
    cMemoryStream source = StreamOf(std::string(10000, 'x')), smallest, byDefault;
    EXPECT_EQ(archiver->Compress(source, smallest, cArchiver::kModeSmallest), "Abc");
    EXPECT_EQ(Bytes(smallest), "ab");
    EXPECT_EQ(archiver->Compress(source, byDefault, cArchiver::kModeDefault), "Zlib");

    // Registering the name again releases the method before.
    archiver->RegisterMethod(cSharedPtr<cArchiverMethod>(new TwoByteMethod()));
    // Re-registering "Abc" released the first TwoByteMethod, whose destructor raised the count
    // from 0 to 1.
    EXPECT_EQ(destroyed, 1);
}

// Only the four-byte size prefix depends on byte order: 3000 comes out byte-swapped while the flag
// is set, and the zlib stream after it is identical.
TEST_F(Archiver, BigEndianFlagReversesOnlyTheSizePrefix) {
    const std::string input(3000, 'q');
    cMemoryStream source = StreamOf(input), little, big;
    EXPECT_EQ(archiver->Compress(source, little, cArchiver::kModeDefault), "Zlib");
    // The flag holds while the scope is active; Restore ends it before the second output is
    // checked.
    cByteOrderScope bigEndian(true);
    EXPECT_EQ(archiver->Compress(source, big, cArchiver::kModeDefault), "Zlib");
    bigEndian.Restore();
    ASSERT_EQ(big.GetSize(), little.GetSize());
    EXPECT_EQ(Prefix(little), 3000u);
    EXPECT_EQ(Prefix(big), __builtin_bswap32(3000u));
    EXPECT_EQ(Bytes(big).substr(4), Bytes(little).substr(4));
}

TEST_F(Archiver, DamagedZlibDataFails) {
    cZlibArchiver zlib;
    cMemoryStream packed;
    cMemoryStream input = StreamOf(std::string(2000, 'z'));
    ASSERT_TRUE(zlib.Compress(input, packed));
    const std::string good = Bytes(packed);

    // Keeps the valid zlib stream but overwrites the prefix with a wrong size, for example 1999 or
    // 2001 against the real 2000.
    const auto withPrefix = [&good](uint32_t size) {
        std::string bytes = good;
        std::memcpy(bytes.data(), &size, 4);
        return bytes;
    };
    // XOR with 0x55 changes every bit pattern of the middle byte, damaging the compressed data
    // itself.
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x55;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"size prefix only", good.substr(0, 4)},
        {"cut short", good.substr(0, 2)},
        {"stream cut", good.substr(0, good.size() - 3)},
        {"stored size smaller", withPrefix(1999)},
        {"stored size larger", withPrefix(2001)},
        {"stored size beyond any ratio", withPrefix(0xFFFFFFF0u)},
        {"corrupted stream", flipped},
    };
    for (const Case& c : cases) {
        logged.clear();
        // The target starts as "old"; each failure must leave it empty, not keep the old bytes or
        // a partial result.
        cMemoryStream source = StreamOf(c.bytes), target = StreamOf("old");
        EXPECT_FALSE(zlib.Decompress(source, target)) << c.name;
        EXPECT_EQ(target.GetSize(), 0u) << c.name;
        // Each kind of damage must log exactly one uncompression error, no more.
        EXPECT_EQ(ErrorsContaining("zlib uncompression failed"), 1) << c.name;

        cMemoryStream viaArchiver;
        // The same source, already read by zlib.Decompress, goes through the archiver, which must
        // fail and write nothing too.
        EXPECT_FALSE(archiver->Decompress(source, viaArchiver, "Zlib")) << c.name;
        EXPECT_EQ(viaArchiver.GetSize(), 0u) << c.name;
    }

    // An empty source fails without a log line.
    logged.clear();
    // Zero bytes cannot even hold the prefix, yet this failure is expected to stay silent.
    cMemoryStream empty, target;
    EXPECT_FALSE(zlib.Decompress(empty, target));
    EXPECT_TRUE(logged.empty());
}

// Instance returns the same pointer on every call, and its method list ends with "Zlib".
TEST_F(Archiver, IsAProcessWideService) {
    cArchiver* first = cArchiver::Instance();
    EXPECT_EQ(cArchiver::Instance(), first);
    std::vector<std::string> names;
    first->GetMethodNames(names);
    EXPECT_EQ(names.back(), "Zlib");
}

} // namespace
