// Tests of the binary archive: byte-exact writers with and without the big-endian flag, checked readers.
#include "cByteOrderScope.h"
#include "framework/BinaryArchive.h"
#include "framework/cMemoryStream.h"
#include "framework/cSubStream.h"
#include "platform/DebugOutput.h"

#include "MemoryStreamText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::StreamOf;

// Captures the log's debugger output.
class Archive : public ::testing::Test {
protected:
    // Each line the log sends to the debugger is kept in `logged`, so a test can count the
    // failures a reader reported.
    void SetUp() override {
        plat::SetDebugOutputHook([this](const char* text) { logged.emplace_back(text); });
    }
    // The hook captures `this`, so it is cleared before the fixture and its `logged` vector are
    // destroyed.
    void TearDown() override { plat::SetDebugOutputHook(nullptr); }
    std::vector<std::string> logged;
};

// Every case is checked against two expected byte strings: one written with the big-endian flag
// off and one with it on.
TEST_F(Archive, WritersByteForByte) {
    cMatrix matrix;
    // The translation lands in the fourth row of the expected bytes: 0x40000000 is 2.0f, 0 is 0.0f
    // and 0xBF800000 is -1.0f, after the three identity rows.
    matrix.InitTranslation({2.0f, 0.0f, -1.0f});
    struct Case {
        const char* name;
        std::function<void(cStream&)> write;
        std::string little, big;
    };
    using namespace std::string_literals;
    // In the big-endian rows, only the counts and the numeric values are swapped. The characters
    // of a narrow string keep their order, and a wide string's units stay low byte first
    // ("h\0\xE9\0" in both rows).
    const Case cases[] = {
        {"int 1", [](cStream& s) { WriteInt32(s, 1); }, "\x01\0\0\0"s, "\0\0\0\x01"s},
        {"int -2", [](cStream& s) { WriteInt32(s, -2); }, "\xFE\xFF\xFF\xFF"s, "\xFF\xFF\xFF\xFE"s},
        {"float 1", [](cStream& s) { WriteFloat(s, 1.0f); }, "\0\0\x80\x3F"s, "\x3F\x80\0\0"s},
        {"colour r1 g0 b0 a0.5",
         [](cStream& s) {
             // The expected bytes put alpha first (0x3F000000 = 0.5), then red (0x3F800000 = 1.0),
             // then green and blue.
             WriteColor(s, {1, 0, 0, 0.5f});
         },
         "\0\0\0\x3F\0\0\x80\x3F\0\0\0\0\0\0\0\0"s, "\x3F\0\0\0\x3F\x80\0\0\0\0\0\0\0\0\0\0"s},
        {"empty string", [](cStream& s) { WriteString(s, ""); }, "\0\0\0\0"s, "\0\0\0\0"s},
        {"string", [](cStream& s) { WriteString(s, "ab"); }, "\x02\0\0\0ab"s,
         "\0\0\0\x02"
         "ab"s},
        {"wide string", [](cStream& s) { WriteWideString(s, u"h\u00E9"); }, "\x02\0\0\0h\0\xE9\0"s,
         "\0\0\0\x02h\0\xE9\0"s},
        {"int vector",
         [](cStream& s) {
             // Only the count follows the flag. The elements 1 and 2 stay low byte first in both
             // rows.
             WriteIntVector(s, {1, 2});
         },
         "\x02\0\0\0\x01\0\0\0\x02\0\0\0"s, "\0\0\0\x02\x01\0\0\0\x02\0\0\0"s},
        {"string vector",
         [](cStream& s) {
             // The count (2) and each string's length (1, then 0) are written as 4-byte integers,
             // and all of them are swapped in the big-endian row.
             WriteStringList(s, {"a", ""});
         },
         "\x02\0\0\0\x01\0\0\0a\0\0\0\0"s,
         "\0\0\0\x02\0\0\0\x01"
         "a\0\0\0\0"s},
        {"matrix 4x3", [&matrix](cStream& s) { WriteMatrix4x3(s, matrix); },
         "\0\0\x80\x3F\0\0\0\0\0\0\0\0"
         "\0\0\0\0\0\0\x80\x3F\0\0\0\0"
         "\0\0\0\0\0\0\0\0\0\0\x80\x3F"
         "\0\0\0\x40\0\0\0\0\0\0\x80\xBF"s,
         "\x3F\x80\0\0\0\0\0\0\0\0\0\0"
         "\0\0\0\0\x3F\x80\0\0\0\0\0\0"
         "\0\0\0\0\0\0\0\0\x3F\x80\0\0"
         "\x40\0\0\0\0\0\0\0\xBF\x80\0\0"s},
    };
    for (const Case& c : cases) {
        for (bool big : {false, true}) {
            // A fresh stream is made on each pass, so the compared bytes hold only this case under
            // this setting of the flag.
            cByteOrderScope order(big);
            cMemoryStream out;
            c.write(out);
            EXPECT_EQ(Bytes(out), big ? c.big : c.little) << c.name << (big ? " (big-endian)" : "");
        }
    }
}

TEST_F(Archive, ByteSwapVector3ReversesEachFloat) {
    const cVector3 swapped = ByteSwapVector3({1.0f, 0.0f, 2.0f});
    const cVector3 back = ByteSwapVector3(swapped);
    EXPECT_EQ(back.x, 1.0f);
    EXPECT_EQ(back.z, 2.0f);
    uint32_t bits;
    std::memcpy(&bits, &swapped.x, 4);
    // 1.0f is 0x3F800000, and reversing its four bytes gives 0x0000803F. Swapping a second time
    // gives back the original values.
    EXPECT_EQ(bits, 0x0000803Fu);
}

TEST_F(Archive, ReadersRoundTrip) {
    cMemoryStream stream;
    WriteString(stream, "h\xC3\xA9llo");
    WriteString(stream, "");
    // U+1F600 takes two UTF-16 units, so the stored length is 3.
    WriteWideString(stream, u"\u4E2D\U0001F600");
    WriteStringVector(stream, {"one", "", "three"});
    const uint8_t flags[] = {0, 1, 0x80};
    stream.Write(flags, 3);
    stream.Seek(0, cStream::kSeekBegin);

    // The output starts as "old" (and the list as "stale") to show that a reader replaces the
    // value rather than appending to it.
    std::string text = "old";
    EXPECT_TRUE(ReadString(stream, text));
    EXPECT_EQ(text, "h\xC3\xA9llo");
    EXPECT_TRUE(ReadString(stream, text));
    EXPECT_EQ(text, "");
    std::u16string wide;
    EXPECT_TRUE(ReadWideString(stream, wide));
    EXPECT_EQ(wide, u"\u4E2D\U0001F600");
    std::vector<std::string> list{"stale"};
    EXPECT_TRUE(ReadStringVector(stream, list));
    EXPECT_EQ(list, (std::vector<std::string>{"one", "", "three"}));
    bool flag = true;
    EXPECT_TRUE(ReadBool(stream, flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(ReadBool(stream, flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(ReadBool(stream, flag));
    EXPECT_TRUE(flag); // any non-zero byte
    EXPECT_TRUE(logged.empty());

    // At the end: a defined value and a reported failure.
    EXPECT_FALSE(ReadBool(stream, flag));
    EXPECT_FALSE(flag);
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(Archive, ReadersLeaveMemoryAndOtherStreamsAfterWhatTheyTook) {
    cMemoryStream bytes;
    bytes.Write("--", 2);
    WriteString(bytes, "ab");
    WriteString(bytes, "cde");
    const uint8_t flag = 1;
    bytes.Write(&flag, 1);
    // A memory stream is read in place; a window on it is a stream of another kind, whose rest is copied.
    cSubStream window(&bytes, 2, bytes.GetSize() - 2);
    // Skipping the "--" makes both streams start at the first length: offset 2 in `bytes`, offset
    // 0 in `window`.
    bytes.Seek(2, cStream::kSeekBegin);
    for (cStream* stream : {static_cast<cStream*>(&bytes), static_cast<cStream*>(&window)}) {
        const uint32_t start = stream->Seek(0, cStream::kSeekCurrent);
        std::string text;
        ASSERT_TRUE(ReadString(*stream, text));
        EXPECT_EQ(text, "ab");
        // "ab" takes 4 length bytes plus 2 characters, which is 6. "cde" adds 4 + 3, and the bool
        // adds 1, giving 14.
        EXPECT_EQ(stream->Seek(0, cStream::kSeekCurrent), start + 6);
        ASSERT_TRUE(ReadString(*stream, text));
        EXPECT_EQ(text, "cde");
        bool value = false;
        EXPECT_TRUE(ReadBool(*stream, value));
        EXPECT_TRUE(value);
        EXPECT_EQ(stream->Seek(0, cStream::kSeekCurrent), start + 14);
    }
}

TEST_F(Archive, DamagedLengthsAndCountsFailBeforeAllocating) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string bytes;
    };
    // "length cut short" holds only 2 of the 4 length bytes. "length past the end" claims 5
    // characters while 4 follow. The huge length is 0xFFFFFFFF.
    const Case cases[] = {
        {"length cut short", "\x05\0"s},
        {"length past the end", "\x05\0\0\0abcd"s},
        {"huge length", "\xFF\xFF\xFF\xFF"
                        "abc"s},
        {"written with the flag", "\0\0\0\x02"
                                  "ab"s}, // readers never swap: 2 reads as 2 << 24
    };
    for (const Case& c : cases) {
        logged.clear();
        // Each reader gets its own stream built from the same bytes, because the first read has
        // already moved past them.
        cMemoryStream stream = StreamOf(c.bytes);
        std::string text = "old";
        EXPECT_FALSE(ReadString(stream, text)) << c.name;
        EXPECT_EQ(text, "") << c.name;
        // Exactly one logged line per failure: one report, not one per byte.
        EXPECT_EQ(logged.size(), 1u) << c.name;

        cMemoryStream again = StreamOf(c.bytes);
        std::u16string wide = u"old";
        EXPECT_FALSE(ReadWideString(again, wide)) << c.name;
        EXPECT_EQ(wide, u"") << c.name;
    }

    // A wide string whose length fits as bytes but not as 2-byte units.
    cMemoryStream odd = StreamOf("\x02\0\0\0abc"s);
    std::u16string wide;
    EXPECT_FALSE(ReadWideString(odd, wide));

    // A list count larger than the bytes could ever hold, and a list whose last string is cut short.
    for (const std::string& bytes : {"\xFF\xFF\xFF\x7F\0\0\0\0"s, "\x02\0\0\0\x01\0\0\0a\x03\0\0\0xy"s}) {
        // The first input claims 0x7FFFFFFF strings with only 4 bytes after the count. The second
        // reads "a", then meets a length of 3 followed by only "xy".
        cMemoryStream stream = StreamOf(bytes);
        std::vector<std::string> list{"stale"};
        EXPECT_FALSE(ReadStringVector(stream, list));
        // The list ends empty in both cases. The stale entry is dropped, and so is the "a" already
        // read before the cut.
        EXPECT_TRUE(list.empty());
    }
}

} // namespace
