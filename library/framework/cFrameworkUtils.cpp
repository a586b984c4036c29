// Text utilities: conversions, numbers as text, trimming and splitting, command line, checksum.
#include "framework/cFrameworkUtils.h"

#include "platform/CLocaleNumbers.h"
#include "platform/Random.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

// Each UTF-16 unit is encoded on its own: one byte below 0x80, two below 0x800, otherwise three.
// For example, U+00E9 gives 0xC3 0xA9 and U+20AC gives 0xE2 0x82 0xAC.
void WideToUtf8(const std::u16string& wide, std::string& out) {
    out.clear();
    // Reserving one byte per unit fits ASCII text exactly; longer output simply grows the string.
    out.reserve(wide.size());
    for (char16_t unit : wide) {
        unsigned c = unit;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 + (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

std::string WideToUtf8String(const std::u16string& wide) {
    std::string out;
    WideToUtf8(wide, out);
    return out;
}

namespace {

// Decodes [text, end); end never lies past the first zero byte.
void DecodeUtf8(const unsigned char* text, const unsigned char* end, std::u16string& out) {
    out.clear();
    while (text < end) {
        unsigned lead = *text;
        // ones counts the leading 1 bits of the lead byte: 0 for ASCII, 1 for a continuation byte,
        // and 2 or 3 for the lead of a two- or three-byte sequence.
        int ones = 0;
        while (ones < 8 && (lead & (0x80u >> ones)))
            ++ones;
        if (ones == 0) {
            out.push_back(static_cast<char16_t>(lead));
            text += 1;
        } else if (ones == 2) {
            // A sequence reaching past end stops decoding, and the partial character is dropped.
            if (end - text < 2)
                return;
            // Continuation bytes are masked but not checked. For example, 0xC3 0xA9 gives (0x03 <<
            // 6) | 0x29 = 0xE9.
            out.push_back(static_cast<char16_t>(((lead & 0x1F) << 6) | (text[1] & 0x3F)));
            text += 2;
        } else if (ones == 3) {
            if (end - text < 3)
                return;
            // For example, 0xE2 0x82 0xAC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
            out.push_back(static_cast<char16_t>(((lead & 0x0F) << 12) | ((text[1] & 0x3F) << 6) | (text[2] & 0x3F)));
            text += 3;
        } else {
            // A stray continuation byte or a lead of 4+ bytes: one replacement character for the lead and the
            // continuation bytes that belong to it, so a 4-byte character yields exactly one U+FFFD.
            out.push_back(u'\xFFFD');
            ++text;
            for (int i = 1; i < ones && text < end && (*text & 0xC0) == 0x80; ++i)
                ++text;
        }
    }
}

} // namespace

void Utf8ToWide(const char* text, std::u16string& out) {
    if (!text) {
        out.clear();
        return;
    }
    auto* begin = reinterpret_cast<const unsigned char*>(text);
    DecodeUtf8(begin, begin + std::strlen(text), out);
}

std::u16string Utf8ToWideString(const std::string& text) {
    std::u16string out;
    Utf8ToWide(text.c_str(), out);
    return out;
}

std::string IntToString(int value) {
    char buffer[16];
    // Sixteen bytes hold any 32-bit int with its sign; the longest, "-2147483648", is 11
    // characters, so to_chars cannot run out of room.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void IntToStringInto(int value, std::string& out) {
    out = IntToString(value);
}

std::u16string IntToWideString(int value) {
    std::string narrow = IntToString(value);
    // The digits and the minus sign are ASCII, so widening each byte gives the same text.
    return std::u16string(narrow.begin(), narrow.end());
}

void FloatToString(float value, std::string& out) {
    // to_chars with a precision is printf's "%.6f" in the C locale, whatever locale the process runs in.
    char buffer[64];
    // Fixed format with precision 6 always prints six decimals, so 2.5f becomes "2.500000".
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 6);
    if (result.ec != std::errc()) {
        // Only magnitudes near FLT_MAX need more room than the buffer.
        std::string big(400, '\0');
        result =
            std::to_chars(big.data(), big.data() + big.size(), static_cast<double>(value), std::chars_format::fixed, 6);
        big.resize(result.ptr - big.data());
        out = big;
        return;
    }
    out.assign(buffer, result.ptr);
}

std::string FloatToString(float value) {
    std::string out;
    FloatToString(value, out);
    return out;
}

// A null or empty buffer gives -1 with nothing written; a null format gives an empty string and 0.
int FormatStringV(char* buffer, size_t size, const char* format, va_list arguments) {
    if (!buffer || size == 0)
        return -1;
    buffer[0] = '\0';
    if (!format)
        return 0;
    int needed = std::vsnprintf(buffer, size, format, arguments);
    if (needed < 0) {
        buffer[0] = '\0';
        return -1;
    }
    // vsnprintf returns the length the whole text would need, so when that does not fit, size - 1
    // characters were stored. For example, size 8 and a 12-character result store and return 7.
    return static_cast<size_t>(needed) < size ? needed : static_cast<int>(size - 1);
}

namespace {
bool IsCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
} // namespace

int StringToInt(const std::string& text) {
    const char* p = text.c_str();
    while (IsCSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Capping the magnitude at INT_MAX + 1 keeps long runs of digits from overflowing long
        // long, and still lets "-2147483648" reach INT_MIN.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    // Positive values above INT_MAX clamp, so "3000000000" gives 2147483647; negatives cannot fall
    // below INT_MIN because of the cap above.
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

double StringToDouble(const char* text) {
    return plat::ParseDoubleC(text);
}

bool IsTrueString(const std::string& text) {
    return text == "1" || text == "true";
}

void StringToBool(const std::string& text, bool& out) {
    out = IsTrueString(text);
}

bool StringToBool(const std::string& text) {
    return IsTrueString(text);
}

std::string BoolToString(bool value) {
    return value ? "true" : "false";
}

bool StringDiffers(const std::string& text, const char* other) {
    return text != (other ? other : "");
}

void TrimString(std::string& text) {
    size_t begin = 0;
    // Bytes are compared as unsigned, so UTF-8 bytes 0x80..0xFF are never trimmed.
    while (begin < text.size() && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    size_t end = text.size();
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    text = text.substr(begin, end - begin);
}

void SplitString(const char* delimiters, const std::string& text, std::vector<std::string>& out) {
    std::string_view delims = delimiters ? delimiters : "";
    size_t pos = 0;
    while (pos < text.size()) {
        // A run of delimiters counts as one break, so "a,,b" split at "," gives "a" and "b". A
        // null delimiter list leaves a non-empty text as one piece.
        size_t start = text.find_first_not_of(delims, pos);
        if (start == std::string::npos)
            return;
        size_t stop = text.find_first_of(delims, start);
        if (stop == std::string::npos)
            stop = text.size();
        out.push_back(text.substr(start, stop - start));
        pos = stop;
    }
}

void ReplaceAll(std::string& text, const std::string& search, const std::string& replacement) {
    if (search.empty())
        return;
    size_t pos = 0;
    while ((pos = text.find(search, pos)) != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        // Searching continues after the inserted text, so a replacement that contains search is
        // not replaced again. For example, "a" to "aa" on "aa" gives "aaaa".
        pos += replacement.size();
    }
}

std::u16string ReorderRightToLeft(const std::u16string& text) {
    const auto isHebrew = [](char16_t c) { return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F); };
    struct Run {
        std::u16string text;
        bool hebrew;
    };
    std::vector<Run> runs;
    bool anyHebrew = false;
    for (char16_t c : text) {
        // A blank starts a run only at the very start of the text, and it never switches the kind;
        // otherwise it joins the run in progress.
        if (c != u' ' || runs.empty()) {
            const bool hebrew = isHebrew(c);
            anyHebrew = anyHebrew || hebrew;
            if (runs.empty() || (c != u' ' && runs.back().hebrew != hebrew))
                runs.push_back({std::u16string(), hebrew});
        }
        runs.back().text += c;
    }
    if (!anyHebrew)
        return text;
    std::u16string visual;
    visual.reserve(text.size());
    // Runs are emitted last to first, and only Hebrew runs are reversed inside. A Latin word or a
    // number therefore keeps its own reading order.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        if (run->hebrew)
            visual.append(run->text.rbegin(), run->text.rend());
        else
            visual += run->text;
    return visual;
}

int IndexOfWideString(const std::vector<std::u16string>& list, const std::u16string& value) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == value)
            return static_cast<int>(i);
    }
    return -1;
}

void SplitCommandLine(std::vector<std::string>& out, const char* commandLine) {
    if (!commandLine)
        return;
    auto isBreak = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const char* p = commandLine;
    while (*p) {
        while (isBreak(*p))
            ++p;
        if (!*p)
            break;
        std::string word;
        // Any number of opening quotes is skipped, the argument runs to the next quote, and the
        // closing quotes are skipped. So "" yields nothing, because empty words are dropped.
        if (*p == '"') {
            while (*p == '"')
                ++p;
            const char* start = p;
            while (*p && *p != '"')
                ++p;
            word.assign(start, p);
            // Text right after the closing quotes starts the next argument, so "ab"cd gives ab and
            // cd.
            while (*p == '"')
                ++p;
        } else {
            const char* start = p;
            while (*p && !isBreak(*p))
                ++p;
            word.assign(start, p);
        }
        if (!word.empty())
            out.push_back(word);
    }
}

float RandomBetween(float low, float high) {
    if (low >= high)
        return low;
    // r is the generator value divided by 32767. For example, low 2, high 4 and a value of 16383
    // give about 3.0.
    double r = plat::Rand() / 32767.0;
    return static_cast<float>(low + r * (high - low));
}

std::string GetBuildDate() {
    // __DATE__ and __TIME__ are fixed when this file is compiled, not when the program runs.
    return __DATE__ " " __TIME__;
}

uint32_t Adler32(const void* data, size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint32_t a = 1;
    uint32_t b = 0;
    for (size_t i = 0; i < length; ++i) {
        // Both sums are reduced after every byte, so they stay below 65521, the largest prime
        // under 2^16. For example, the single byte 'a' (97) gives a = 98 and b = 98, so the result
        // is 0x00620062.
        a = (a + bytes[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}
