// A property bound to a bool member of its owner: "1" and "true" set it, its text is "true" or "false".
#pragma once

#include "framework/cProperty.h"

class cBoolProperty final : public cProperty {
public:
    explicit cBoolProperty(bool* member) : member_(member) {}
    // One byte; any non-zero byte is true.
    bool SetValue(const void* value, size_t size) override;
    void SetText(const std::string& text) override;
    bool GetValue(void* value, size_t size) override;
    void GetText(std::string& text) override;

private:
    bool* member_;
};
