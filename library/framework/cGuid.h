// A 128-bit unique id as four 32-bit words, with its "{%X-%X-%X-%X-%X}" text form (the second word split into its
// low and high halves).
#pragma once

#include <compare>
#include <cstdint>
#include <string>

struct cGuid {
    uint32_t words[4] = {0, 0, 0, 0};

    auto operator<=>(const cGuid&) const = default;
    bool operator==(const cGuid&) const = default;

    // Reads the groups in order as far as the text matches the form; groups not reached stay as they were.
    void FromText(const std::string& text);
    // Upper-case hexadecimal without leading zeros.
    std::string ToText() const;
};
