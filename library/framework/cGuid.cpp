// The text form of unique ids.
#include "framework/cGuid.h"

#include <cstdio>

namespace {

// One "%X" conversion: optional blanks, optional "0x", hex digits (the value kept to 32 bits). False without a
// digit.
bool ReadHex(const char*& p, uint32_t& out) {
    // These are the blanks scanf skips before a number: space, and tab through carriage return.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const char* q = p;
    // Only q moves past the prefix; p advances only once a digit has been read, so "0xg" returns
    // false and leaves p where it was.
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X'))
        q += 2;
    uint32_t value = 0;
    bool any = false;
    for (;; ++q) {
        int digit;
        if (*q >= '0' && *q <= '9')
            digit = *q - '0';
        else if (*q >= 'a' && *q <= 'f')
            digit = *q - 'a' + 10;
        else if (*q >= 'A' && *q <= 'F')
            digit = *q - 'A' + 10;
        else
            break;
        // The value wraps modulo 2^32, so only the last eight hex digits count: "123456789" gives
        // 0x23456789.
        value = value * 16 + uint32_t(digit);
        any = true;
    }
    if (!any)
        return false;
    p = q;
    out = value;
    return true;
}

} // namespace

void cGuid::FromText(const std::string& text) {
    const char* p = text.c_str();
    // Text that does not start with '{' leaves the id untouched; any later mismatch stops after
    // the groups already stored.
    if (*p++ != '{')
        return;
    uint32_t groups[5];
    for (int i = 0; i < 5; ++i) {
        if (i > 0 && *p++ != '-')
            return;
        if (!ReadHex(p, groups[i]))
            return;
        switch (i) {
        case 0:
            words[0] = groups[0];
            break;
        case 1:
            // Groups 1 and 2 fill the low and high halves of words[1], the same split that ToText
            // prints; groups 3 and 4 go to words[2] and words[3].
            words[1] = (words[1] & 0xFFFF0000u) | (groups[1] & 0xFFFFu);
            break;
        case 2:
            words[1] = (words[1] & 0x0000FFFFu) | ((groups[2] & 0xFFFFu) << 16);
            break;
        default:
            words[i - 1] = groups[i];
            break;
        }
    }
}

std::string cGuid::ToText() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "{%X-%X-%X-%X-%X}", words[0], words[1] & 0xFFFFu, words[1] >> 16, words[2],
                  words[3]);
    return buffer;
}
