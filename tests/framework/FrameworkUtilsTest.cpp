// Text utilities: UTF conversions, number texts, trimming, splitting, command line, checksum.
#include "framework/cFrameworkUtils.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

namespace {

// Expected UTF-8 texts are written as byte values; each value is cast to char and appended in
// order.
std::string Bytes(std::initializer_list<unsigned> bytes) {
    std::string out;
    for (unsigned b : bytes)
        out.push_back(static_cast<char>(b));
    return out;
}

// Each case is checked in both directions, so the UTF-16 text and the UTF-8 bytes must map exactly
// onto each other.
struct UtfCase {
    std::u16string wide;
    std::string utf8;
};

TEST(TextUtf, EncodesEachUnitAndDecodesBack) {
    // The cases sit on both sides of the boundaries between one-, two- and three-byte forms, plus
    // a mixed text and the empty text.
    const UtfCase cases[] = {
        {u"A", Bytes({0x41})},
        {u"\u00E9", Bytes({0xC3, 0xA9})},
        {u"\u07FF", Bytes({0xDF, 0xBF})},
        {u"\u0800", Bytes({0xE0, 0xA0, 0x80})},
        {u"\u20AC", Bytes({0xE2, 0x82, 0xAC})},
        {u"\uFFFF", Bytes({0xEF, 0xBF, 0xBF})},
        // A surrogate pair stays two units: each is its own 3-byte sequence.
        {std::u16string{char16_t(0xD83D), char16_t(0xDE00)}, Bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80})},
        {u"a\u00E9\u20ACz", Bytes({0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0x7A})},
        {u"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WideToUtf8String(c.wide), c.utf8);
        EXPECT_EQ(Utf8ToWideString(c.utf8), c.wide);
        // viaC starts as "stale" to show that Utf8ToWide replaces its output rather than appending
        // to it.
        std::u16string viaC = u"stale";
        Utf8ToWide(c.utf8.c_str(), viaC);
        EXPECT_EQ(viaC, c.wide);
    }
}

// A sequence cut off by the end of input is dropped without a replacement, while one interrupted
// by a plain byte gives U+FFFD and the plain byte is still decoded; each stray continuation byte
// gives its own replacement.
TEST(TextUtf, DecodesMalformedInputWithoutOverrunning) {
    const UtfCase cases[] = {
        {u"\uFFFD", Bytes({0x80})},                    // lone continuation byte
        {u"\uFFFD", Bytes({0xF0, 0x9F, 0x98, 0x80})},  // 4-byte lead: one replacement
        {u"\uFFFDx", Bytes({0xF0, 0x9F, 0x78})},       // cut short by a plain byte
        {u"\uFFFD\uFFFDa", Bytes({0xBF, 0x80, 0x61})}, // two stray continuation bytes
        {u"\uFFFD", Bytes({0xFF})},                    // 8 leading ones
        {u"a", Bytes({0x61, 0xC3})},                   // 2-byte sequence cut by the end
        {u"a", Bytes({0x61, 0xE2, 0x82})},             // 3-byte sequence cut by the end
        {u"\u0041", Bytes({0xC1, 0x81})},              // over-long form is decoded as the Part says
        {u"\u0001", Bytes({0xC0, 0x41})},              // continuation prefix not tested
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToWideString(c.utf8), c.wide) << "input size " << c.utf8.size();
}

TEST(TextUtf, DecodingStopsAtFirstZeroByte) {
    // The string is built with an explicit length of 5 so it really contains the zero; decoding
    // treats the input as a C string and ends at that zero.
    std::string text("ab\0cd", 5);
    EXPECT_EQ(Utf8ToWideString(text), u"ab");
    // A 3-byte lead right before the zero must not read the zero or beyond as continuation bytes.
    std::string cut = Bytes({0x61, 0xE2, 0x00, 0x82, 0xAC});
    EXPECT_EQ(Utf8ToWideString(cut), u"a");
}

TEST(TextNumbers, IntAndFloatTexts) {
    EXPECT_EQ(IntToString(0), "0");
    // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
    EXPECT_EQ(IntToString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToWideString(-42), u"-42");
    std::string into = "old";
    // IntToStringInto overwrites "old" rather than appending to it.
    IntToStringInto(17, into);
    EXPECT_EQ(into, "17");

    struct {
        float value;
        const char* text;
    } floats[] = {{1.0f, "1.000000"}, {-0.5f, "-0.500000"}, {0.1f, "0.100000"}, {1234567.0f, "1234567.000000"}};
    // Floats are written with six decimals in fixed notation, as printf's %f does.
    for (const auto& f : floats)
        EXPECT_EQ(FloatToString(f.value), f.text);
    // The largest float is printed as all of its integer digits, so only the first ten are
    // compared.
    EXPECT_EQ(FloatToString(3.4028235e38f).substr(0, 10), "3402823466");
}

TEST(TextNumbers, FloatTextIgnoresProcessLocale) {
    // The current locale name is copied into a string because the next setlocale call may
    // overwrite the buffer that setlocale returned.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    // Under a locale with a decimal comma, writing and reading must still use a point.
    EXPECT_EQ(FloatToString(1.5f), "1.500000");
    EXPECT_DOUBLE_EQ(StringToDouble("2.25"), 2.25);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(TextNumbers, TextToNumberAsAtoiAndAtof) {
    struct {
        const char* text;
        int asInt;
        double asDouble;
    } cases[] = {
        {"42", 42, 42.0},
        {"  -7x", -7, -7.0},
        {"+3", 3, 3.0},
        {"abc", 0, 0.0},
        {"", 0, 0.0},
        {"1.75", 1, 1.75},
        {"\t\n 8", 8, 8.0},
        {"2e3", 2, 2000.0},
        {"- 1", 0, 0.0},
        {"99999999999", 2147483647, 99999999999.0},
        {"-99999999999", -2147483647 - 1, -99999999999.0},
    };
    // Parsing follows atoi and atof: leading whitespace is skipped, then an optional sign, then
    // digits up to the first other character, so "- 1" gives 0 and "2e3" gives 2 as int but 2000
    // as double; out-of-range ints clamp to INT_MAX or INT_MIN.
    for (const auto& c : cases) {
        EXPECT_EQ(StringToInt(c.text), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(StringToDouble(c.text), c.asDouble) << c.text;
    }
}

TEST(TextNumbers, FormatStringIsBoundedAndTerminated) {
    char buffer[256];
    // FormatString takes its size from the array and returns the number of characters written, at
    // most the size minus one.
    EXPECT_EQ(FormatString(buffer, "%s-%i", "ab", 5), 4);
    EXPECT_STREQ(buffer, "ab-5");

    std::string longText(600, 'x');
    // The buffer is filled with 'z' first so that strlen can only find 255 if FormatString wrote
    // the terminator itself.
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(FormatString(buffer, "%s", longText.c_str()), 255);
    EXPECT_EQ(std::strlen(buffer), 255u);

    char small[4];
    // With four bytes the output is cut to three digits plus the terminator.
    EXPECT_EQ(FormatString(small, "%i", 123456), 3);
    EXPECT_STREQ(small, "123");
}

TEST(TextFlags, TrueStringsAndDiffers) {
    struct {
        const char* text;
        bool value;
    } cases[] = {{"1", true},  {"true", true}, {"TRUE", false}, {"True", false}, {" 1", false},
                 {"0", false}, {"", false},    {"yes", false},  {"true ", false}};
    for (const auto& c : cases) {
        // Only the exact texts "1" and "true" count as true; case, surrounding blanks and other
        // words such as "yes" all give false.
        EXPECT_EQ(IsTrueString(c.text), c.value) << c.text;
        // out starts as the opposite of the expected value, so the check proves the out-parameter
        // overload writes it.
        bool out = !c.value;
        StringToBool(c.text, out);
        EXPECT_EQ(out, c.value);
        EXPECT_EQ(StringToBool(std::string(c.text)), c.value);
    }
    EXPECT_EQ(BoolToString(true), "true");
    EXPECT_EQ(BoolToString(false), "false");
    EXPECT_FALSE(StringDiffers("abc", "abc"));
    EXPECT_TRUE(StringDiffers("abc", "abd"));
    EXPECT_TRUE(StringDiffers("abc", "ab"));
    // A null pointer is compared as if it were an empty string.
    EXPECT_FALSE(StringDiffers("", nullptr));
}

TEST(TextEdit, TrimKeepsUtf8LettersAtTheEnds) {
    struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"  a b \t", "a b"},
        {"\r\n\x01x\x1F", "x"},
        {"   ", ""},
        {"", ""},
        {"\xC3\xA9t\xC3\xA9 ", "\xC3\xA9t\xC3\xA9"},
        {" \xE2\x82\xAC", "\xE2\x82\xAC"},
        {"!x!", "!x!"},
    };
    for (auto& c : cases) {
        std::string text = c.in;
        // Blanks and control characters are removed from both ends only; "!" shows that
        // punctuation stays, and bytes of multibyte UTF-8 letters are kept.
        TrimString(text);
        EXPECT_EQ(text, c.out);
    }
}

TEST(TextEdit, SplitAppendsNonEmptyPieces) {
    struct {
        const char* delimiters;
        std::string text;
        std::vector<std::string> pieces;
    } cases[] = {
        {",", ",a,,b,", {"a", "b"}},
        {", ", "a, b ,c", {"a", "b", "c"}},
        {",", "", {}},
        {",", ",,,", {}},
        {"", "a,b", {"a,b"}},
        {";", "one", {"one"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> out;
        // Every character of the delimiter string separates pieces, empty pieces are skipped, and
        // an empty delimiter string leaves the whole text as one piece.
        SplitString(c.delimiters, c.text, out);
        EXPECT_EQ(out, c.pieces) << c.text;
    }
    std::vector<std::string> kept{"x"};
    // SplitString appends to the vector without clearing it, so "x" stays in front.
    SplitString(",", "y", kept);
    EXPECT_EQ(kept, (std::vector<std::string>{"x", "y"}));
}

TEST(TextEdit, ReplaceAllContinuesAfterReplacement) {
    struct {
        std::string text, search, replacement, result;
    } cases[] = {
        {"a X a", "a", "aa", "aa X aa"}, {"aaa", "aa", "b", "ba"}, {"\\x\\y", "\\", "/", "/x/y"},
        {"none", "q", "z", "none"},      {"abab", "ab", "", ""},   {"keep", "", "z", "keep"},
    };
    for (auto& c : cases) {
        std::string text = c.text;
        // Searching resumes after each inserted replacement, so "a" to "aa" does not loop and
        // "aaa" with "aa" gives "ba"; an empty search text leaves the text unchanged.
        ReplaceAll(text, c.search, c.replacement);
        EXPECT_EQ(text, c.result);
    }
}

TEST(TextEdit, ReorderRightToLeft) {
    // Alef, bet, gimel: Hebrew runs are reversed and the runs come in reverse order.
    struct Case {
        std::u16string text, visual;
    } const cases[] = {
        {u"Ann Lee", u"Ann Lee"},
        {u"", u""},
        {u"\u05D0\u05D1\u05D2", u"\u05D2\u05D1\u05D0"},
        {u"ab\u05D0\u05D1", u"\u05D1\u05D0ab"},
        {u"\u05D0 \u05D1x", u"x\u05D1 \u05D0"},
        {u"a \uFB1D", u"\uFB1Da "},
    };
    // Latin-only text is left as it is; the last case shows a presentation-form letter handled
    // like the other Hebrew letters, with the blank staying with the Latin run.
    for (const Case& c : cases)
        EXPECT_EQ(ReorderRightToLeft(c.text), c.visual) << WideToUtf8String(c.text);
}

TEST(TextEdit, IndexOfWideString) {
    std::vector<std::u16string> list{u"a", u"b", u"a"};
    EXPECT_EQ(IndexOfWideString(list, u"a"), 0);
    EXPECT_EQ(IndexOfWideString(list, u"b"), 1);
    EXPECT_EQ(IndexOfWideString(list, u"c"), -1);
    // The index of the first match is returned, and an empty list gives -1.
    EXPECT_EQ(IndexOfWideString({}, u"a"), -1);
}

TEST(TextCommandLine, SplitsAtBlanksTabsAndBreaksWithQuotes) {
    struct {
        const char* line;
        std::vector<std::string> args;
    } cases[] = {
        {"-loc \"d e\" x", {"-loc", "d e", "x"}},
        {"\"\"", {}},
        {"\"a\"b", {"a", "b"}},
        {"a\tb\r\nc\n", {"a", "b", "c"}},
        {"  \t ", {}},
        {"", {}},
        {"x\"y z\"", {"x\"y", "z\""}},
        {"\"\"\"a b\"\"\" c", {"a b", "c"}},
        {"\"open end", {"open end"}},
        {"-location \"loc 1\"\t-load", {"-location", "loc 1", "-load"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> out;
        // Blanks, tabs and line breaks separate arguments; quotes group text with blanks, an empty
        // quoted argument is dropped, a quote inside an unquoted word is kept as a character and
        // an unclosed quote runs to the end of the line.
        SplitCommandLine(out, c.line);
        EXPECT_EQ(out, c.args) << c.line;
    }
}

TEST(TextRandom, RandomBetweenUsesFifteenBitGenerator) {
    // Reversed or equal bounds return the first bound unchanged.
    EXPECT_EQ(RandomBetween(2.0f, 1.0f), 2.0f);
    EXPECT_EQ(RandomBetween(3.0f, 3.0f), 3.0f);
    plat::SeedRand(99);
    int expected = plat::Rand();
    plat::SeedRand(99);
    // After reseeding, the same generator value must be scaled as min plus value / 32767 times the
    // range, so the generator's values lie between 0 and 32767.
    EXPECT_FLOAT_EQ(RandomBetween(10.0f, 20.0f), static_cast<float>(10.0 + expected / 32767.0 * 10.0));
    for (int i = 0; i < 1000; ++i) {
        float v = RandomBetween(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(TextOther, BuildDateHasCompilerForms) {
    std::string date = GetBuildDate();
    // "Mmm dd yyyy hh:mm:ss": 11 characters of date, a blank, 8 of time.
    ASSERT_EQ(date.size(), 20u);
    EXPECT_EQ(date[11], ' ');
    EXPECT_EQ(date[14], ':');
    EXPECT_EQ(date[17], ':');
}

TEST(TextOther, Adler32) {
    struct {
        std::string data;
        uint32_t sum;
    } cases[] = {
        {"", 1u},
        {"a", 0x00620062u},
        {"abc", 0x024d0127u},
        {"Wikipedia", 0x11E60398u},
        {std::string(5552, '\xFF'), 0xF18F9B8Cu},   // long enough for both sums to wrap
        {std::string(100000, '\xFF'), 0x149A302Cu}, // reference values from zlib
    };
    for (const auto& c : cases)
        EXPECT_EQ(Adler32(c.data.data(), c.data.size()), c.sum);
    // A null pointer with zero length must not be read and gives the starting sum of 1, the same
    // as the empty string.
    EXPECT_EQ(Adler32(nullptr, 0), 1u);
}

} // namespace
