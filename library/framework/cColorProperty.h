// A property bound to a packed 32-bit colour of its owner: text in hexadecimal (alpha, red, green, blue digits),
// read back as unsigned decimal.
#pragma once

#include "framework/cProperty.h"

#include <cstdint>

class cColorProperty final : public cProperty {
public:
    explicit cColorProperty(uint32_t* member) : member_(member) {}
    bool SetValue(const void* value, size_t size) override;
    // As "%x" reads: leading blanks, an optional "0x"; a text without hex digits leaves the member alone.
    void SetText(const std::string& text) override;
    bool GetValue(void* value, size_t size) override;
    void GetText(std::string& text) override;

    // The "%x" reading of the text into value; false (value untouched) when no digit is found. Values past 32
    // bits saturate.
    static bool ParseHex(const std::string& text, uint32_t& value);

private:
    uint32_t* member_;
};
