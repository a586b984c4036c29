// UTF-8 and UTF-16 conversion for the platform layer's own boundaries (titles, typed text).
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Surrogate pairs become one four-byte sequence; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// Code points above U+FFFF become surrogate pairs; malformed input becomes U+FFFD per bad byte.
std::u16string Utf8ToUtf16(std::string_view text);

} // namespace plat
