// Text utilities shared by every subsystem: UTF-8 / UTF-16 conversion, numbers and flags as text, trimming,
// splitting, the command line, a random value in a range, the build date and the Adler-32 checksum.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// UTF-16 to UTF-8, one code unit at a time: surrogates are not paired, each becomes its own 3-byte sequence.
void WideToUtf8(const std::u16string& wide, std::string& out);
std::string WideToUtf8String(const std::u16string& wide);

// UTF-8 to UTF-16 up to the first zero byte. Sequences of 4 or more bytes and stray continuation bytes give
// U+FFFD; a sequence cut short by the end of the text ends the conversion.
void Utf8ToWide(const char* text, std::u16string& out);
std::u16string Utf8ToWideString(const std::string& text);

// "%i" forms of an int.
std::string IntToString(int value);
void IntToStringInto(int value, std::string& out);
std::u16string IntToWideString(int value);

// "%f" form (six decimals) of a float, in the C locale.
void FloatToString(float value, std::string& out);
std::string FloatToString(float value);

// printf-style formatting into a caller's buffer; bounded by the buffer's size, truncating, always terminated.
// Returns the number of characters stored, or -1 on a formatting error (the buffer then holds "").
int FormatStringV(char* buffer, size_t size, const char* format, va_list arguments);
template <size_t N> int FormatString(char (&buffer)[N], const char* format, ...) __attribute__((format(printf, 2, 3)));
template <size_t N> int FormatString(char (&buffer)[N], const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int written = FormatStringV(buffer, N, format, arguments);
    va_end(arguments);
    return written;
}

// atoi: leading blanks, an optional sign, digits; 0 when the text does not start with a number. Values beyond
// the int range are clamped instead of overflowing.
int StringToInt(const std::string& text);
// atof in the C locale (leading blanks, optional sign, decimal, exponent and hexadecimal forms, "inf", "nan");
// 0 when the text does not start with a number.
double StringToDouble(const char* text);

// True exactly for "1" and "true" (case-sensitive).
bool IsTrueString(const std::string& text);
void StringToBool(const std::string& text, bool& out);
bool StringToBool(const std::string& text);
std::string BoolToString(bool value);
bool StringDiffers(const std::string& text, const char* other);

// Removes bytes 0..32 from both ends; UTF-8 bytes (0x80..0xFF) are kept.
void TrimString(std::string& text);
// Appends each maximal run of text without any of the delimiter characters; empty pieces never appear.
void SplitString(const char* delimiters, const std::string& text, std::vector<std::string>& out);
// Replaces every occurrence, left to right, continuing after each replacement. An empty search text does nothing.
void ReplaceAll(std::string& text, const std::string& search, const std::string& replacement);
// The text in visual order for right-to-left display: runs of Hebrew letters (U+0590..U+05FF, U+FB1D..U+FB4F)
// and of other characters (a blank joins the run it stands in) in reverse order, each Hebrew run reversed. A
// text without Hebrew comes back unchanged.
std::u16string ReorderRightToLeft(const std::u16string& text);
// Index of the first element equal to value, or -1.
int IndexOfWideString(const std::vector<std::u16string>& list, const std::u16string& value);

// Splits a command line at blanks, tabs and line breaks; double quotes keep an argument with blanks together.
void SplitCommandLine(std::vector<std::string>& out, const char* commandLine);

// low when low >= high, otherwise low + r * (high - low) with r = generator value / 32767.
float RandomBetween(float low, float high);

// The compiler's build date and time, e.g. "Feb  9 2011 15:41:23".
std::string GetBuildDate();

// Adler-32 of RFC 1950; an empty input gives 1.
uint32_t Adler32(const void* data, size_t length);
