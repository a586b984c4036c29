// Hex colour property.
#include "framework/cColorProperty.h"

#include <cctype>
#include <cstring>

// Skips whitespace and one sign, then a "0x" prefix only when a hex digit follows, so "0x" alone
// reads the 0 and stops at the x.
bool cColorProperty::ParseHex(const std::string& text, uint32_t& value) {
    const char* p = text.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && std::isxdigit(static_cast<unsigned char>(p[2])))
        p += 2;
    uint64_t result = 0;
    bool any = false;
    // Digits stop at the first non-hex character, so "ffz" reads 0xFF.
    for (;; ++p) {
        const char c = *p;
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        any = true;
        result = result * 16 + uint64_t(digit);
        // Clamping to one past 32 bits keeps result * 16 from wrapping 64 bits however many digits
        // follow, and it still reads as too large.
        if (result > 0xFFFFFFFFu)
            result = 0x100000000u; // saturates below, stays bounded while more digits come
    }
    if (!any)
        return false;
    uint32_t parsed = result > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(result);
    // A minus sign negates modulo 2^32: "-1" parses 1 and gives 0xFFFFFFFF.
    value = negative ? uint32_t(0u - parsed) : parsed;
    return true;
}

bool cColorProperty::SetValue(const void* value, size_t size) {
    if (!member_ || !value || size != sizeof(uint32_t))
        return false;
    std::memcpy(member_, value, sizeof(uint32_t));
    return true;
}

void cColorProperty::SetText(const std::string& text) {
    if (member_)
        ParseHex(text, *member_);
}

bool cColorProperty::GetValue(void* value, size_t size) {
    if (!member_ || !value || size != sizeof(uint32_t))
        return false;
    std::memcpy(value, member_, sizeof(uint32_t));
    return true;
}

void cColorProperty::GetText(std::string& text) {
    // Decimal, so a value set from "FF0000" reads back as "16711680".
    if (member_)
        text = std::to_string(*member_);
}
