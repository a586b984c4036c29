// A property bound to a narrow-string member of its owner.
#pragma once

#include "framework/cProperty.h"

// Only text access works: both binary calls return false. A null member makes the text calls do
// nothing, and the property never deletes the string.
class cStringProperty final : public cProperty {
public:
    explicit cStringProperty(std::string* member) : member_(member) {}
    bool SetValue(const void*, size_t) override { return false; }
    void SetText(const std::string& text) override {
        if (member_)
            *member_ = text;
    }
    bool GetValue(void*, size_t) override { return false; }
    void GetText(std::string& text) override {
        if (member_)
            text = *member_;
    }

private:
    std::string* member_;
};
